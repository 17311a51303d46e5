// LocalAdSdk: the game's own ad SDK. No network and no vendor code: it serves house ads for the
// game's dishes, loads take the run's ad load time and succeed with its fill rate, and every
// event is posted to the world's event queue. While a full-screen ad is up it takes the pointer;
// the player closes it with its control once the countdown has run (or it closes by itself when
// nobody is there to close it: headless, or a scripted demo). A press on a shown banner or
// rectangle is the ad's until its release. Owned by the world's services.
#pragma once

#include <map>
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "game/sdk/AdSdk.h"

namespace eng {
class DrawBuilder;
struct DrawList;
}  // namespace eng

namespace game {

class LocalAdSdk final : public AdSdk {
 public:
  static constexpr double kInitSeconds = 0.5;    // real time from initialize to initialised
  static constexpr double kRefreshSeconds = 30;  // a view loads a new ad this often
  static constexpr int kHouseAds = 4;            // one per dish
  // View sizes in world units (the camera's view is 9 x 6): the usual 320 x 50 banner and
  // 300 x 250 rectangle on a 1200 x 800 screen, small enough to leave a scene's own controls,
  // lists and prompts clear from an edge or a corner.
  static constexpr float kBannerWidth = 2.4f, kBannerHeight = 0.375f;
  static constexpr float kMrecWidth = 2.25f, kMrecHeight = 1.875f;

  LocalAdSdk() = default;
  LocalAdSdk(const LocalAdSdk&) = delete;
  LocalAdSdk& operator=(const LocalAdSdk&) = delete;
  // The world's local SDK, made and provided as its AdSdk on first use.
  static LocalAdSdk& in(eng::World& world);
  static const LocalAdSdk* find(const eng::World& world);

  void subscribeInitialized(std::function<void()> handler) override;
  void initialize() override;
  bool isInitialized() const override { return initialized_; }
  void subscribe(AdFormat format, AdEvent event, Handler handler) override;

  void createView(AdFormat format, const std::string& unit, AdViewPosition where) override;
  void showView(AdFormat format, const std::string& unit) override;
  void hideView(AdFormat format, const std::string& unit) override;
  void destroyView(AdFormat format, const std::string& unit) override;
  void loadView(AdFormat format, const std::string& unit) override;
  void startAutoRefresh(AdFormat format, const std::string& unit) override;
  void stopAutoRefresh(AdFormat format, const std::string& unit) override;

  void load(AdFormat format, const std::string& unit) override;
  bool isReady(AdFormat format, const std::string& unit) override;
  void show(AdFormat format, const std::string& unit) override;

  // What is on the screen, for drawing and tests.
  struct OnScreenView {
    AdFormat format;
    AdViewPosition where;
    int houseAd;
  };
  std::vector<OnScreenView> visibleViews() const;
  struct OnScreenFullScreen {
    AdFormat format;
    int houseAd;
    double secondsLeft;  // of the countdown; 0 once it may be closed
    bool closable;       // the close control shows
  };
  std::optional<OnScreenFullScreen> fullScreen() const;

  // Boxes in world units, for the camera's view: a view at its position, the full-screen ad's
  // close control.
  static eng::Bounds viewBox(AdFormat format, AdViewPosition where, const eng::Camera& camera);
  static eng::Bounds closeBox(const eng::Camera& camera);

  // Draws the house ads over everything (the draw builder's top pass).
  static void drawOnTop(eng::DrawBuilder& b, const eng::World& world, eng::DrawList& out);

 private:
  using Key = std::pair<AdFormat, std::string>;
  struct Slot {
    bool view = false;  // a created banner or medium rectangle
    AdViewPosition where = AdViewPosition::TopLeft;
    bool visible = false;
    bool autoRefresh = true;
    bool loading = false;
    bool ready = false;  // a view: it has an ad to show; full-screen: one is loaded
    int houseAd = 0;
    eng::EventQueue::Id pendingLoad = 0, pendingRefresh = 0;
  };
  struct Showing {
    AdFormat format;
    std::string unit;
    int houseAd;
    double shownAt;
    bool selfClosing;
    bool displayed = false;
  };

  // Writes the call's trace line; false (with one warning) for a format this call can't take.
  bool call(const char* name, AdFormat format, const std::string& unit, bool view);
  Slot* view(AdFormat format, const std::string& unit);
  void startLoad(const Key& key);
  void finishLoad(const Key& key);
  void scheduleRefresh(const Key& key, Slot& s);
  void cancelPending(Slot& s);
  bool fills();
  // Runs the subscribers of an event now (from the queue only) after writing its trace line.
  void deliver(AdFormat format, AdEvent event, const std::string& unit);
  void post(AdFormat format, AdEvent event, const std::string& unit, double delay = 0);
  void finishInit();
  void tick();
  void closeFullScreen();
  double now() const { return world_->time.realtime; }

  eng::World* world_ = nullptr;
  bool initialized_ = false;
  bool initializing_ = false;
  std::vector<std::function<void()>> onInitialized_;
  std::map<std::pair<AdFormat, AdEvent>, std::vector<Handler>> handlers_;
  std::map<Key, Slot> slots_;
  std::optional<Showing> showing_;
  bool ticking_ = false;
  bool gestureBlocked_ = false;  // the pointer stays the ad's until the gesture it took ends
  int nextHouseAd_ = 0;
  std::mt19937 rng_{20240611u};  // its own draws, so ads never shift the game's random numbers
  const eng::Picture* pictures_[8] = {};
};

}  // namespace game

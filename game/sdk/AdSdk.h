// AdSdk: what the game needs of an ad mediation SDK, so that a vendor's SDK could sit behind it.
// Every ad is addressed by its format and unit identifier. Ours is local (LocalAdSdk): it draws
// house ads for the game's own dishes. Whatever the SDK reports reaches the game through the
// world's event queue, in a later frame, never inside the call that caused it.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/world.h"

namespace game {

// One entry a line (the formatter would fold the list unevenly).
// clang-format off
#define TADKA_AD_FORMATS(X) \
  X(Banner, "banner") \
  X(Mrec, "mrec") \
  X(Interstitial, "interstitial") \
  X(Rewarded, "rewarded") \
  X(AppOpen, "appopen")
// clang-format on

enum class AdFormat {
#define X(id, str) id,
  TADKA_AD_FORMATS(X)
#undef X
};

// One entry a line (the formatter would fold the list unevenly).
// clang-format off
#define TADKA_AD_EVENTS(X) \
  X(Initialized, "initialized") \
  X(Loaded, "loaded") \
  X(LoadFailed, "load_failed") \
  X(Displayed, "displayed") \
  X(DisplayFailed, "display_failed") \
  X(Clicked, "clicked") \
  X(RevenuePaid, "revenue_paid") \
  X(Expanded, "expanded") \
  X(Collapsed, "collapsed") \
  X(Hidden, "hidden") \
  X(Reward, "reward")
// clang-format on

enum class AdEvent {
#define X(id, str) id,
  TADKA_AD_EVENTS(X)
#undef X
};

// Where a banner or medium-rectangle view sits on the screen (32-bit, in this order).
enum class AdViewPosition : std::int32_t {
  TopLeft,
  TopCenter,
  TopRight,
  Centered,
  CenterLeft,
  CenterRight,
  BottomLeft,
  BottomCenter,
  BottomRight
};
constexpr int kAdViewPositions = 9;

// Names as the trace writes them; null for a value outside the enumeration.
const char* adFormatName(AdFormat f);
const char* adEventName(AdEvent e);
// The format of a trace name, or none.
std::optional<AdFormat> adFormatFromName(std::string_view name);
bool isAdView(AdFormat f);      // banner, medium rectangle
bool isFullScreen(AdFormat f);  // interstitial, rewarded, app-open

class AdSdk {
 public:
  virtual ~AdSdk() = default;
  using Handler = std::function<void(const std::string& unit)>;

  // Set-up: the handler runs once the SDK has finished initialising.
  virtual void subscribeInitialized(std::function<void()> handler) = 0;
  virtual void initialize() = 0;
  virtual bool isInitialized() const = 0;
  // Adds one handler for one event of one format (each subscription runs on every event).
  virtual void subscribe(AdFormat format, AdEvent event, Handler handler) = 0;

  // Banner and medium-rectangle views. A created view loads and refreshes itself.
  virtual void createView(AdFormat format, const std::string& unit, AdViewPosition where) = 0;
  virtual void showView(AdFormat format, const std::string& unit) = 0;
  virtual void hideView(AdFormat format, const std::string& unit) = 0;
  virtual void destroyView(AdFormat format, const std::string& unit) = 0;
  virtual void loadView(AdFormat format, const std::string& unit) = 0;
  virtual void startAutoRefresh(AdFormat format, const std::string& unit) = 0;
  virtual void stopAutoRefresh(AdFormat format, const std::string& unit) = 0;

  // Interstitial, rewarded and app-open ads.
  virtual void load(AdFormat format, const std::string& unit) = 0;
  virtual bool isReady(AdFormat format, const std::string& unit) = 0;
  virtual void show(AdFormat format, const std::string& unit) = 0;

  // The world's ad SDK, or null.
  static AdSdk* present(const eng::World& world) { return world.services.find<AdSdk>(); }
};

}  // namespace game

// The ad service on the local SDK in real runs: initialisation offline then online, failed
// loads and their doubling delays, the loading screens' ads, the switches, the app-open ad at
// the start and the rewarded unlock of the selection's video dishes.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>

#include "engine/core/world.h"
#include "game/game.h"
#include "game/sdk/LocalAdSdk.h"
#include "game/services/AppLovinAdsNetwork.h"
#include "tests/game/fake_services.h"
#include "tests/game/harness.h"

namespace {

using gametest::json;
using gametest::Outcome;
using gametest::Scenario;

constexpr const char* kSelection = "2. SelectionScene";

std::vector<double> times(const std::vector<json>& lines) {
  std::vector<double> t;
  for (const json& l : lines) t.push_back(l["t"].get<double>());
  return t;
}

TEST(AppLovinAdsNetwork, OfflineItTriesEveryFiveSecondsAndStartsAtTheFirstTryOnline) {
  // Online again after 12 s: the SDK is asked at the third retry, 15 s after the start.
  Scenario s;
  s.start = kSelection;
  s.offline = true;
  s.script = "wait 12\nonline\nwait 4\ndump @AppLovinAdsNetwork.initialized\n";
  Outcome r = gametest::play(s);
  ASSERT_EQ(r.status, 0) << r.err;
  auto init = r.of("ad", {{"call", "initialize"}});
  ASSERT_EQ(init.size(), 1u);
  EXPECT_NEAR(init[0]["t"].get<double>(), 15.0, 0.05);
  EXPECT_EQ(r.value("@AppLovinAdsNetwork.initialized"), true);
  EXPECT_EQ(r.of("ad", {{"call", "create"}}).size(), 2u);
}

TEST(AppLovinAdsNetwork, FailedLoadsWaitDoublingDelaysUpTo64sAndStartAgainAfterASuccess) {
  gametest::FakeSwitches switches;
  Scenario s;
  s.start = kSelection;
  s.fps = 10;
  s.adFill = 0;
  // Initialised at 0.5 s, the first loads fail at 1.0 s and are retried after 2, 4, ... 64,
  // 64 s; then ads fill, and an interstitial shown on a loading screen is loaded again as it
  // closes, which fails once more.
  s.script = "wait 260\nadfill 1\nwait 70\nadfill 0\nload 2\nwait 10\n";
  Outcome r = gametest::play(s);
  ASSERT_EQ(r.status, 0) << r.err;
  for (const char* format : {"interstitial", "rewarded"}) {
    std::vector<double> loads = times(r.of("ad", {{"call", "load"}, {"format", format}}));
    std::vector<double> fails =
        times(r.of("ad_event", {{"format", format}, {"event", "load_failed"}}));
    ASSERT_GE(fails.size(), 9u) << format;
    // Each retry's load comes its delay after the failure before it.
    const double delays[] = {2, 4, 8, 16, 32, 64, 64};
    for (size_t i = 0; i < 7; ++i) {
      auto next =
          std::find_if(loads.begin(), loads.end(), [&](double t) { return t > fails[i] + 0.01; });
      ASSERT_NE(next, loads.end());
      EXPECT_NEAR(*next - fails[i], delays[i], 0.15) << format << " retry " << i;
    }
  }
  // After a load that worked, the next failure waits 2 s again.
  auto loaded = times(r.of("ad_event", {{"format", "interstitial"}, {"event", "loaded"}}));
  ASSERT_EQ(loaded.size(), 1u);
  std::vector<double> fails =
      times(r.of("ad_event", {{"format", "interstitial"}, {"event", "load_failed"}}));
  std::vector<double> loads = times(r.of("ad", {{"call", "load"}, {"format", "interstitial"}}));
  auto failAfter =
      std::find_if(fails.begin(), fails.end(), [&](double t) { return t > loaded[0]; });
  ASSERT_NE(failAfter, fails.end());
  auto retried = std::find_if(loads.begin(), loads.end(), [&](double t) { return t > *failAfter; });
  ASSERT_NE(retried, loads.end());
  EXPECT_NEAR(*retried - *failAfter, 2.0, 0.15);
}

// The loading screen of each catalogue number: an interstitial for the even numbers and 17.
class LoadingInterstitial : public testing::TestWithParam<int> {};

TEST_P(LoadingInterstitial, ShowsForTheEvenNumbersAndTheServingTable) {
  const int n = GetParam();
  gametest::FakeSwitches switches;
  Scenario s;
  s.start = kSelection;
  s.script = "wait 1.5\nload " + std::to_string(n) + "\nwait 1\n";
  Outcome r = gametest::play(s);
  ASSERT_EQ(r.status, 0) << r.err;
  const bool expected = n >= 2 && (n % 2 == 0 || n == 17);
  EXPECT_EQ(r.of("ad", {{"call", "show"}, {"format", "interstitial"}}).size(), expected ? 1u : 0u);
  EXPECT_EQ(r.of("ad_event", {{"format", "interstitial"}, {"event", "displayed"}}).size(),
            expected ? 1u : 0u);
  // The banner and the rectangle show as every loading screen starts.
  auto loading = r.of("scene", {{"name", "LoadingScene"}});
  ASSERT_EQ(loading.size(), 1u);
  const json startFrame = loading[0]["frame"].get<long long>() + 1;
  for (const char* view : {"banner", "mrec"})
    EXPECT_EQ(r.of("ad", {{"call", "show"}, {"format", view}, {"frame", startFrame}}).size(), 1u)
        << view;
}

INSTANTIATE_TEST_SUITE_P(Catalogue, LoadingInterstitial, testing::Range(0, 18));

TEST(AppLovinAdsNetwork, TheInterstitialReportsItsPlacementAndIsLoadedAgainWhenClosed) {
  gametest::FakeSwitches switches;
  gametest::FakeAnalytics analytics;
  Scenario s;
  s.start = kSelection;
  s.script = "wait 1.5\nload 4\nwait 3\n";
  Outcome r = gametest::play(s);
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(
      std::count(analytics.events.begin(), analytics.events.end(), "interstitial shown Loading"),
      1);
  auto shown = r.of("ad", {{"call", "show"}, {"format", "interstitial"}});
  auto hidden = r.of("ad_event", {{"format", "interstitial"}, {"event", "hidden"}});
  ASSERT_EQ(shown.size(), 1u);
  ASSERT_EQ(hidden.size(), 1u);
  EXPECT_NEAR(hidden[0]["t"].get<double>() - shown[0]["t"].get<double>(), 2.0, 0.05);
  auto loads = times(r.of("ad", {{"call", "load"}, {"format", "interstitial"}}));
  EXPECT_NEAR(loads.back(), hidden[0]["t"].get<double>(), 1e-9);
}

TEST(AppLovinAdsNetwork, TheBarHidesTheRectangleAndEveryRefreshKeepsItHidden) {
  gametest::FakeSwitches switches;
  Scenario s;
  s.start = kSelection;
  s.script =
      "wait 1.5\nload 3\nwait 40\ndump @AppLovinAdsNetwork.MRECStatus\n"
      "dump @AppLovinAdsNetwork.bannerStatus\n";
  Outcome r = gametest::play(s);
  ASSERT_EQ(r.status, 0) << r.err;
  auto mrecHides = r.of("ad", {{"call", "hide"}, {"format", "mrec"}});
  // the bar fills 3.33 s after the loading screen, then a refresh 30 s after the first load
  ASSERT_EQ(mrecHides.size(), 2u);
  EXPECT_EQ(r.value("@AppLovinAdsNetwork.MRECStatus"), 1);
  EXPECT_EQ(r.value("@AppLovinAdsNetwork.bannerStatus"), 0);
  EXPECT_TRUE(r.of("ad", {{"call", "hide"}, {"format", "banner"}}).empty());
}

// Switched off, or no switches at all: nothing of the four formats is shown, and the
// interstitial not even loaded; the placement is still remembered.
struct SwitchCase {
  const char* name;
  bool haveSwitches;
  bool on;
};
class SwitchedOff : public testing::TestWithParam<SwitchCase> {};

TEST_P(SwitchedOff, ShowsNothingOfTheSwitchedFormats) {
  const SwitchCase c = GetParam();
  std::optional<gametest::FakeSwitches> switches;
  if (c.haveSwitches) {
    switches.emplace();
    switches->banner = switches->mrec = switches->interstitial = switches->appOpen = c.on;
  }
  Scenario s;
  if (!c.haveSwitches)
    s.install = [](eng::World& w) { game::serviceSettings(w).remoteSwitches = false; };
  s.script = "wait 8\nload 4\nwait 2\ndump @AppLovinAdsNetwork.interstitialAdLocation\n";
  Outcome r = gametest::play(s);
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(r.of("ad", {{"call", "show"}}).empty());
  EXPECT_TRUE(r.of("ad", {{"call", "is_ready"}, {"format", "interstitial"}}).empty());
  EXPECT_EQ(r.of("ad", {{"call", "load"}, {"format", "interstitial"}}).size(), 1u);
  EXPECT_EQ(r.value("@AppLovinAdsNetwork.interstitialAdLocation"), "Loading");
}

INSTANTIATE_TEST_SUITE_P(Switches, SwitchedOff,
                         testing::Values(SwitchCase{"off", true, false},
                                         SwitchCase{"absent", false, false}),
                         [](const auto& i) { return std::string(i.param.name); });

TEST(AppLovinAdsNetwork, TheAppOpenAdShowsOnceFiveSecondsInWhenReady) {
  gametest::FakeSwitches switches;
  gametest::FakeAnalytics analytics;
  Scenario s;
  s.seconds = 40;
  Outcome r = gametest::play(s);
  ASSERT_EQ(r.status, 0) << r.err;
  auto shows = r.of("ad", {{"call", "show"}, {"format", "appopen"}});
  ASSERT_EQ(shows.size(), 1u);
  EXPECT_NEAR(shows[0]["t"].get<double>(), 5.0, 0.05);
  auto hidden = r.of("ad_event", {{"format", "appopen"}, {"event", "hidden"}});
  ASSERT_EQ(hidden.size(), 1u);
  EXPECT_EQ(std::count(analytics.events.begin(), analytics.events.end(), "app open shown"), 1);
  // closed: a new one is asked for at once
  EXPECT_NEAR(times(r.of("ad", {{"call", "load"}, {"format", "appopen"}})).back(),
              hidden[0]["t"].get<double>(), 1e-9);
}

TEST(AppLovinAdsNetwork, TheAppOpenAdThatIsNotReadyIsOnlyLoaded) {
  gametest::FakeSwitches switches;
  Scenario s;
  s.seconds = 10;
  s.adFill = 0;
  Outcome r = gametest::play(s);
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(r.of("ad", {{"call", "show"}, {"format", "appopen"}}).empty());
  auto ready = r.of("ad", {{"call", "is_ready"}, {"format", "appopen"}});
  ASSERT_EQ(ready.size(), 1u);
  EXPECT_EQ(ready[0]["ready"], false);
  EXPECT_EQ(r.of("ad", {{"call", "load"}, {"format", "appopen"}}).size(), 2u);
}

// The selection's video buttons: a watched video unlocks its dish and stores its key; none
// ready says so for 2 s and stores nothing.
TEST(AppLovinAdsNetwork, AWatchedVideoUnlocksTheDishAndTheKeySurvivesARestart) {
  gametest::FakeAnalytics analytics;
  Scenario s;
  s.start = kSelection;
  s.script =
      "wait 1.5\ntap FirstVideoBtn\nwait 0.5\ntap ParathaButton\nwait 2\n"
      "dump FirstVideoBtn\ndump ParathaButton\ndump @SelectFood.choice\n";
  Outcome r = gametest::play(s);
  ASSERT_EQ(r.status, 0) << r.err;
  auto stored = r.of("prefs", {{"key", "Video1"}});
  ASSERT_EQ(stored.size(), 1u);
  auto reward = r.of("ad_event", {{"format", "rewarded"}, {"event", "reward"}});
  ASSERT_EQ(reward.size(), 1u);
  EXPECT_EQ(stored[0]["frame"], reward[0]["frame"]) << "stored only when granted";
  EXPECT_EQ(r.state("FirstVideoBtn")["active"], false);
  EXPECT_EQ(r.state("ParathaButton")["interactable"], true);
  EXPECT_EQ(r.value("@SelectFood.choice"), 0) << "the tap while the video played never got through";
  EXPECT_EQ(analytics.events.back(), "rewarded shown UnlockDish");

  Scenario again;
  again.start = kSelection;
  again.prefs = {{"Video1", 1}};
  again.script = "wait 0.2\ndump FirstVideoBtn\ndump SecondVideoBtn\n";
  Outcome r2 = gametest::play(again);
  ASSERT_EQ(r2.status, 0) << r2.err;
  EXPECT_EQ(r2.state("FirstVideoBtn")["active"], false);
  EXPECT_EQ(r2.state("SecondVideoBtn")["active"], true);
}

struct NoVideoCase {
  const char* name;
  bool offline;
  double fill;
};
class NoVideo : public testing::TestWithParam<NoVideoCase> {};

TEST_P(NoVideo, SaysSoForTwoSecondsAndStoresNothing) {
  const NoVideoCase c = GetParam();
  Scenario s;
  s.start = kSelection;
  s.offline = c.offline;
  s.adFill = c.fill;
  s.script =
      "wait 1.5\ntap FirstVideoBtn\ndump NoVideoMessage\nwait 1.9\ndump NoVideoMessage\n"
      "wait 0.2\ndump NoVideoMessage\n";
  Outcome r = gametest::play(s);
  ASSERT_EQ(r.status, 0) << r.err;
  auto states = r.of("state", {{"object", "NoVideoMessage"}});
  ASSERT_EQ(states.size(), 3u);
  EXPECT_EQ(states[0]["active"], true);
  EXPECT_EQ(states[1]["active"], true);
  EXPECT_EQ(states[2]["active"], false);
  EXPECT_TRUE(r.of("prefs", {{"key", "Video1"}}).empty());
  EXPECT_TRUE(r.of("ad", {{"call", "show"}, {"format", "rewarded"}}).empty());
}

INSTANTIATE_TEST_SUITE_P(Causes, NoVideo,
                         testing::Values(NoVideoCase{"offline", true, 1},
                                         NoVideoCase{"nofill", false, 0}),
                         [](const auto& i) { return std::string(i.param.name); });

TEST(AppLovinAdsNetwork, ASecondRewardWithinASecondIsIgnored) {
  // Short videos: the second dish's reward comes 0.7 s after the first and grants nothing.
  Scenario s;
  s.start = kSelection;
  s.adShowSeconds = 0.1;
  s.adLoadSeconds = 0.4;
  s.script =
      "wait 1.5\ntap FirstVideoBtn\nwait 0.5\ntap SecondVideoBtn\nwait 1\n"
      "tap SecondVideoBtn\nwait 1\n";
  Outcome r = gametest::play(s);
  ASSERT_EQ(r.status, 0) << r.err;
  auto rewards = times(r.of("ad_event", {{"format", "rewarded"}, {"event", "reward"}}));
  ASSERT_EQ(rewards.size(), 3u);
  EXPECT_LT(rewards[1] - rewards[0], 1.0);
  EXPECT_GT(rewards[2] - rewards[0], 1.0);
  // the first and the third granted; the second, too soon, did not
  auto video2 = r.of("prefs", {{"key", "Video2"}});
  ASSERT_EQ(video2.size(), 1u);
  EXPECT_NEAR(video2[0]["t"].get<double>(), rewards[2], 1e-9);
  EXPECT_EQ(r.of("prefs", {{"key", "Video1"}}).size(), 1u);
}

TEST(AppLovinAdsNetwork, ASecondServiceGivesWayAndTheFirstKeepsItsState) {
  eng::World world;
  game::install(world);
  game::createPersistentServices(world);
  game::createPersistentServices(world);
  auto services = world.findAll<game::AppLovinAdsNetwork>();
  ASSERT_EQ(services.size(), 2u);
  for (int i = 0; i < 60; ++i) world.step({}, 1.0f / 60);
  services = world.findAll<game::AppLovinAdsNetwork>();
  ASSERT_EQ(services.size(), 1u);
  EXPECT_EQ(game::AdService::present(world), services[0]);
  EXPECT_TRUE(services[0]->initialized);
}

// The rectangle is up from the start until the first loading screen, so it sits over the menu
// and its consent prompt: where the release puts it, it covers none of the prompt's text or
// button, nor a control of the menu.
TEST(AppLovinAdsNetwork, TheReleaseRectangleLeavesTheConsentPromptAndTheMenuControlsClear) {
  eng::World world;
  game::install(world);
  game::createPersistentServices(world);
  auto services = world.findAll<game::AppLovinAdsNetwork>();
  ASSERT_EQ(services.size(), 1u);
  const eng::Bounds mrec = game::LocalAdSdk::viewBox(
      game::AdFormat::Mrec, static_cast<game::AdViewPosition>(services[0]->MRECPosition),
      eng::Camera{});

  std::ifstream in(gametest::buildAssets() + "/scenes/main_menu.json");
  const json scene = json::parse(in);
  // The box of an object's text or image, around its position plus its parent's.
  auto box = [](const json& o, eng::Vec3 at) {
    if (o.contains("position"))
      at = at + eng::Vec3{o["position"][0].get<float>(), o["position"][1].get<float>(), 0};
    const json& size = o.contains("text") ? o["text"]["size"] : o["image"]["size"];
    const eng::Vec3 half{size[0].get<float>() / 2, size[1].get<float>() / 2, 0};
    return eng::Bounds{at - half, at + half};
  };
  std::vector<std::pair<std::string, eng::Bounds>> wanted;
  for (const json& o : scene["objects"]) {
    const std::string name = o.value("name", "");
    if (name == "PlayButton" || name == "PrivacyButton" || name == "WebsiteButton" ||
        name == "ExitButton")
      wanted.emplace_back(name, box(o, {}));
    if (name != "ConsentPopUp") continue;
    for (const json& c : o["children"]) {
      const std::string child = c.value("name", "");
      if (child == "consent dim" || child == "consent panel") continue;  // the backdrop
      wanted.emplace_back(child, box(c, {}));
      for (const json& g : c.value("children", json::array()))
        wanted.emplace_back(g.value("name", ""), box(g, box(c, {}).center()));
    }
  }
  ASSERT_GE(wanted.size(), 10u) << "the menu's prompt and controls are where this test looks";
  for (const auto& [name, b] : wanted) EXPECT_FALSE(mrec.intersects(b)) << name;
}

// The banner stays up over every scene once the SDK has one. Where the release puts it, it
// covers no control, text or picture of a scene's own (the market's shopping list, the meters'
// labels, the serving table's buttons), only backgrounds and the counters' fronts. The splash,
// gone 6 s after the start, keeps a line of flavour text beneath it.
TEST(AppLovinAdsNetwork, TheReleaseBannerCoversNothingOfAScenesOwn) {
  eng::World world;
  game::install(world);
  game::createPersistentServices(world);
  auto services = world.findAll<game::AppLovinAdsNetwork>();
  ASSERT_EQ(services.size(), 1u);
  const eng::Bounds banner = game::LocalAdSdk::viewBox(
      game::AdFormat::Banner, static_cast<game::AdViewPosition>(services[0]->bannerPosition),
      eng::Camera{});
  auto overlaps = [&](const eng::Bounds& b) {  // sharing more than a border
    return b.min.x < banner.max.x && b.max.x > banner.min.x && b.min.y < banner.max.y &&
           b.max.y > banner.min.y;
  };
  std::vector<std::string> covered;
  // Walks the objects with a size of their own (text, image, collider), children included.
  std::function<void(const json&, eng::Vec3, const std::string&)> walk =
      [&](const json& objects, eng::Vec3 origin, const std::string& file) {
        for (const json& o : objects) {
          eng::Vec3 at = origin;
          if (o.contains("position"))
            at = at + eng::Vec3{o["position"][0].get<float>(), o["position"][1].get<float>(), 0};
          for (const char* part : {"text", "image", "collider"}) {
            if (!o.contains(part) || !o[part].contains("size")) continue;
            const eng::Vec3 half{o[part]["size"][0].get<float>() / 2,
                                 o[part]["size"][1].get<float>() / 2, 0};
            if (half.x < 4 && overlaps({at - half, at + half}))  // wider: a backdrop
              covered.push_back(file + ": " + o.value("name", ""));
            break;
          }
          if (o.contains("children")) walk(o["children"], at, file);
        }
      };
  int scenes = 0;
  for (const auto& entry :
       std::filesystem::directory_iterator(gametest::buildAssets() + "/scenes")) {
    const std::string file = entry.path().filename().string();
    if (entry.path().extension() != ".json" || file == "splash.json") continue;
    std::ifstream in(entry.path());
    walk(json::parse(in)["objects"], {}, file);
    ++scenes;
  }
  EXPECT_GE(scenes, 19) << "every catalogue scene and the loading screen";
  EXPECT_EQ(covered, std::vector<std::string>{});
}

// In a real run the banner stays up over the stations once a loading screen has shown it. A tap
// on it is the ad's (it hears a click); a drag of a dough ball down across it and back up to
// the board is the game's all the way, and puts the ball on the board. Switched off remotely
// before its first ad comes, the banner never shows and its place is the game's.
struct BannerRun {
  const char* remote;
  size_t clicks;
};
class BannerOverAStation : public testing::TestWithParam<BannerRun> {};

TEST_P(BannerOverAStation, TakesItsOwnTapsAndLeavesADragAcrossItToTheGame) {
  const BannerRun c = GetParam();
  eng::Camera cam;
  const eng::Vec3 b =
      game::LocalAdSdk::viewBox(game::AdFormat::Banner, game::AdViewPosition::BottomCenter, cam)
          .center();
  const std::string y = std::to_string(b.y);
  Scenario s;
  s.start = "load:13";  // the flattening station, through a loading screen
  s.remoteConfig = c.remote;
  s.adLoadSeconds = 3;  // the banner's first ad comes after the switches (2.5 s)
  s.script = "wait 6.5\ntap " + std::to_string(b.x) + " " + y + "\nwait 0.1\n" +
             "press \"dough ball (1)\"\nmove -2.9 " + y + "\nmove -1 " + y + "\nmove 0 " + y +
             "\nmove 1 " + y + "\nhold 0.2\ndump \"dough ball (1)\"\nmove board\nwait 0.2\n" +
             "dump \"dough ball (1)\"\n";
  Outcome r = gametest::play(s);
  ASSERT_EQ(r.status, 0) << r.err;
  ASSERT_EQ(r.scenes().back(), "14. FlattenBreadScene");
  EXPECT_EQ(r.of("ad_event", {{"format", "banner"}, {"event", "clicked"}}).size(), c.clicks);
  const std::vector<json> ball = r.of("state", {{"object", "dough ball (1)"}});
  ASSERT_EQ(ball.size(), 2u);
  EXPECT_EQ(ball[0]["active"], true) << "held over the banner, not yet on the board";
  EXPECT_NEAR(ball[0]["position"][1].get<float>(), b.y, 1e-4);
  EXPECT_EQ(ball[1]["active"], false) << "put on the board";
}

INSTANTIATE_TEST_SUITE_P(
    Switches, BannerOverAStation,
    testing::Values(BannerRun{R"({"openAppDisplay": "false"})", 1},
                    BannerRun{R"({"openAppDisplay": "false", "bannerDisplay": "false"})", 0}));

// An SDK that never finishes initialising and counts what it is asked.
struct SlowSdk final : game::AdSdk {
  int initSubscriptions = 0, initRequests = 0;
  void subscribeInitialized(std::function<void()>) override { ++initSubscriptions; }
  void initialize() override { ++initRequests; }
  bool isInitialized() const override { return false; }
  void subscribe(game::AdFormat, game::AdEvent, Handler) override {}
  void createView(game::AdFormat, const std::string&, game::AdViewPosition) override {}
  void showView(game::AdFormat, const std::string&) override {}
  void hideView(game::AdFormat, const std::string&) override {}
  void destroyView(game::AdFormat, const std::string&) override {}
  void loadView(game::AdFormat, const std::string&) override {}
  void startAutoRefresh(game::AdFormat, const std::string&) override {}
  void stopAutoRefresh(game::AdFormat, const std::string&) override {}
  void load(game::AdFormat, const std::string&) override {}
  bool isReady(game::AdFormat, const std::string&) override { return false; }
  void show(game::AdFormat, const std::string&) override {}
};

TEST(AppLovinAdsNetwork, RepeatedStartRequestsSubscribeTheSetUpOnce) {
  eng::World world;
  SlowSdk sdk;
  world.services.provide<game::AdSdk>(&sdk);
  eng::GameObject& o = world.create("ads");
  auto& ads = o.add<game::AppLovinAdsNetwork>();
  world.step({}, 1.0f / 60);
  ads.InitializeAds();
  ads.InitializeAds();
  EXPECT_EQ(sdk.initRequests, 3) << "every request online asks the SDK";
  EXPECT_EQ(sdk.initSubscriptions, 1);
}

TEST(AppLovinAdsNetwork, OddUnitIdentifiersAreOneWarningEachAndTheDefaults) {
  eng::World world;
  std::ostringstream trace;
  world.trace.open(&trace);
  game::install(world);
  eng::GameObject& o = world.create("ads");
  auto& ads = o.add<game::AppLovinAdsNetwork>();
  ads.BannerUnitID = "banner; rm -rf / $(x)";
  ads.RewardedUnitID = "";
  ads.InterstitialUnitID = std::string(5000, 'i');
  ads.MRECPosition = 17;
  world.step({}, 1.0f / 60);
  world.trace.flush();
  EXPECT_EQ(ads.BannerUnitID, game::AppLovinAdsNetwork().BannerUnitID);
  EXPECT_EQ(ads.RewardedUnitID, game::AppLovinAdsNetwork().RewardedUnitID);
  EXPECT_EQ(ads.InterstitialUnitID, game::AppLovinAdsNetwork().InterstitialUnitID);
  EXPECT_EQ(ads.MRECPosition, 0);
  size_t warnings = 0, pos = 0;
  const std::string text = trace.str();
  while ((pos = text.find("\"level\":\"warning\"", pos)) != std::string::npos) ++warnings, ++pos;
  EXPECT_EQ(warnings, 4u);
  EXPECT_NE(text.find("Enter a valid package name in inspector view!"), std::string::npos);
}

}  // namespace

namespace {

TEST(AppLovinAdsNetwork, RateUsOpensTheStorePageWithTheIdentifierEncoded) {
  eng::World world;
  std::ostringstream trace;
  world.trace.open(&trace);
  eng::GameObject& o = world.create("ads");
  auto& ads = o.add<game::AppLovinAdsNetwork>();
  ads.PackageName = "com.tadka kitchen&x=\"1\"";
  ads.RateUs();
  world.trace.flush();
  const json line = json::parse(trace.str().substr(0, trace.str().find('\n')));
  EXPECT_EQ(line["type"], "url");
  EXPECT_EQ(line["url"], "market://details?id=com.tadka%20kitchen%26x%3D%221%22");
}

}  // namespace

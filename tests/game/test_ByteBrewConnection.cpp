// The remote ad switches: what each configuration value makes of a switch, when the attempts
// to fetch are made (2 s after the start, then every 17 s of game time, none while the game is
// paused), the every-frame initialise requests while online, and the handler's end of the
// retry chain, also when it answers inside the request.
#include "game/services/ByteBrewConnection.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "engine/core/world.h"
#include "game/game.h"
#include "game/sdk/LocalAnalyticsSdk.h"
#include "tests/game/fake_analytics_sdk.h"
#include "tests/game/harness.h"

namespace {

using game::ByteBrewConnection;

class SwitchesOnAWorld : public testing::Test {
 protected:
  void frame() { world.step({}, 1.0f / 60); }
  void seconds(double s) {
    for (int i = 0; i < static_cast<int>(s * 60 + 0.5); ++i) frame();
  }
  ByteBrewConnection& make(const std::string& name = "ByteBrewConnection") {
    return world.create(name).add<ByteBrewConnection>();
  }
  int count(const char* call) const {
    int n = 0;
    for (const auto& c : sdk.calls) n += c.value("call", "") == call;
    return n;
  }
  eng::World world;
  gametest::FakeAnalyticsSdk sdk;
};

struct Value {
  const char* what;
  const char* json;  // the value of every key in the file, or null for no keys at all
  bool on;
};
void PrintTo(const Value& v, std::ostream* os) { *os << v.what; }

class ConfigValues : public SwitchesOnAWorld, public testing::WithParamInterface<Value> {};

// With the game's own SDK and a configuration file holding the value under all five keys.
TEST_P(ConfigValues, SetEverySwitch) {
  const std::string file = gametest::scratchDir("config") + "/remote.json";
  {
    std::ofstream out(file);
    out << "{";
    if (GetParam().json) {
      const char* keys[] = {"bannerDisplay", "bannerDisplayB2", "customBannerDisplay",
                            "interstitialDisplay", "openAppDisplay"};
      for (int i = 0; i < 5; ++i)
        out << (i ? ", " : "") << '"' << keys[i] << "\": " << GetParam().json;
    }
    out << "}";
  }
  game::serviceSettings(world).remoteConfigFile = file;
  world.create("AnalyticsSdk").add<game::LocalAnalyticsSdk>();
  ByteBrewConnection& c = make();
  seconds(3);
  EXPECT_TRUE(c.connected());
  EXPECT_EQ(c.ReturnBannerState(), GetParam().on);
  EXPECT_EQ(c.ReturnBannerB2State(), GetParam().on);
  EXPECT_EQ(c.ReturnCustomBannerState(), GetParam().on);
  EXPECT_EQ(c.ReturnInterstitialState(), GetParam().on);
  EXPECT_EQ(c.ReturnAppOpenState(), GetParam().on);
  EXPECT_EQ(game::AdSwitches::present(world), &c);
}

INSTANTIATE_TEST_SUITE_P(Table, ConfigValues,
                         testing::Values(Value{"absent", nullptr, true},
                                         Value{"true", R"("true")", true},
                                         Value{"false", R"("false")", false},
                                         Value{"capital_True", R"("True")", false},
                                         Value{"empty", R"("")", false}, Value{"one", "1", true},
                                         Value{"nested", R"({"value": "false"})", true}),
                         [](const testing::TestParamInfo<Value>& i) { return i.param.what; });

// Each key lands in its own switch.
TEST_F(SwitchesOnAWorld, EachKeyFillsItsOwnSwitch) {
  sdk.attach(world);
  sdk.initialized = true;
  sdk.config = {
      {"bannerDisplay", "false"}, {"customBannerDisplay", "false"}, {"openAppDisplay", "nope"}};
  sdk.answerInsideFetch = true;
  ByteBrewConnection& c = make();
  seconds(2.1);
  EXPECT_FALSE(c.ReturnBannerState());
  EXPECT_TRUE(c.ReturnBannerB2State());
  EXPECT_FALSE(c.ReturnCustomBannerState());
  EXPECT_TRUE(c.ReturnInterstitialState());
  EXPECT_FALSE(c.ReturnAppOpenState());
  EXPECT_EQ(c.OpenAppHandler, "nope");
}

TEST_F(SwitchesOnAWorld, SceneDataIsOverwrittenWithTrueAtTheStart) {
  sdk.attach(world);
  ByteBrewConnection& c = make();
  c.InterstitialHandler = "false";
  c.BannerHandler = "no";
  EXPECT_FALSE(c.ReturnInterstitialState());
  frame();
  EXPECT_EQ(c.InterstitialHandler, "true");
  EXPECT_TRUE(c.ReturnInterstitialState());
  EXPECT_TRUE(c.ReturnBannerState());
}

// An SDK that runs the handler inside the request: the attempt ends there, with nothing left
// waiting 15 s and no later attempt.
TEST_F(SwitchesOnAWorld, AHandlerRunInsideTheRequestEndsTheChainAtOnce) {
  sdk.attach(world);
  sdk.initialized = true;
  sdk.answerInsideFetch = true;
  ByteBrewConnection& c = make();
  seconds(2.1);
  EXPECT_EQ(count("fetch_config"), 1);
  EXPECT_TRUE(c.connected());
  EXPECT_EQ(world.routines.count(), 0u);
  seconds(40);
  EXPECT_EQ(count("fetch_config"), 1);
}

TEST_F(SwitchesOnAWorld, WithoutAnAnswerAnAttemptComesEvery17Seconds) {
  sdk.attach(world);
  sdk.initialized = true;
  ByteBrewConnection& c = make();
  std::vector<long long> frames;
  for (int i = 0; i < 60 * 40; ++i) {
    const int before = count("fetch_config");
    frame();
    if (count("fetch_config") > before) frames.push_back(world.time.frame);
  }
  EXPECT_EQ(frames, (std::vector<long long>{121, 1141, 2161}));
  EXPECT_FALSE(c.connected());
  EXPECT_TRUE(c.ReturnBannerState());
}

TEST_F(SwitchesOnAWorld, AttemptsStopWhileTheGameIsPaused) {
  sdk.attach(world);
  sdk.initialized = true;
  make();
  frame();
  world.setTimeScale(0);
  seconds(30);
  EXPECT_EQ(count("fetch_config"), 0);
  world.setTimeScale(1);
  seconds(2.1);
  EXPECT_EQ(count("fetch_config"), 1);
}

TEST_F(SwitchesOnAWorld, AsksTheSdkToInitialiseEveryFrameOnlyWhileOnlineAndNotInitialised) {
  sdk.attach(world);
  world.platform.setInternetReachable(false);
  make();
  seconds(1);
  EXPECT_EQ(count("initialize"), 0);
  world.platform.setInternetReachable(true);
  seconds(0.5);
  EXPECT_EQ(count("initialize"), 30);
  sdk.initialized = true;
  seconds(1);
  EXPECT_EQ(count("initialize"), 30);
}

TEST_F(SwitchesOnAWorld, ASecondObjectDestroysItselfAndTheFirstKeepsItsValues) {
  sdk.attach(world);
  sdk.initialized = true;
  sdk.answerInsideFetch = true;
  sdk.config = {{"interstitialDisplay", "false"}};
  ByteBrewConnection& first = make("first");
  seconds(2.1);
  make("second");
  seconds(3);
  EXPECT_EQ(world.find("second"), nullptr);
  EXPECT_EQ(game::AdSwitches::present(world), &first);
  EXPECT_FALSE(first.ReturnInterstitialState());
  EXPECT_TRUE(first.object().keepAcrossLoads());
}

// With the game's own SDK and no analytics service to ask at the start: offline, nothing asks
// it to initialise; online, the first request starts it and it is ready the delay later.
TEST_F(SwitchesOnAWorld, OfflineTheSdkIsNeverStartedOnlineItIsReadyTheDelayLater) {
  game::serviceSettings(world).sdkInitDelay = 0.5;
  auto& real = world.create("AnalyticsSdk").add<game::LocalAnalyticsSdk>();
  world.platform.setInternetReachable(false);
  make();
  seconds(5);
  EXPECT_FALSE(real.isInitialized());
  world.platform.setInternetReachable(true);
  int frames = 0;
  while (!real.isInitialized() && frames < 600) {
    frame();
    ++frames;
  }
  EXPECT_EQ(frames, 31);  // asked in the first online frame, ready half a second after it
}

// ---- in real runs, with the game's own SDK ----

std::vector<double> times(const gametest::Outcome& r, const char* call) {
  std::vector<double> out;
  for (const auto& l : r.of("analytics_sdk", {{"call", call}})) out.push_back(l["t"]);
  return out;
}

// The SDK finishes initialising 5 s after the start: the attempt at 2 s finds it not ready,
// the next one comes 17 s later.
TEST(SwitchesInARun, AnSdkReadyAt5SecondsIsAskedAt19) {
  gametest::Scenario s;
  s.start = "2. SelectionScene";
  s.sdkInitDelay = 5;
  s.seconds = 21;
  s.remoteConfig = R"({"interstitialDisplay": "false"})";
  s.script = "wait 20.5\ndump @ByteBrewConnection.InterstitialHandler\n";
  gametest::Outcome r = gametest::play(s);
  ASSERT_EQ(r.status, 0) << r.err;
  const std::vector<double> fetches = times(r, "fetch_config");
  ASSERT_EQ(fetches.size(), 1u);
  EXPECT_NEAR(fetches[0], 19.0, 0.02);
  // Read half a second later, in the order of the keys.
  std::vector<std::string> keys;
  for (const auto& l : r.of("analytics_sdk", {{"call", "read_config"}})) {
    keys.push_back(l["key"]);
    EXPECT_NEAR(l["t"].get<double>(), 19.5, 0.02);
  }
  EXPECT_EQ(keys,
            (std::vector<std::string>{"bannerDisplay", "bannerDisplayB2", "customBannerDisplay",
                                      "interstitialDisplay", "openAppDisplay"}));
  EXPECT_EQ(r.value("@ByteBrewConnection.InterstitialHandler"), "false");
  // Initialise was asked for at the start and then every frame until it was done.
  const std::vector<double> inits = times(r, "initialize");
  ASSERT_FALSE(inits.empty());
  EXPECT_NEAR(inits.front(), 1.0 / 60, 1e-9);
  EXPECT_LT(inits.back(), 5.0 + 0.02);
}

// Offline from the start: the SDK initialises (its start request), the fetch at 2 s is made
// but never answered; back online, the attempt at 19 s brings the values to both handlers.
TEST(SwitchesInARun, AFetchMadeOfflineIsNeverAnsweredTheNextOnlineOneIs) {
  gametest::Scenario s;
  s.start = "2. SelectionScene";
  s.offline = true;
  s.remoteConfig = R"({"bannerDisplay": "false"})";
  s.script = "wait 5\nonline\nwait 16\ndump @ByteBrewConnection.BannerHandler\n";
  gametest::Outcome r = gametest::play(s);
  ASSERT_EQ(r.status, 0) << r.err;
  const std::vector<double> fetches = times(r, "fetch_config");
  ASSERT_EQ(fetches.size(), 2u);
  EXPECT_NEAR(fetches[0], 2.0, 0.02);
  EXPECT_NEAR(fetches[1], 19.0, 0.02);
  const std::vector<double> reads = times(r, "read_config");
  EXPECT_EQ(reads.size(), 10u);  // once per subscription
  for (double t : reads) EXPECT_NEAR(t, 19.5, 0.02);
  EXPECT_EQ(r.value("@ByteBrewConnection.BannerHandler"), "false");
}

// The consent prompt stops game time a second into the menu: no attempt is made while it is up.
TEST(SwitchesInARun, NoAttemptWhileTheConsentPromptHoldsTheGame) {
  gametest::Scenario s;
  s.start = "1. MainMenuScene";
  s.seconds = 30;
  gametest::Outcome r = gametest::play(s);
  ASSERT_EQ(r.status, 0) << r.err;
  ASSERT_FALSE(r.of("timescale", {{"value", 0}}).empty());
  EXPECT_TRUE(times(r, "fetch_config").empty());
  EXPECT_FALSE(times(r, "initialize").empty());
}

// A bad remote configuration: one warning, every switch on, the game goes on.
TEST(SwitchesInARun, ABadConfigurationWarnsOnceAndLeavesEverySwitchOn) {
  gametest::Scenario s;
  s.start = "2. SelectionScene";
  s.seconds = 3;
  s.remoteConfig = R"({"bannerDisplay": "false", "openAppDisplay": false})";
  s.script = "wait 2.8\ndump @ByteBrewConnection.BannerHandler\n";
  gametest::Outcome r = gametest::play(s);
  ASSERT_EQ(r.status, 0) << r.err;
  int warnings = 0;
  for (const std::string& w : r.logs("warning")) warnings += w.find("remote configuration") == 0;
  EXPECT_EQ(warnings, 1);
  EXPECT_EQ(r.value("@ByteBrewConnection.BannerHandler"), "true");
}

}  // namespace

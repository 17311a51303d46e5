// The game's own analytics SDK: when it reports itself initialised, when a fetched remote
// configuration arrives (always in a later frame, never inside the call), which files it
// accepts as configuration, and where its events go.
#include "game/sdk/LocalAnalyticsSdk.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/world.h"
#include "game/game.h"
#include "tests/game/harness.h"

namespace {

namespace fs = std::filesystem;
using game::LocalAnalyticsSdk;

// Steps a real world by hand so that SDK timing can be counted in whole frames. A test calls
// make() to put the settings in place and add the SDK, then frame() or framesUntil() to let time
// pass, since no result is expected inside the requesting call. The world belongs to the fixture,
// so the SDK reference stays usable for the whole test body.
class SdkOnAWorld : public testing::Test {
 protected:
  // The service settings are written before the component is added, so the SDK finds them from its
  // first moment. An empty config leaves remoteConfigFile untouched.
  LocalAnalyticsSdk& make(double initDelay, const std::string& config = "") {
    game::serviceSettings(world).sdkInitDelay = initDelay;
    if (!config.empty()) {
      const std::string file = gametest::scratchDir("config") + "/remote.json";
      // The temporary stream closes at the end of this statement, so the text is fully on disk
      // before the path is handed over.
      std::ofstream(file) << config;
      game::serviceSettings(world).remoteConfigFile = file;
    }
    return world.create("AnalyticsSdk").add<LocalAnalyticsSdk>();
  }
  // The fixed step turns seconds into exact counts: half a second is 30 frames.
  void frame() { world.step({}, 1.0f / 60); }
  // Frames until `done`, at most `limit`; the frame count it took, or -1.
  template <typename F>
  int framesUntil(F done, int limit) {
    // The frame runs before the check, so the smallest result is 1, even when the condition
    // already held on entry.
    for (int i = 1; i <= limit; ++i) {
      frame();
      if (done()) return i;
    }
    return -1;
  }
  eng::World world;
};

struct InitCase {
  double delay;
  bool online;
  int frames;  // at 60 fps, counted from the request made before the first frame
};
void PrintTo(const InitCase& c, std::ostream* os) {
  *os << c.delay << " s " << (c.online ? "online" : "offline");
}

class InitDelays : public SdkOnAWorld, public testing::WithParamInterface<InitCase> {};

TEST_P(InitDelays, TheSdkIsInitialisedTheDelayAfterItsFirstRequestOnlineOrNot) {
  world.platform.setInternetReachable(GetParam().online);
  LocalAnalyticsSdk& sdk = make(GetParam().delay);
  sdk.initialize();
  EXPECT_FALSE(sdk.isInitialized());  // never inside the call, not even with no delay
  const int n = framesUntil(
      [&] {
        // Repeating the request must not restart the countdown. If it did, the 0.5 s case would
        // never finish and framesUntil would return -1 after its 1000 frames.
        sdk.initialize();  // asked again every frame, as the remote switches do
        return sdk.isInitialized();
      },
      1000);
  EXPECT_EQ(n, GetParam().frames);
}

// The expected count is the delay times 60, so 5 s gives 300, with a floor of one frame for no
// delay at all. The offline row has the same count as its online twin because initialisation does
// not depend on the network.
INSTANTIATE_TEST_SUITE_P(Table, InitDelays,
                         testing::Values(InitCase{0.5, true, 30}, InitCase{0.5, false, 30},
                                         InitCase{0, true, 1}, InitCase{5, true, 300}));

TEST_F(SdkOnAWorld, AConfigurationFetchedOnlineArrivesHalfASecondLaterForEverySubscription) {
  LocalAnalyticsSdk& sdk = make(0, R"({"bannerDisplay": "false"})");
  sdk.initialize();
  frame();
  ASSERT_TRUE(sdk.isInitialized());
  EXPECT_EQ(sdk.remoteConfigValue("bannerDisplay", "true"), "true");  // nothing fetched yet
  std::vector<std::string> heard;
  // The handler reads the value itself, which proves that the new configuration is already in
  // place when subscribers are told.
  sdk.fetchRemoteConfig(
      [&] { heard.push_back("first " + sdk.remoteConfigValue("bannerDisplay", "?")); });
  EXPECT_TRUE(heard.empty());
  EXPECT_EQ(framesUntil([&] { return !heard.empty(); }, 100), 30);
  EXPECT_EQ(heard, (std::vector<std::string>{"first false"}));
  // A second fetch subscribes a second handler; its update runs both.
  sdk.fetchRemoteConfig([&] { heard.push_back("second"); });
  // Waiting for three entries rather than two matters: the second update adds one from each
  // handler, in the order they subscribed.
  framesUntil([&] { return heard.size() >= 3; }, 100);
  EXPECT_EQ(heard, (std::vector<std::string>{"first false", "first false", "second"}));
  // A key that the fetched file lacks still yields the caller's fallback.
  EXPECT_EQ(sdk.remoteConfigValue("openAppDisplay", "fallback"), "fallback");
}

TEST_F(SdkOnAWorld, AConfigurationFetchedOfflineNeverArrivesTheNextOnlineFetchDoes) {
  LocalAnalyticsSdk& sdk = make(0, R"({"interstitialDisplay": "false"})");
  sdk.initialize();
  frame();
  world.platform.setInternetReachable(false);
  int updates = 0;
  sdk.fetchRemoteConfig([&] { ++updates; });
  // Sixty frames are one second, twice the usual delivery time, so a late arrival would show up
  // here.
  for (int i = 0; i < 60; ++i) frame();
  world.platform.setInternetReachable(true);
  // Regaining the connection does not revive the failed fetch; only a new call does.
  for (int i = 0; i < 60; ++i) frame();
  EXPECT_EQ(updates, 0);
  EXPECT_EQ(sdk.remoteConfigValue("interstitialDisplay", "true"), "true");
  // This handler does nothing on purpose. The count rises through the handler given to the offline
  // fetch, so a failed fetch still leaves its subscription in force.
  sdk.fetchRemoteConfig([] {});
  // Delivery takes 30 frames; the extra one is slack.
  for (int i = 0; i < 31; ++i) frame();
  EXPECT_EQ(updates, 1);
  EXPECT_EQ(sdk.remoteConfigValue("interstitialDisplay", "true"), "false");
}

TEST_F(SdkOnAWorld, AFetchBeforeInitialisationBringsNothing) {
  // The SDK is never asked to initialise here, and one second of frames would be ample for a fetch
  // that had been accepted.
  LocalAnalyticsSdk& sdk = make(10, R"({"bannerDisplay": "false"})");
  int updates = 0;
  sdk.fetchRemoteConfig([&] { ++updates; });
  for (int i = 0; i < 60; ++i) frame();
  EXPECT_EQ(updates, 0);
}

TEST_F(SdkOnAWorld, EventsGoToTheQueueBesideThePreferencesAtTheEndOfTheirFrame) {
  const std::string dir = gametest::scratchDir("player");
  world.prefs.open(dir + "/prefs.json");
  LocalAnalyticsSdk& sdk = make(0.5);
  // No initialize() comes first: events are recorded even while the SDK is not initialised.
  sdk.customEvent("Scene", {{"Name", "Shoping_Scene"}, {"Status", "Started"}});
  sdk.progressionEvent(game::ProgressionStatus::Completed, "Easy", "Scene", "3");
  sdk.purchaseEvent("Store", "USD", 5.99f, "pack", "Currencies");
  const std::string file = dir + "/analytics-queue.jsonl";
  // The file may already exist, but it must hold nothing until the frame has run.
  EXPECT_FALSE(fs::exists(file) && fs::file_size(file) > 0);
  frame();
  std::ifstream in(file);
  // The ordered JSON type keeps keys as written, so the dump below also checks that Name precedes
  // Status.
  std::vector<nlohmann::ordered_json> lines;
  for (std::string l; std::getline(in, l);) lines.push_back(nlohmann::ordered_json::parse(l));
  // An assertion rather than an expectation, because the lines below index three entries.
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0]["params"].dump(), R"({"Name":"Shoping_Scene","Status":"Started"})");
  EXPECT_EQ(lines[1]["status"], "completed");
  EXPECT_EQ(lines[1]["value"], "3");
  EXPECT_FLOAT_EQ(lines[2]["amount"].get<float>(), 5.99f);
  // The sequence number runs across all three kinds of event, so the purchase, sent third, carries
  // 3.
  EXPECT_EQ(lines[2]["seq"], 3);
}

TEST_F(SdkOnAWorld, ASecondSdkGoesAndTheFirstStays) {
  LocalAnalyticsSdk& first = make(0.5);
  // The duplicate takes its whole object with it: by the end of one frame the name can no longer
  // be found.
  world.create("again").add<LocalAnalyticsSdk>();
  frame();
  EXPECT_EQ(world.find("again"), nullptr);
  EXPECT_EQ(game::AnalyticsSdk::present(world), &first);
}

struct ConfigCase {
  const char* what;
  std::string text;  // written to the file; "<none>" for no file at all
  std::map<std::string, std::string> values;
  const char* warning;  // part of the warning, or "" for none
};
void PrintTo(const ConfigCase& c, std::ostream* os) { *os << c.what; }

class RemoteConfigFiles : public testing::TestWithParam<ConfigCase> {};

TEST_P(RemoteConfigFiles, ServeOnlyAnObjectOfStringsAndWarnOnceOtherwise) {
  const std::string file = gametest::scratchDir("config") + "/remote.json";
  // Binary mode keeps the bytes exactly as listed. The missing case relies on the scratch
  // directory holding no remote.json.
  if (GetParam().text != "<none>") std::ofstream(file, std::ios::binary) << GetParam().text;
  std::string warning;
  auto values = game::readRemoteConfig(file, &warning);
  EXPECT_EQ(values, GetParam().values);
  // Tests the first character, so an empty string selects the branch that demands silence.
  if (*GetParam().warning) {
    EXPECT_NE(warning.find(GetParam().warning), std::string::npos) << warning;
    EXPECT_EQ(warning.find('\n'), std::string::npos);
  } else {
    EXPECT_EQ(warning, "");
  }
}

// Rejection is all or nothing: in a_number the valid bannerDisplay is dropped along with the bad
// entry. The garbage text needs its explicit length of 3, since its leading zero byte would
// otherwise end the string at once. In huge the padding alone reaches the limit, and the rest is
// well-formed, so only the size can be the reason.
INSTANTIATE_TEST_SUITE_P(
    Kinds, RemoteConfigFiles,
    testing::Values(
        ConfigCase{"strings",
                   R"({"bannerDisplay": "false", "openAppDisplay": "True"})",
                   {{"bannerDisplay", "false"}, {"openAppDisplay", "True"}},
                   ""},
        ConfigCase{"empty_object", "{}", {}, ""},
        ConfigCase{"missing", "<none>", {}, "can't be read"},
        ConfigCase{"not_an_object", R"(["bannerDisplay", "false"])", {}, "not a JSON object"},
        ConfigCase{
            "a_number", R"({"bannerDisplay": "false", "openAppDisplay": 1})", {}, "not a string"},
        ConfigCase{"nested", R"({"bannerDisplay": {"value": "false"}})", {}, "not a string"},
        ConfigCase{"truncated", R"({"bannerDisplay": "fal)", {}, "not valid JSON"},
        ConfigCase{"garbage", std::string("\x00\x01\xfe", 3), {}, "not valid JSON"},
        ConfigCase{"huge",
                   "{\"bannerDisplay\": \"false\", \"pad\": \"" +
                       std::string(game::kRemoteConfigMaxBytes, 'x') + "\"}",
                   {},
                   "larger than"}),
    [](const testing::TestParamInfo<ConfigCase>& i) { return i.param.what; });

// An empty path means that no configuration was asked for, unlike a named file that is absent,
// which does warn.
TEST(RemoteConfigFiles, NoFileNamedIsNoConfigurationAndNoWarning) {
  std::string warning;
  EXPECT_TRUE(game::readRemoteConfig("", &warning).empty());
  EXPECT_EQ(warning, "");
}

}  // namespace

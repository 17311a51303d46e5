// The analytics service: which event each operation hands to the SDK, with which fields and in
// which order, as the trace shows it; the environment chosen by the game type; one service a
// run; and the scene event of every station of the catalogue, once, at its start.
#include "game/services/ByteBrewAnalytics.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "engine/core/world.h"
#include "game/game.h"
#include "game/sdk/AnalyticsQueue.h"
#include "game/stations/StationTable.h"
#include "tests/game/fake_analytics_sdk.h"
#include "tests/game/harness.h"

namespace {

namespace fs = std::filesystem;
using game::ByteBrewAnalytics;
using oj = nlohmann::ordered_json;

// The service on a bare world with a recording SDK.
class AnalyticsOnAWorld : public testing::Test {
 protected:
  // Both the trace and the recording SDK are in place before a test makes its service, so whatever
  // the service does at its start is recorded.
  AnalyticsOnAWorld() {
    world.trace.open(&traceOut);
    sdk.attach(world);
  }
  // Adds the service but doesn't run its start, which waits for the next step of the world. That
  // leaves time to set gameType, which the start turns into the environment name; a test that sets
  // it after frame() would come too late.
  ByteBrewAnalytics& make(const std::string& name = "ByteBrewAnalytics",
                          int gameType = game::Game2D) {
    auto& a = world.create(name).add<ByteBrewAnalytics>();
    a.gameType = gameType;
    return a;
  }
  // One step of a sixtieth of a second. It is enough to run the start of any service made since
  // the last step, so tests call it after make() and before they use the service.
  void frame() { world.step({}, 1.0f / 60); }
  // The trace's analytics lines, without their time stamps.
  std::vector<oj> traced() {
    // Lines may still be held back by the trace, so it is flushed before the stream's text is
    // copied. The copy is read from its beginning each time, so a second call returns the earlier
    // events again along with the new ones.
    world.trace.flush();
    std::vector<oj> out;
    std::istringstream in(traceOut.str());
    for (std::string l; std::getline(in, l);) {
      oj j = oj::parse(l);
      if (j["type"] != "analytics") continue;
      // With these three fields gone, a traced line has the same fields as the event the SDK
      // received, and both can be compared with one expected list.
      for (const char* k : {"t", "frame", "type"}) j.erase(k);
      out.push_back(j);
    }
    return out;
  }
  // The recording also holds plain requests such as {"call": "initialize"}, which have no "kind".
  // Leaving them out means a test that has run the start can still compare the events alone.
  std::vector<oj> events() const {
    std::vector<oj> out;
    for (const oj& c : sdk.calls)
      if (c.contains("kind")) out.push_back(c);
    return out;
  }

  eng::World world;
  std::ostringstream traceOut;
  gametest::FakeAnalyticsSdk sdk;
};

// Comparing this text is stricter than comparing values without regard to order: ordered_json
// keeps its fields as they were inserted, so a swapped field, a swapped event or an extra one
// makes the texts differ. One event to a line keeps a failure readable.
std::string dump(const std::vector<oj>& v) {
  std::string s;
  for (const oj& j : v) s += j.dump() + "\n";
  return s;
}

struct TypeCase {
  int gameType;
  const char* environment;
};
// GoogleTest finds this by the argument's type and uses it to describe the parameter; without it
// the struct would be printed as raw bytes.
void PrintTo(const TypeCase& c, std::ostream* os) { *os << "gameType " << c.gameType; }

// The fixture is already a testing::Test, so the parameter comes from WithParamInterface;
// TestWithParam would bring in a second Test base.
class GameTypes : public AnalyticsOnAWorld, public testing::WithParamInterface<TypeCase> {};

// The environment name is used twice: as the progression's environment and as the custom event's
// own name. With Game3D, for instance, both are "Level". The types given as plain numbers must
// still send both events.
TEST_P(GameTypes, ChooseTheEnvironmentAndTheNameOfTheSceneEvent) {
  ByteBrewAnalytics& a = make("ByteBrewAnalytics", GetParam().gameType);
  frame();
  EXPECT_EQ(a.eventNameValue(), GetParam().environment);
  a.SceneLoaded("Rice_Boiling_Scene");
  const std::string env = GetParam().environment;
  const std::vector<oj> want = {
      {{"kind", "progression"},
       {"status", "started"},
       {"environment", env},
       {"stage", "Rice_Boiling_Scene"}},
      {{"kind", "custom"},
       {"name", env},
       {"params", {{"Name", "Rice_Boiling_Scene"}, {"Status", "Started"}}}},
  };
  EXPECT_EQ(dump(traced()), dump(want));
  EXPECT_EQ(dump(events()), dump(want));
}

INSTANTIATE_TEST_SUITE_P(Table, GameTypes,
                         testing::Values(TypeCase{game::Game2D, "Scene"},
                                         TypeCase{game::Game3D, "Level"}, TypeCase{2, ""},
                                         TypeCase{-1, ""}));

// One operation and everything it may send. The text in what becomes the end of the test's name,
// so it must be unique in the table and hold only letters, digits and underscores; overloads are
// told apart by endings such as _mode or _unit.
struct Op {
  const char* what;
  std::function<void(ByteBrewAnalytics&)> call;
  std::vector<oj> sends;  // in order
};
void PrintTo(const Op& o, std::ostream* os) { *os << o.what; }

// An event without parameters has no "params" field at all. As the comparison is made on text, an
// empty or null "params" would fail.
oj custom(const std::string& name) { return {{"kind", "custom"}, {"name", name}}; }
oj custom(const std::string& name, oj params) {
  return {{"kind", "custom"}, {"name", name}, {"params", std::move(params)}};
}
oj progression(const char* status, const std::string& env, const std::string& stage) {
  return {{"kind", "progression"}, {"status", status}, {"environment", env}, {"stage", stage}};
}
// The form for a level within a mode, with the value as the last field. LevelStarted("Easy", "3")
// is expected as environment "Easy", stage "Scene", value "3": the mode takes the environment's
// place and the environment name moves to the stage. Without a mode, the same level is environment
// "Scene", stage "3".
oj progression(const char* status, const std::string& env, const std::string& stage,
               const std::string& value) {
  oj p = progression(status, env, stage);
  p["value"] = value;
  return p;
}
// Rows for operations that are given no identifier expect the id "0". The type for rewarded ads is
// the word "reward", whichever provider shows them.
oj ad(const char* type, const char* where, const char* id, const char* provider) {
  return {
      {"kind", "ad"}, {"ad_type", type}, {"location", where}, {"id", id}, {"provider", provider}};
}
// The level number stays a string, as it was passed in; a numeric 3 would print without quotes and
// not match.
oj number(const char* status) { return {{"Number", "3"}, {"Status", status}}; }
oj modeNumber(const char* status) {
  return {{"Mode", "Easy"}, {"Number", "3"}, {"Status", status}};
}

using A = ByteBrewAnalytics;
// Each lambda picks one overload by its arguments. The expected "Scene" comes from the default
// Game2D service that the test makes, so changing that default changes most level rows. Started,
// completed and failed levels send a progression and then a custom event; a restarted level sends
// the custom event alone. The purchase takes no arguments, so its row lists fixed values.
const Op kOps[] = {
    {"PlayBtnPress", [](A& a) { a.PlayBtnPress(); }, {custom("PlayBtnPressed")}},
    {"RateUs", [](A& a) { a.RateUs(); }, {custom("RateUsBtnPressed")}},
    {"RateUs_scene", [](A& a) { a.RateUs("Menu"); }, {custom("Menu_RateUsBtnPressed")}},
    {"ApplicationQuit", [](A& a) { a.ApplicationQuit("Menu"); }, {custom("Menu_GameQuit")}},
    {"ExtraCustomEvent", [](A& a) { a.ExtraCustomEvent("Tadka"); }, {custom("Tadka")}},
    {"SceneLoaded",
     [](A& a) { a.SceneLoaded("Shoping_Scene"); },
     {progression("started", "Scene", "Shoping_Scene"),
      custom("Scene", {{"Name", "Shoping_Scene"}, {"Status", "Started"}})}},
    {"LevelStarted",
     [](A& a) { a.LevelStarted("3"); },
     {progression("started", "Scene", "3"), custom("Scene", number("Started"))}},
    {"LevelStarted_mode",
     [](A& a) { a.LevelStarted("Easy", "3"); },
     {progression("started", "Easy", "Scene", "3"), custom("Scene", modeNumber("Started"))}},
    {"LevelCompleted",
     [](A& a) { a.LevelCompleted("3"); },
     {progression("completed", "Scene", "3"), custom("Scene", number("Completed"))}},
    {"LevelCompleted_mode",
     [](A& a) { a.LevelCompleted("Easy", "3"); },
     {progression("completed", "Easy", "Scene", "3"), custom("Scene", modeNumber("Completed"))}},
    {"LevelFailed",
     [](A& a) { a.LevelFailed("3"); },
     {progression("failed", "Scene", "3"), custom("Scene", number("Failed"))}},
    {"LevelFailed_mode",
     [](A& a) { a.LevelFailed("Easy", "3"); },
     {progression("failed", "Easy", "Scene", "3"), custom("Scene", modeNumber("Failed"))}},
    {"LevelRestarted", [](A& a) { a.LevelRestarted("3"); }, {custom("Scene", number("Restarted"))}},
    {"LevelRestarted_mode",
     [](A& a) { a.LevelRestarted("Easy", "3"); },
     {custom("Scene", modeNumber("Restarted"))}},
    {"AdmobOpenAppShown", [](A& a) { a.AdmobOpenAppShown(); }, {custom("Admob_AppOpen_Displayed")}},
    {"ApplovinOpenApShown",
     [](A& a) { a.ApplovinOpenApShown(); },
     {custom("Applovin_AppOpen_Displayed")}},
    {"AdmobIntersititalShown",
     [](A& a) { a.AdmobIntersititalShown("Loading"); },
     {ad("interstitial", "Loading", "0", "Admob")}},
    {"AdmobIntersititalShown_unit",
     [](A& a) { a.AdmobIntersititalShown("Loading", "unit-7"); },
     {ad("interstitial", "Loading", "unit-7", "Admob")}},
    {"ApplovinIntersititalShown",
     [](A& a) { a.ApplovinIntersititalShown("Loading"); },
     {ad("interstitial", "Loading", "0", "Applovin")}},
    {"AdmobRewardedShown",
     [](A& a) { a.AdmobRewardedShown("Video1"); },
     {ad("reward", "Video1", "0", "Admob")}},
    {"AdmobRewardedShown_type",
     [](A& a) { a.AdmobRewardedShown("Video1", "coins"); },
     {ad("reward", "Video1", "coins", "Admob")}},
    {"ApplovinRewardedShown",
     [](A& a) { a.ApplovinRewardedShown("Video2"); },
     {ad("reward", "Video2", "0", "Applovin")}},
    {"HouseIntersititalShown",
     [](A& a) { a.HouseIntersititalShown("Loading"); },
     {ad("interstitial", "Loading", "0", "House")}},
    {"HouseRewardedShown",
     [](A& a) { a.HouseRewardedShown("Video1"); },
     {ad("reward", "Video1", "0", "House")}},
    {"IAPTrackingEvent",
     [](A& a) { a.IAPTrackingEvent(); },
     {{{"kind", "purchase"},
       {"store", "Apple App Store"},
       {"currency", "USD"},
       {"amount", 5.99},
       {"item", "currencyPack01"},
       {"category", "Currencies"}}}},
};

class Operations : public AnalyticsOnAWorld, public testing::WithParamInterface<Op> {};

// The SDK never reports itself initialised here: every event goes to it all the same.
TEST_P(Operations, HandTheirEventsToTheSdkInOrderAsTheTraceShows) {
  ByteBrewAnalytics& a = make();
  frame();
  ASSERT_FALSE(sdk.isInitialized());
  GetParam().call(a);
  // The lists must match in full, so an operation that sends one event too many fails as surely as
  // one that sends too few. The same expectation is then applied to the trace, which keeps the two
  // records from drifting apart.
  EXPECT_EQ(dump(events()), dump(GetParam().sends));
  EXPECT_EQ(dump(traced()), dump(GetParam().sends));
}

// Names each test after its row, so a failure reads as the operation and not as an index.
INSTANTIATE_TEST_SUITE_P(Each, Operations, testing::ValuesIn(kOps),
                         [](const testing::TestParamInfo<Op>& i) { return i.param.what; });

TEST_F(AnalyticsOnAWorld, AsksTheSdkToInitialiseAtItsStart) {
  make();
  // Adding the component alone must ask nothing of the SDK; the single request appears only once
  // the world has stepped.
  EXPECT_TRUE(sdk.calls.empty());
  frame();
  ASSERT_EQ(sdk.calls.size(), 1u);
  EXPECT_EQ(sdk.calls[0], oj({{"call", "initialize"}}));
}

TEST_F(AnalyticsOnAWorld, ASecondServiceDestroysItselfAndTheFirstKeepsItsEventName) {
  ByteBrewAnalytics& first = make("first", game::Game3D);
  // The first service needs its own frame to take the place before the second exists. The types
  // differ on purpose: had the second overwritten the first's name, it would read "Scene" instead
  // of "Level".
  frame();
  make("second", game::Game2D);
  frame();
  EXPECT_EQ(world.find("second"), nullptr);
  ASSERT_NE(world.find("first"), nullptr);
  EXPECT_EQ(game::AnalyticsService::present(world), &first);
  EXPECT_EQ(first.eventNameValue(), "Level");
  EXPECT_TRUE(first.object().keepAcrossLoads());
  // Only the first asked the SDK to initialise.
  EXPECT_EQ(sdk.calls.size(), 1u);
}

TEST_F(AnalyticsOnAWorld, WithoutAnSdkNothingIsSentOrTraced) {
  // Withdrawn before the service is made, so neither its start nor the later event finds an SDK.
  // The trace stays empty too: an event is traced only when there is an SDK to hand it to.
  world.services.withdraw<game::AnalyticsSdk>(&sdk);
  ByteBrewAnalytics& a = make();
  frame();
  a.PlayBtnPress();
  EXPECT_TRUE(traced().empty());
  EXPECT_TRUE(sdk.calls.empty());
}

// ---- in real runs ----

struct StationEvent {
  int number;             // catalogue number
  const char* className;  // the station class, or null for the selection and serving table
  const char* eventName;
};
void PrintTo(const StationEvent& e, std::ostream* os) { *os << e.eventName; }

// The event names are compared letter by letter, so spellings such as "Shoping_Scene" and
// "Mesh_Potato_Scene" are part of what is checked. They also end the test names, which limits them
// to letters, digits and underscores.
const StationEvent kStations[] = {
    {1, nullptr, "Selection_Scene"},
    {2, "Shopping", "Shoping_Scene"},
    {3, "VegetableCutiing", "Vegetable_Cutting_Scene"},
    {4, "riceBoiling", "Rice_Boiling_Scene"},
    {5, "daalMaking", "Daal_Making_Scene"},
    {6, "IdliMaking", "Idli_Making_Scene"},
    {7, "blendingbeans", "Blending_Beans_Scene"},
    {8, "VadaMouldMaking", "Vada_Mould_Scene"},
    {9, "FryVada", "Vada_Frying_Scene"},
    {10, "PotatoBoiling", "Potato_Boiling_Scene"},
    {11, "MashingPotato", "Mesh_Potato_Scene"},
    {12, "doughMaking", "Dough_Making_Scene"},
    {13, "DoughFlattening", "Flatten_Bread_Scene"},
    {14, "FillingDough", "Filling_Dough_Scene"},
    {15, "MakeParatha", "Making_Paratha_Scene"},
    {16, "MuttonPaneerMaking", "Mutton_Paneer_Cooking_Scene"},
    {17, nullptr, "Decoration_Scene"},
};

class StationEvents : public testing::TestWithParam<StationEvent> {};

// A built station's scene is entered through the loading screen: its start sends its event
// exactly once, and it reaches the queue. A station still to be built carries its name in the
// stations' table, where its scene's start will find it.
TEST_P(StationEvents, EachStationSendsItsSceneEventOnceAtItsStart) {
  const StationEvent& st = GetParam();
  // Checked before the run, so the name in the table is verified even when the test is skipped
  // further down.
  if (st.className) {
    EXPECT_TRUE(game::hasStationConfig(st.className));
    EXPECT_STREQ(game::stationConfig(st.className).sceneEventName, st.eventName);
  }
  const char* scene = game::catalogueScene(st.number);
  gametest::Scenario s;
  s.start = "load:" + std::to_string(st.number);
  s.choice = 0;
  s.seconds = 5;
  s.prefs = {{"Consent", 1}};
  gametest::Outcome r = gametest::play(s);
  ASSERT_EQ(r.status, 0) << r.err;
  const std::vector<std::string> scenes = r.scenes();
  // A scene missing from the run has two meanings. A row with a station class is skipped, its name
  // already checked above; a row without one has no table entry to fall back on, so there it is a
  // failure.
  if (std::find(scenes.begin(), scenes.end(), scene) == scenes.end()) {
    ASSERT_NE(st.className, nullptr) << scene << " should be built";
    GTEST_SKIP() << scene << " is not built yet; its name is checked in the table";
  }
  auto progressions = r.of("analytics", {{"kind", "progression"}});
  auto customs = r.of("analytics", {{"kind", "custom"}});
  ASSERT_EQ(progressions.size(), 1u);
  ASSERT_EQ(customs.size(), 1u);
  // One progression and one custom event make two; the total rules out an event of some other
  // kind, such as an ad.
  EXPECT_EQ(r.of("analytics").size(), 2u);
  EXPECT_EQ(progressions[0]["stage"], st.eventName);
  EXPECT_EQ(progressions[0]["environment"], "Scene");
  EXPECT_EQ(customs[0]["name"], "Scene");
  EXPECT_EQ(customs[0]["params"], gametest::json({{"Name", st.eventName}, {"Status", "Started"}}));
  // Sent in the scene's first frame, the progression first.
  const auto sceneLine = r.of("scene", {{"name", scene}});
  ASSERT_EQ(sceneLine.size(), 1u);
  // The scene's line is written one frame before the scene first runs: if it is at frame 200, both
  // events must be at 201.
  EXPECT_EQ(progressions[0]["frame"], sceneLine[0]["frame"].get<long long>() + 1);
  EXPECT_EQ(customs[0]["frame"], progressions[0]["frame"]);
  // And into the queue beside the preferences.
  std::ifstream q(r.dir + "/analytics-queue.jsonl");
  std::vector<oj> queued;
  for (std::string l; std::getline(q, l);) queued.push_back(oj::parse(l));
  ASSERT_EQ(queued.size(), 2u);
  EXPECT_EQ(queued[0]["stage"], st.eventName);
  // Compared as text, so the order of the two parameters in the queue counts as well as their
  // values.
  EXPECT_EQ(queued[1]["params"].dump(), oj({{"Name", st.eventName}, {"Status", "Started"}}).dump());
}

INSTANTIATE_TEST_SUITE_P(Catalogue, StationEvents, testing::ValuesIn(kStations),
                         [](const testing::TestParamInfo<StationEvent>& i) {
                           return std::string(i.param.eventName);
                         });

// The splash, the menu and the loading screen send nothing of their own; the app-open ad reports
// itself as it closes, the play button sends its event, and the selection its scene event, into
// the trace and the queue.
TEST(AnalyticsInARun, AppOpenPlayPressedAndTheSelectionAreReportedAndNothingElse) {
  gametest::Scenario s;
  s.prefs = {{"Consent", 1}};
  // The long wait lets the app-open ad, shown about 5 s in, come and close before the tap, so its
  // event is first and it doesn't cover the button. The last 5 s take the run through to the
  // selection.
  s.script = "wait 12\ntap PlayButton\nwait 5\n";
  gametest::Outcome r = gametest::play(s);
  ASSERT_EQ(r.status, 0) << r.err;
  std::vector<std::string> names;
  for (const auto& l : r.of("analytics"))
    names.push_back(l.value("name", "") + "/" + l.value("stage", ""));
  EXPECT_EQ(names, (std::vector<std::string>{"Applovin_AppOpen_Displayed/", "PlayBtnPressed/",
                                             "/Selection_Scene", "Scene/"}));
  std::ifstream q(r.dir + "/analytics-queue.jsonl");
  std::string first;
  // The queue is written in the order of the events, so its first line is the oldest one.
  std::getline(q, first);
  EXPECT_EQ(oj::parse(first)["name"], "Applovin_AppOpen_Displayed");
}

// Events made before the SDK has initialised are in the trace and in the queue all the same.
TEST(AnalyticsInARun, EventsBeforeTheSdkInitialisesAreKept) {
  gametest::Scenario s;
  s.start = "2";
  // Far longer than the one-second run, so the SDK can't have initialised by the time the queue is
  // read.
  s.sdkInitDelay = 100;
  s.seconds = 1;
  s.script = "wait 0.5\ndump @ByteBrewAnalytics.gameType\ndump @ByteBrewAnalytics.eventName\n";
  gametest::Outcome r = gametest::play(s);
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.value("@ByteBrewAnalytics.gameType"), 0);
  EXPECT_EQ(r.value("@ByteBrewAnalytics.eventName"), "Scene");
  // The progression and the custom event of the scene that the run starts in; the same two must be
  // the queue's only lines.
  EXPECT_EQ(r.of("analytics").size(), 2u);
  std::ifstream q(r.dir + "/analytics-queue.jsonl");
  int lines = 0;
  for (std::string l; std::getline(q, l);) ++lines;
  EXPECT_EQ(lines, 2);
}

// A queue that can't be written (its name taken by a folder): one warning, and the game plays
// on with its events in the trace.
TEST(AnalyticsInARun, AnUnwritableQueueWarnsOnceAndTheGameGoesOn) {
  gametest::Scenario s;
  s.start = "2";
  s.seconds = 1;
  s.install = [](eng::World& w) {
    // The folder has to be there before the first event is written, hence the install hook. Its
    // path is derived from this run's preferences, which the hook can read from the world.
    fs::create_directories(game::analyticsQueuePath(w.prefs.path()));
  };
  gametest::Outcome r = gametest::play(s);
  ASSERT_EQ(r.status, 0) << r.err;
  int warnings = 0;
  // Counts only warnings that begin with these words, so unrelated ones don't matter. Two events
  // are made in this run, so a warning for each would give 2 and fail.
  for (const std::string& w : r.logs("warning")) warnings += w.find("analytics queue") == 0;
  EXPECT_EQ(warnings, 1);
  EXPECT_EQ(r.of("analytics").size(), 2u);
}

// A stand-in analytics service takes the place first: the real one goes, and the stand-in hears
// the scene's event.
TEST(AnalyticsInARun, AServiceAlreadyInPlaceKeepsIt) {
  gametest::FakeAnalytics fake;
  gametest::Scenario s;
  s.start = "2";
  s.script = "wait 0.2\ndump ByteBrewAnalytics\n";
  gametest::Outcome r = gametest::play(s);
  // The dump names an object that has destroyed itself, so the script's failure is the proof
  // wanted here, and the error text shows it failed over that name.
  EXPECT_EQ(r.status, 2);  // no such object any more
  EXPECT_NE(r.err.find("ByteBrewAnalytics"), std::string::npos) << r.err;
  EXPECT_TRUE(r.of("analytics").empty());
  EXPECT_EQ(fake.events, (std::vector<std::string>{"scene Shoping_Scene"}));
}

}  // namespace

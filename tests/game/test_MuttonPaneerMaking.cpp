// The mutton paneer station: the switch as the only control at both ends of the cooking, the
// bottle taken before and while it slides in, both jars behind their lids, the stirring meter
// and its three pictures, the two servings.
#include <gtest/gtest.h>

#include "tests/game/harness.h"
#include "tests/game/pot_stations.h"
#include "tests/game/random_input.h"
#include "tests/game/scenario_file.h"

namespace {

using gametest::kScoop;
using gametest::kServe;
using gametest::Outcome;

const std::string kToBottle = "wait 1.2\ntap switch\nwait 2.2\n";
const std::string kToPepperLid = kToBottle +
                                 "drag bottle pot 0.5\nwait 8.5\n"
                                 "drag \"bowl (1)\" pot 0.5\nwait 5.5\n";
const std::string kToTurmericLid =
    kToPepperLid + "tap \"red chili lid\"\nwait 3.2\ndrag \"red chili\" pot 0.5\nwait 5.5\n";
const std::string kToStir = kToTurmericLid +
                            "tap \"turmeric lid\"\nwait 3.2\ndrag turmeric pot 0.5\nwait 5.5\n"
                            "drag salt pot 0.5\nwait 7.3\n";
// The stirring box's middle: a circle here keeps the spoon moving inside the wok.
const std::string kStirAll = "drag spoon pot 0.5\ncircle 0.78 1.28 0.3 5\nwait 1.3\n";
const std::string kToScoop = kToStir + kStirAll + "tap switch\nwait 1.3\n";

Outcome playMutton(const std::string& script) {
  return gametest::playStation("17. MuttonPaneerCookingScene", script);
}

float num(const nlohmann::json& j) { return j.get<float>(); }

void expectAt(const nlohmann::json& state, float x, float y) {
  ASSERT_FALSE(state.is_null());
  EXPECT_FLOAT_EQ(num(state["position"][0]), x);
  EXPECT_FLOAT_EQ(num(state["position"][1]), y);
}

// Before the stove is lit, and between the end of stirring and switching it off, a press on
// anything but the switch takes nothing.
struct SwitchOnlyCase {
  const char* name;
  std::string reach;
  std::string press;  // an item that would be taken if it were in play
};

class WokOnlyTheSwitchReacts : public testing::TestWithParam<SwitchOnlyCase> {};

TEST_P(WokOnlyTheSwitchReacts, APressElsewhereTakesNothing) {
  const SwitchOnlyCase& c = GetParam();
  Outcome r = playMutton(c.reach + "press " + c.press +
                         "\ndump @MuttonPaneerMaking.selectedItem\nrelease\ntap switch\nwait 0.1\n"
                         "dump @MuttonPaneerMaking.turnOn\ndump stove/fire\n");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(r.values("@MuttonPaneerMaking.selectedItem").at(0).is_null());
  // the switch, pressed next, works: on the first time, off the second
  const bool lit = std::string(c.name) == "BeforeTheStoveIsLit";
  EXPECT_EQ(r.value("@MuttonPaneerMaking.turnOn"), lit);
  EXPECT_EQ(r.state("fire")["active"], lit);
}

INSTANTIATE_TEST_SUITE_P(
    Phases, WokOnlyTheSwitchReacts,
    testing::Values(SwitchOnlyCase{"BeforeTheStoveIsLit", "wait 1.2\n", "bottle"},
                    SwitchOnlyCase{"AfterStirring", kToStir + kStirAll, "spoon"}),
    [](const testing::TestParamInfo<SwitchOnlyCase>& i) { return i.param.name; });

TEST(MuttonPaneerMaking, TheFireAndTheSizzleSoundWhileTheStoveIsOnAndTheVegetablesAreIn) {
  Outcome r = playMutton(kToScoop);
  ASSERT_EQ(r.status, 0) << r.err;
  auto fire = r.of("audio", {{"object", "fire"}});
  auto sizzle = r.of("audio", {{"object", "sizzle"}});
  ASSERT_EQ(fire.size(), 3u);  // enabled, it starts its loop; disabled
  ASSERT_EQ(sizzle.size(), 3u);
  EXPECT_EQ(fire[0]["op"], "enable");
  EXPECT_EQ(sizzle[0]["op"], "enable");
  EXPECT_EQ(sizzle[1]["clip"], "fryingLoop");
  // the sizzle starts as the vegetables are all in the wok, after the oil
  EXPECT_GT(sizzle[0]["frame"].get<int>(),
            r.of("sound", {{"op", "effect"}, {"clip", "vegetables"}}).at(0)["frame"].get<int>());
  EXPECT_LT(sizzle[0]["frame"].get<int>(),
            r.of("sound", {{"op", "effect"}, {"clip", "pepper"}}).at(0)["frame"].get<int>());
  // both stop with the second press of the switch
  EXPECT_EQ(fire[2]["op"], "disable");
  EXPECT_EQ(sizzle[2]["op"], "disable");
  EXPECT_EQ(fire[2]["frame"], sizzle[2]["frame"]);
}

// The bottle comes 1 s after the switch and slides for 1 s; it can be taken all that time, and
// only the finger moves it then. Let go before its slide began, it goes where the slide goes.
struct BottleCase {
  const char* name;
  const char* after;  // time from the switch press to the pick
  float homeX, homeY;
};

class TheBottleTakenEarly : public testing::TestWithParam<BottleCase> {};

TEST_P(TheBottleTakenEarly, FollowsOnlyTheFinger) {
  const BottleCase& c = GetParam();
  Outcome r = playMutton(std::string("wait 1.2\ntap switch\nwait ") + c.after +
                         "\npress bottle\ndump @MuttonPaneerMaking.selectedItem\n"
                         "move -1 2.5\nhold 2\ndump bottle\nrelease\nwait 0.1\ndump bottle\n"
                         "dump @MuttonPaneerMaking.useOil\ndump @MuttonPaneerMaking.stop\n");
  ASSERT_EQ(r.status, 0) << r.err;
  auto bottle = r.of("state", {{"object", "bottle"}});
  ASSERT_EQ(bottle.size(), 3u);  // the first dump, of the held item, is a state line too
  EXPECT_EQ(bottle[0]["layer"], "Drag_Layer");
  expectAt(bottle[1], -1, 2.5f);
  // held as it would have arrived, it stays still in the finger; let go, it waits wobbling
  EXPECT_TRUE(bottle[1]["animation"].is_null());
  EXPECT_EQ(bottle[2]["animation"], "JellyEffect1");
  if (c.homeX != 0) expectAt(bottle[2], c.homeX, c.homeY);
  EXPECT_GT(num(bottle[2]["position"][0]), 1.0f);  // back on screen's right, not at the finger
  EXPECT_LT(num(bottle[2]["position"][0]), 4.5f);
  EXPECT_EQ(r.value("@MuttonPaneerMaking.useOil"), true);  // it arrived meanwhile
  EXPECT_EQ(r.value("@MuttonPaneerMaking.stop"), false);
}

INSTANTIATE_TEST_SUITE_P(Times, TheBottleTakenEarly,
                         testing::Values(BottleCase{"DuringTheWait", "0.4", 3.5f, 0.2f},
                                         BottleCase{"WhileItSlides", "1.8", 0, 0}),
                         [](const testing::TestParamInfo<BottleCase>& i) { return i.param.name; });

// Dropped on the wok before it has arrived, the bottle pours from where it was taken, and its
// arrival leaves the lock to the pour and the bottle still.
struct DropCase {
  const char* name;
  const char* after;
};

class TheBottleDroppedEarly : public testing::TestWithParam<DropCase> {};

TEST_P(TheBottleDroppedEarly, PoursAndTheArrivalKeepsTheLock) {
  Outcome r =
      playMutton(std::string("wait 1.2\ntap switch\nwait ") + GetParam().after +
                 "\ndrag bottle pot 0.3\nwait 2.2\ndump bottle\n"
                 "dump @MuttonPaneerMaking.stop\npress \"bowl (1)\"\n"
                 "dump @MuttonPaneerMaking.selectedItem\nrelease\nwait 8\n"
                 "dump @MuttonPaneerMaking.stop\ndump \"bowl (1)\"\ndump \"pot/pan oil\"\n");
  ASSERT_EQ(r.status, 0) << r.err;
  auto bottle = r.state("bottle");
  expectAt(bottle, 1.48f, 2.04f);  // tipped at its pour point, not slid away
  EXPECT_FLOAT_EQ(num(bottle["rotation"]), 100.0f);
  EXPECT_TRUE(bottle["animation"].is_null());  // its arrival doesn't wobble it mid-pour
  auto stop = r.values("@MuttonPaneerMaking.stop");
  ASSERT_EQ(stop.size(), 2u);
  EXPECT_EQ(stop[0], true);
  EXPECT_EQ(stop[1], false);
  EXPECT_TRUE(r.values("@MuttonPaneerMaking.selectedItem").at(0).is_null());
  expectAt(r.state("bowl (1)"), -3, -1);
  EXPECT_FLOAT_EQ(num(r.state("pan oil")["scale"][0]), 1.0f);
  EXPECT_EQ(r.of("sound", {{"op", "effect"}, {"clip", "oilPour"}}).size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Times, TheBottleDroppedEarly,
                         testing::Values(DropCase{"BeforeItsSlide", "0.2"},
                                         // still on its way to the pour point as the slide
                                         // would begin
                                         DropCase{"JustBeforeItsSlide", "0.55"},
                                         DropCase{"WhileItSlides", "1.3"}),
                         [](const testing::TestParamInfo<DropCase>& i) { return i.param.name; });

TEST(MuttonPaneerMaking, TheOilPourTipsTheBottleFadesItsStreamInAndSpreadsTheOil) {
  Outcome r = playMutton(kToBottle +
                         "drag bottle pot 0.5\nwait 2.0\ndump \"pouring oil\"\n"
                         "dump \"bottle/bottle oil\"\ndump \"pot/pan oil\"\nwait 4\n"
                         "dump \"pouring oil\"\ndump \"pot/pan oil\"\nwait 3\ndump bottle\n");
  ASSERT_EQ(r.status, 0) << r.err;
  auto stream = r.of("state", {{"object", "pouring oil"}});
  ASSERT_EQ(stream.size(), 2u);
  EXPECT_FLOAT_EQ(num(stream[0]["alpha"]), 1.0f);  // faded in as the bottle tipped
  EXPECT_EQ(stream[1]["active"], false);           // gone when the pour ends
  EXPECT_FLOAT_EQ(num(r.state("bottle oil")["alpha"]), 0.0f);
  auto oil = r.of("state", {{"object", "pan oil"}});
  EXPECT_LT(num(oil[0]["scale"][0]), 0.05f);  // the oil spreads over 3 s after a 1 s wait
  EXPECT_FLOAT_EQ(num(oil[1]["scale"][0]), 1.0f);
  EXPECT_EQ(r.state("bottle")["active"], false);
  auto played = r.of("particle", {{"object", "oil drip"}});
  ASSERT_EQ(played.size(), 2u);
  // the drops start once the stream has faded in, 1 s after the bottle has tipped
  auto sound = r.of("sound", {{"op", "effect"}, {"clip", "oilPour"}}).at(0);
  EXPECT_EQ(sound["frame"].get<int>() - played[0]["frame"].get<int>(), 60);
}

// Each jar waits for its lid; a lid stays pressable during its 3 s lift, and a second press
// starts the lift again from where the lid is without repeating its end.
struct JarCase {
  const char* name;
  std::string reach;
  const char* jar;
  const char* lid;
  const char* off;    // the flag the lift's end sets
  const char* on;     // the flag it clears
  size_t lidsBefore;  // lid sounds of the jars before this one
};

class JarBehindItsLid : public testing::TestWithParam<JarCase> {};

TEST_P(JarBehindItsLid, OpensOnlyOnceTheLidIsOff) {
  const JarCase& c = GetParam();
  const std::string jar = std::string("\"") + c.jar + "\"";
  const std::string lid = std::string("\"") + c.lid + "\"";
  const std::string off = std::string("@MuttonPaneerMaking.") + c.off;
  const std::string on = std::string("@MuttonPaneerMaking.") + c.on;
  Outcome r = playMutton(c.reach + "press " + jar + "\ndump @MuttonPaneerMaking.selectedItem\n" +
                         "release\ntap " + lid + "\nwait 1.5\ntap " + lid + "\nwait 1.5\ndump " +
                         off + "\nwait 2\ndump " + off + "\ndump " + on + "\ndump " + lid +
                         "\npress " + jar + "\ndump @MuttonPaneerMaking.selectedItem\n");
  ASSERT_EQ(r.status, 0) << r.err;
  auto held = r.values("@MuttonPaneerMaking.selectedItem");
  ASSERT_EQ(held.size(), 1u);  // the last dump names the jar, as a state line
  EXPECT_TRUE(held[0].is_null());
  EXPECT_EQ(r.of("sound", {{"op", "effect"}, {"clip", "lid"}}).size(), c.lidsBefore + 2);
  EXPECT_EQ(r.values(off), (std::vector<nlohmann::json>{true, true}));
  EXPECT_EQ(r.value(on), false);
  expectAt(r.state(c.lid), -2.5f, -1.5f);
  EXPECT_EQ(r.state(c.jar)["layer"], "Drag_Layer");
}

INSTANTIATE_TEST_SUITE_P(Jars, JarBehindItsLid,
                         testing::Values(JarCase{"RedPepper", kToPepperLid, "red chili",
                                                 "red chili lid", "lidOff", "vegePut", 0},
                                         JarCase{"Turmeric", kToTurmericLid, "turmeric",
                                                 "turmeric lid", "lidOff1", "rpPut", 1}),
                         [](const testing::TestParamInfo<JarCase>& i) { return i.param.name; });

TEST(MuttonPaneerMaking, EachJarGoesAwayWithItsLidAndLeavesItsPowderInTheWok) {
  Outcome r = playMutton(kToStir +
                         "dump \"red chili\"\ndump \"red chili lid\"\ndump turmeric\n"
                         "dump \"turmeric lid\"\ndump \"pot/red pepper\"\n"
                         "dump \"pot/turmeric powder\"\ndump @MuttonPaneerMaking.lidOff\n"
                         "dump @MuttonPaneerMaking.lidOff1\ndump @MuttonPaneerMaking.useSpoon\n");
  ASSERT_EQ(r.status, 0) << r.err;
  for (const char* gone : {"red chili", "red chili lid", "turmeric", "turmeric lid"})
    EXPECT_EQ(r.state(gone)["active"], false) << gone;
  // the jars went away on the layer everything rests on
  EXPECT_EQ(r.state("red chili")["layer"], "Default_Layer");
  EXPECT_EQ(r.state("turmeric")["layer"], "Default_Layer");
  EXPECT_FLOAT_EQ(num(r.state("red pepper")["scale"][0]), 1.0f);
  EXPECT_FLOAT_EQ(num(r.state("turmeric powder")["scale"][0]), 1.0f);
  EXPECT_EQ(r.value("@MuttonPaneerMaking.lidOff"), false);
  EXPECT_EQ(r.value("@MuttonPaneerMaking.lidOff1"), false);
  // no cooking wait after the salt: the spoon is ready
  EXPECT_EQ(r.value("@MuttonPaneerMaking.useSpoon"), true);
}

// Each of the two shakes lets the salt fall and then sounds, in the same frame; the step is done
// before the shaker tips back.
TEST(MuttonPaneerMaking, EachShakeLetsTheSaltFallBeforeItsSound) {
  Outcome r = playMutton(kToStir);
  ASSERT_EQ(r.status, 0) << r.err;
  std::vector<std::string> order;  // the salting's particle and sound lines, in trace order
  for (const auto& l : r.trace) {
    if (l["type"] == "particle" && l["object"] == "salt fall") order.push_back(l["op"]);
    if (l["type"] == "sound" && l["clip"] == "shaker") order.push_back("shaker");
  }
  EXPECT_EQ(order, (std::vector<std::string>{"play", "shaker", "play", "shaker", "stop"}));
  auto falls = r.of("particle", {{"object", "salt fall"}, {"op", "play"}});
  auto shakes = r.of("sound", {{"op", "effect"}, {"clip", "shaker"}});
  ASSERT_EQ(falls.size(), 2u);
  ASSERT_EQ(shakes.size(), 2u);
  for (size_t i = 0; i < 2; ++i) EXPECT_EQ(falls[i]["frame"], shakes[i]["frame"]);
}

TEST(MuttonPaneerMaking, TheFirstOverlapOfTheSpoonSwapsTheRawContentsAtOnce) {
  // held away from the wok the raw contents stay; the first frame over it shows the dish, with
  // at most the one step that frame may count
  Outcome r = playMutton(kToStir +
                         "press spoon\nmove -2 2\nmove -2.1 2\ndump \"pot/pan oil\"\n"
                         "dump \"pot/pot mutton paneer\"\nmove 0.78 1.28\n"
                         "dump @MuttonPaneerMaking.amount\ndump \"pot/pan oil\"\n"
                         "dump \"pot/ginger\"\ndump \"pot/pot mutton paneer\"\n");
  ASSERT_EQ(r.status, 0) << r.err;
  auto oil = r.of("state", {{"object", "pan oil"}});
  auto dish = r.of("state", {{"object", "pot mutton paneer"}});
  ASSERT_EQ(oil.size(), 2u);
  ASSERT_EQ(dish.size(), 2u);
  EXPECT_FLOAT_EQ(num(oil[0]["scale"][0]), 1.0f);
  EXPECT_FLOAT_EQ(num(dish[0]["scale"][0]), 0.0f);
  EXPECT_FLOAT_EQ(num(oil[1]["scale"][0]), 0.0f);
  EXPECT_FLOAT_EQ(num(r.state("ginger")["scale"][0]), 0.0f);
  EXPECT_FLOAT_EQ(num(dish[1]["scale"][0]), 1.0f);
  EXPECT_FLOAT_EQ(num(dish[1]["scale"][2]), 0.0f);
  EXPECT_LE(num(r.value("@MuttonPaneerMaking.amount")), 0.01f);
}

struct StillCase {
  const char* name;
  std::string reach;     // after the spoon is taken: where it goes first
  std::string still;     // what must not count
  bool clamped = false;  // the spoon is held at the stirring box's corner
};

class WokStirringStandsStill : public testing::TestWithParam<StillCase> {};

TEST_P(WokStirringStandsStill, NoProgress) {
  const StillCase& c = GetParam();
  Outcome r = playMutton(kToStir + "press spoon\n" + c.reach + "dump @MuttonPaneerMaking.amount\n" +
                         c.still + "dump @MuttonPaneerMaking.amount\ndump spoon\n");
  ASSERT_EQ(r.status, 0) << r.err;
  auto amount = r.values("@MuttonPaneerMaking.amount");
  ASSERT_EQ(amount.size(), 2u);
  EXPECT_LT(num(amount[0]), 0.05f);
  EXPECT_EQ(amount[1], amount[0]);
  EXPECT_TRUE(r.logs("info").empty());
  if (c.clamped) expectAt(r.state("spoon"), 1.32f, 1.4f);
}

INSTANTIATE_TEST_SUITE_P(Spoon, WokStirringStandsStill,
                         testing::Values(StillCase{"AwayFromTheWok", "move -2 2\n",
                                                   "circle -2 2 0.4 2\n"},
                                         StillCase{"HeldStillOverTheWok",
                                                   "move 0.78 1.28\nmove 0.78 1.28\n", "hold 2\n"},
                                         StillCase{"PushedIntoTheClampCorner",
                                                   "move 0.78 1.28\nmove 3 2.6\nmove 3 2.6\n",
                                                   "circle 3 2.6 0.2 2\n", true}),
                         [](const testing::TestParamInfo<StillCase>& i) { return i.param.name; });

TEST(MuttonPaneerMaking,
     ItemZeroStaysWhileTwoAndOneTakeTurnsAndStirringEndsAtTheHundredAndFirstStep) {
  Outcome r = playMutton(kToStir +
                         "drag spoon pot 0.5\ncircle 0.78 1.28 0.3 0.9\n"
                         "dump @MuttonPaneerMaking.amount\ndump \"pot/stir 0\"\n"
                         "dump \"pot/stir 1\"\ndump \"pot/stir 2\"\ncircle 0.78 1.28 0.3 0.8\n"
                         "dump @MuttonPaneerMaking.amount\ndump \"pot/stir 0\"\n"
                         "dump \"pot/stir 1\"\ndump \"pot/stir 2\"\ncircle 0.78 1.28 0.3 4\n"
                         "dump @MuttonPaneerMaking.amount\ndump \"pot/stir 0\"\n"
                         "dump \"pot/stir 1\"\ndump \"pot/stir 2\"\ndump \"pot/final mix\"\n"
                         "dump \"pot/pot mutton paneer\"\ndump @MuttonPaneerMaking.useSwitch\n"
                         "dump @MuttonPaneerMaking.mixing\ndump indicator\nrelease\nwait 1.3\n"
                         "press spoon\ndump @MuttonPaneerMaking.selectedItem\nrelease\n"
                         "dump spoon\n");
  ASSERT_EQ(r.status, 0) << r.err;
  auto amount = r.values("@MuttonPaneerMaking.amount");
  ASSERT_EQ(amount.size(), 3u);
  ASSERT_GT(num(amount[0]), 0.2f);  // one threshold passed
  ASSERT_LT(num(amount[0]), 0.4f);
  ASSERT_GT(num(amount[1]), 0.4f);  // two
  ASSERT_LT(num(amount[1]), 0.6f);
  std::vector<std::vector<bool>> shown;  // items 0, 1, 2 at each dump
  for (int at = 0; at < 3; ++at) {
    shown.emplace_back();
    for (const char* item : {"stir 0", "stir 1", "stir 2"})
      shown.back().push_back(r.of("state", {{"object", item}}).at(at)["active"].get<bool>());
  }
  EXPECT_EQ(shown[0], (std::vector<bool>{true, false, true}));  // item 2 comes first
  EXPECT_EQ(shown[1], (std::vector<bool>{true, true, false}));
  EXPECT_EQ(shown[2], (std::vector<bool>{false, false, false}));
  EXPECT_EQ(r.state("final mix")["active"], true);
  EXPECT_EQ(r.state("pot mutton paneer")["active"], false);
  // each threshold is logged as it was before it rose
  EXPECT_EQ(r.logs("info"), (std::vector<std::string>{"0.2", "0.4", "0.6", "0.8", "1"}));
  EXPECT_EQ(num(amount[2]), gametest::stirringEnd());
  // only the switch is in play now; the stirring grip lasts until the stove goes off
  EXPECT_EQ(r.value("@MuttonPaneerMaking.useSwitch"), false);
  EXPECT_EQ(r.value("@MuttonPaneerMaking.mixing"), true);
  EXPECT_EQ(r.state("indicator")["active"], true);
  EXPECT_TRUE(r.value("@MuttonPaneerMaking.selectedItem").is_null());
  expectAt(r.state("spoon"), -3, -1);  // it went home by itself
  EXPECT_EQ(r.of("sound", {{"op", "effect"}, {"clip", "complete"}}).size(), 5u);
}

TEST(MuttonPaneerMaking, ReleasingWhileStirringKeepsTheProgress) {
  Outcome r = playMutton(kToStir +
                         "drag spoon pot 0.5\ncircle 0.78 1.28 0.3 1\nwait 0.2\n"
                         "dump @MuttonPaneerMaking.amount\ndump @MuttonPaneerMaking.mixing\n"
                         "dump spoon\npress spoon\ndump @MuttonPaneerMaking.amount\n"
                         "move 0.78 1.28\ncircle 0.78 1.28 0.3 0.5\n"
                         "dump @MuttonPaneerMaking.amount\n");
  ASSERT_EQ(r.status, 0) << r.err;
  auto amount = r.values("@MuttonPaneerMaking.amount");
  ASSERT_EQ(amount.size(), 3u);
  EXPECT_GT(num(amount[0]), 0.2f);
  EXPECT_EQ(amount[1], amount[0]);
  EXPECT_GT(num(amount[2]), num(amount[0]));
  EXPECT_EQ(r.value("@MuttonPaneerMaking.mixing"), false);
  expectAt(r.state("spoon"), -3, -1);  // back where it was taken
}

TEST(MuttonPaneerMaking, TheFullSpoonRestsAboveTheWokAndTheServingsFillTheBowl) {
  Outcome r = playMutton(kToScoop + "dump \"serving bowl\"\n" + kScoop +
                         "drag spoon -2 2 0.3\nwait 0.2\ndump spoon\npress spoon\n"
                         "dump indicator3\nmove \"serving bowl\"\nmove \"serving bowl\"\nwait 4.3\n"
                         "dump \"pot/final mix\"\ndump \"served mutton paneer\"\n" +
                         kScoop + kServe +
                         "wait 1.5\ndump \"pot/final mix\"\ndump \"served mutton paneer\"\n"
                         "dump pot\ndump stove\ndump \"serving bowl\"\nwait 1\ndump button\n");
  ASSERT_EQ(r.status, 0) << r.err;
  auto bowl = r.of("state", {{"object", "serving bowl"}});
  ASSERT_EQ(bowl.size(), 2u);
  expectAt(bowl[0], 3.5f, -1);  // it came when the stove went off
  expectAt(bowl[1], 0, -1);     // and ends in the middle
  expectAt(r.state("spoon"), 0.9f, 1.15f);
  EXPECT_EQ(r.state("indicator3")["active"], true);
  auto mix = r.of("state", {{"object", "final mix"}});
  auto served = r.of("state", {{"object", "served mutton paneer"}});
  ASSERT_EQ(mix.size(), 2u);
  ASSERT_EQ(served.size(), 2u);
  for (int axis : {0, 1}) {  // both shrink and grow uniformly
    EXPECT_FLOAT_EQ(num(mix[0]["scale"][axis]), 0.75f);
    EXPECT_FLOAT_EQ(num(served[0]["scale"][axis]), 0.5f);
    EXPECT_FLOAT_EQ(num(mix[1]["scale"][axis]), 0.5f);
    EXPECT_FLOAT_EQ(num(served[1]["scale"][axis]), 1.0f);
  }
  EXPECT_EQ(r.state("pot")["active"], false);
  EXPECT_EQ(r.state("stove")["active"], false);
  EXPECT_EQ(r.state("button")["active"], true);
  EXPECT_EQ(r.of("sound", {{"op", "effect"}, {"clip", "end"}}).size(), 1u);
  EXPECT_EQ(r.of("particle", {{"object", "serve sparkles"}, {"op", "play"}}).size(), 2u);
  EXPECT_EQ(r.of("particle", {{"object", "curry drip"}, {"op", "play"}}).size(), 2u);
}

TEST(MuttonPaneerMaking, TheScenarioFinishesTheStationAndLeadsToTheServingTable) {
  std::string script = gametest::scenarioFile("mutton_paneer.txt");
  ASSERT_FALSE(script.empty());
  Outcome r = playMutton(script);
  ASSERT_EQ(r.status, 0) << r.err;
  auto requests = r.of("load_request");
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0]["name"], "LoadingScene");
  EXPECT_EQ(requests[1]["name"], "18. DecorationScene");
  EXPECT_TRUE(r.logs("error").empty());
}

}  // namespace

namespace {

class MuttonRandomInput : public testing::TestWithParam<unsigned> {};

// Random presses and drags while the station plays its automatic steps change nothing. The
// waits for the bottle and after a lid press are automatic steps too.
TEST_P(MuttonRandomInput, AutomaticStepsIgnoreThePointerAndTheStationStillFinishes) {
  gametest::RandomInputPlan plan;
  plan.names = {"bottle", "bowl (1)", "red chili", "red chili lid", "turmeric",    "turmeric lid",
                "salt",   "switch",   "spoon",     "pot",           "serving bowl"};
  plan.fields = {"@MuttonPaneerMaking.stop",
                 "@MuttonPaneerMaking.turnOn",
                 "@MuttonPaneerMaking.useSwitch",
                 "@MuttonPaneerMaking.useOil",
                 "@MuttonPaneerMaking.pourVege",
                 "@MuttonPaneerMaking.vegePut",
                 "@MuttonPaneerMaking.lidOff",
                 "@MuttonPaneerMaking.rpPut",
                 "@MuttonPaneerMaking.lidOff1",
                 "@MuttonPaneerMaking.useShaker",
                 "@MuttonPaneerMaking.useSpoon",
                 "@MuttonPaneerMaking.mix",
                 "@MuttonPaneerMaking.occupied",
                 "@MuttonPaneerMaking.amount",
                 "@MuttonPaneerMaking.val",
                 "@MuttonPaneerMaking.val1",
                 "@MuttonPaneerMaking.counter",
                 "@MuttonPaneerMaking.selectedItem",
                 "spoon",
                 "\"pot/final mix\"",
                 "\"serving bowl\""};
  gametest::expectRandomInputIgnored(playMutton, "mutton_paneer.txt", plan, GetParam(), 10,
                                     "18. DecorationScene");
}

INSTANTIATE_TEST_SUITE_P(Seeds, MuttonRandomInput, testing::Values(1u, 2u, 3u, 4u));

}  // namespace

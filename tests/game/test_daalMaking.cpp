// The daal station: the stove switch as the only control at both ends of the cooking, the jug
// taken while it slides in, the jar's lid, the stirring meter and the two servings.
#include <gtest/gtest.h>

#include "tests/game/harness.h"
#include "tests/game/pot_stations.h"
#include "tests/game/random_input.h"
#include "tests/game/scenario_file.h"

namespace {

using gametest::kScoop;
using gametest::kServe;
using gametest::Outcome;

// The step strings build on one another, so a wait changed here shifts every test that starts from
// kToJar or kToStir. The last 1.2 s leave the jug time to slide in before it is dragged.
const std::string kToJug = "wait 1.2\ntap switch\nwait 1.2\n";
// Three pours in a fixed order, each with 5.5 s to play out before the next item is dragged. It
// ends with the jar's lid still on.
const std::string kToJar = kToJug +
                           "drag \"jug back\" pot 0.5\nwait 5.5\ndrag bowl pot 0.5\nwait 5.5\n"
                           "drag \"bowl (1)\" pot 0.5\nwait 5.5\n";
// The lid has to be off before the chili can be taken, hence the 3.2 s after the tap. The long
// wait after the salt ends where the spoon can be picked up.
const std::string kToStir = kToJar +
                            "tap \"jar lid\"\nwait 3.2\ndrag \"red chili\" pot 0.5\nwait 5.5\n"
                            "drag salt pot 0.5\nwait 12.3\n";
// The stirring box's middle: a circle here keeps the spoon moving inside the pot.
const std::string kStirAll = "drag spoon pot 0.5\ncircle 0.78 1.28 0.3 5\nwait 1.3\n";

Outcome playDaal(const std::string& script) {
  return gametest::playStation("6. DaalMakingScene", script);
}

// Reads as float so that comparisons with float literals are made in one precision. A null value
// makes nlohmann's get throw, so a field that may be null is checked with is_null() instead.
float num(const nlohmann::json& j) { return j.get<float>(); }

TEST(daalMaking, OnlyTheSwitchReactsBeforeTheStoveIsLit) {
  // The jug waits off screen at its start point: pressed there, it must not be taken.
  Outcome r = playDaal(
      "wait 1.2\npress \"jug back\"\ndump @daalMaking.selectedItem\nrelease\n"
      "tap switch\ntap switch\ndump @daalMaking.turnOn\ndump fire\n");
  // A script that failed leaves nothing worth checking, so the test stops here and prints the
  // run's error text.
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(r.value("@daalMaking.selectedItem").is_null());
  // the second tap finds the switch out of play while the stove cooks
  EXPECT_EQ(r.value("@daalMaking.turnOn"), true);
  EXPECT_EQ(r.state("fire")["active"], true);
  // Exactly one enable and one play: a second tap that restarted the fire would show up in these
  // counts even if turnOn still read true.
  EXPECT_EQ(r.of("audio", {{"object", "fire"}, {"op", "enable"}}).size(), 1u);
  EXPECT_EQ(r.of("audio", {{"object", "fire"}, {"op", "play"}}).size(), 1u);
}

// The press comes 0.4 s after the tap, well inside the 1.2 s that kToJug allows for the slide. The
// one second hold then runs past that time, so a slide still moving the jug would pull it off -1,
// 2.5.
TEST(daalMaking, TheJugCanBeTakenWhileItSlidesInAndFollowsOnlyTheFinger) {
  Outcome r = playDaal(
      "wait 1.2\ntap switch\nwait 0.4\npress \"jug back\"\ndump @daalMaking.selectedItem\n"
      "move -1 2.5\nhold 1\ndump \"jug back\"\n");
  ASSERT_EQ(r.status, 0) << r.err;
  auto jug = r.of("state", {{"object", "jug back"}});
  // Dumping selectedItem while something is held writes a state line for that object, so the first
  // entry comes from the field and the second from the dump by name.
  ASSERT_EQ(jug.size(), 2u);
  EXPECT_EQ(jug[0]["layer"], "Drag_Layer");
  EXPECT_FLOAT_EQ(num(jug[1]["position"][0]), -1.0f);
  EXPECT_FLOAT_EQ(num(jug[1]["position"][1]), 2.5f);
}

// Counted from the first tap, the second tap falls at 1.5 s and lidOff is read at about 3 s and 5
// s. The flag must be set by the first reading and still be set after the second lift.
TEST(daalMaking, TheJarWaitsForItsLidWhichCanBePressedAgainMidLift) {
  Outcome r = playDaal(kToJar +
                       "press \"red chili\"\ndump @daalMaking.selectedItem\nrelease\n"
                       "tap \"jar lid\"\nwait 1.5\ntap \"jar lid\"\nwait 1.5\n"
                       "dump @daalMaking.lidOff\nwait 2\ndump @daalMaking.lidOff\n"
                       "dump @daalMaking.vegePut\ndump \"jar lid\"\npress \"red chili\"\n"
                       "dump @daalMaking.selectedItem\n");
  ASSERT_EQ(r.status, 0) << r.err;
  auto held = r.values("@daalMaking.selectedItem");
  ASSERT_EQ(held.size(), 1u);  // the last dump names the jar, as a state line
  EXPECT_TRUE(held[0].is_null());
  // Two sounds show that both taps were answered, the second one in the middle of the first lift.
  EXPECT_EQ(r.of("sound", {{"op", "effect"}, {"clip", "lid"}}).size(), 2u);
  auto lidOff = r.values("@daalMaking.lidOff");
  ASSERT_EQ(lidOff.size(), 2u);
  EXPECT_EQ(lidOff[0], true);  // the first lift has ended
  EXPECT_EQ(lidOff[1], true);
  EXPECT_EQ(r.value("@daalMaking.vegePut"), false);
  auto lid = r.state("jar lid");
  EXPECT_FLOAT_EQ(num(lid["position"][0]), -2.5f);
  EXPECT_FLOAT_EQ(num(lid["position"][1]), -1.5f);
  EXPECT_EQ(r.state("red chili")["layer"], "Drag_Layer");
}

// Both strings are script steps run with the spoon in hand. The amount is dumped between them, so
// movement needed to get into place is kept apart from the movement under test.
struct StillCase {
  const char* name;
  std::string reach;     // after the spoon is taken: where it goes first
  std::string still;     // what must not count
  bool clamped = false;  // the spoon is held at the stirring box's corner
};

class StirringStandsStill : public testing::TestWithParam<StillCase> {};

TEST_P(StirringStandsStill, NoProgress) {
  const StillCase& c = GetParam();
  Outcome r = playDaal(kToStir + "press spoon\n" + c.reach + "dump @daalMaking.amount\n" + c.still +
                       "dump @daalMaking.amount\ndump spoon\n");
  ASSERT_EQ(r.status, 0) << r.err;
  auto amount = r.values("@daalMaking.amount");
  ASSERT_EQ(amount.size(), 2u);
  // Getting into place may itself count for a little, so the start only has to be small, not zero.
  EXPECT_LT(num(amount[0]), 0.05f);
  // Compared exactly: even one small step of progress during the still part fails the test.
  EXPECT_EQ(amount[1], amount[0]);
  EXPECT_TRUE(r.logs("info").empty());
  // The pointer circles 3, 2.6 with radius 0.2, so x stays at 2.8 or more and y at 2.4 or more.
  // Both are beyond the corner at 1.32, 1.4, so the spoon stays pinned there while the finger
  // moves.
  if (c.clamped) {
    auto spoon = r.state("spoon");
    EXPECT_FLOAT_EQ(num(spoon["position"][0]), 1.32f);
    EXPECT_FLOAT_EQ(num(spoon["position"][1]), 1.4f);
  }
}

// The case names become part of the test names, so they must be unique and hold only letters,
// digits and underscores, as gtest requires.
INSTANTIATE_TEST_SUITE_P(Spoon, StirringStandsStill,
                         testing::Values(StillCase{"AwayFromThePot", "move -2 2\n",
                                                   "circle -2 2 0.4 2\n"},
                                         StillCase{"HeldStillOverThePot",
                                                   "move 0.78 1.28\nmove 0.78 1.28\n", "hold 2\n"},
                                         StillCase{"PushedIntoTheClampCorner",
                                                   "move 0.78 1.28\nmove 3 2.6\nmove 3 2.6\n",
                                                   "circle 3 2.6 0.2 2\n", true}),
                         [](const testing::TestParamInfo<StillCase>& i) { return i.param.name; });

// The stirring is split into three circles, with both pictures dumped after each: item 0 shows
// after the first, item 1 after the second, and neither once the final mix has replaced them.
TEST(daalMaking, StirringSwapsPicturesAtEachThresholdAndEndsAtTheHundredAndFirstStep) {
  Outcome r = playDaal(kToStir +
                       "drag spoon pot 0.5\ncircle 0.78 1.28 0.3 0.9\n"
                       "dump \"pot/stir 0\"\ndump \"pot/stir 1\"\ncircle 0.78 1.28 0.3 0.8\n"
                       "dump \"pot/stir 0\"\ndump \"pot/stir 1\"\ncircle 0.78 1.28 0.3 4\n"
                       "wait 1.3\ndump @daalMaking.amount\ndump \"pot/stir 0\"\n"
                       "dump \"pot/stir 1\"\ndump \"pot/final mix\"\ndump @daalMaking.useSwitch\n"
                       "press spoon\ndump @daalMaking.selectedItem\nrelease\ndump indicator\n");
  ASSERT_EQ(r.status, 0) << r.err;
  // The dumps address the pictures by path, but the state lines carry the bare object name, so the
  // lookup leaves out "pot/".
  auto first = r.of("state", {{"object", "stir 0"}});
  auto second = r.of("state", {{"object", "stir 1"}});
  ASSERT_EQ(first.size(), 3u);
  ASSERT_EQ(second.size(), 3u);
  EXPECT_EQ(first[0]["active"], true);  // the first swap shows item 0
  EXPECT_EQ(second[0]["active"], false);
  EXPECT_EQ(first[1]["active"], false);
  EXPECT_EQ(second[1]["active"], true);
  EXPECT_EQ(first[2]["active"], false);
  EXPECT_EQ(second[2]["active"], false);
  EXPECT_EQ(r.state("final mix")["active"], true);
  EXPECT_EQ(r.logs("info"), (std::vector<std::string>{"0.4", "0.6", "0.8", "1", "1.2"}));
  // No tolerance here: stirringEnd() has to give the very same float that the station ends on.
  EXPECT_EQ(num(r.value("@daalMaking.amount")), gametest::stirringEnd());
  // only the switch is in play now: the spoon stays where it is
  EXPECT_EQ(r.value("@daalMaking.useSwitch"), false);
  EXPECT_TRUE(r.value("@daalMaking.selectedItem").is_null());
  EXPECT_EQ(r.state("indicator")["active"], true);
}

// The three amounts are read after letting go, after picking the spoon up again and after more
// stirring. The first two must be equal and the third larger.
TEST(daalMaking, ReleasingWhileStirringKeepsTheProgress) {
  Outcome r = playDaal(kToStir +
                       "drag spoon pot 0.5\ncircle 0.78 1.28 0.3 1\nwait 0.2\n"
                       "dump @daalMaking.amount\ndump @daalMaking.mixing\ndump spoon\n"
                       "press spoon\ndump @daalMaking.amount\nmove 0.78 1.28\n"
                       "circle 0.78 1.28 0.3 0.5\ndump @daalMaking.amount\n");
  ASSERT_EQ(r.status, 0) << r.err;
  auto amount = r.values("@daalMaking.amount");
  ASSERT_EQ(amount.size(), 3u);
  // A floor well above zero, since keeping the progress would prove nothing if none had been made.
  EXPECT_GT(num(amount[0]), 0.2f);
  EXPECT_EQ(amount[1], amount[0]);
  EXPECT_GT(num(amount[2]), num(amount[0]));
  EXPECT_EQ(r.value("@daalMaking.mixing"), false);
  auto spoon = r.state("spoon");
  EXPECT_FLOAT_EQ(num(spoon["position"][0]), -3.0f);  // back where it was taken
  EXPECT_FLOAT_EQ(num(spoon["position"][1]), -1.0f);
}

// The first scoop is let go away from the bowl, then the spoon is picked up and taken to the bowl
// without scooping again, so that serving shows the spoon stayed full. The second serving uses the
// ordinary steps.
TEST(daalMaking, TheFullSpoonRestsAboveThePotAndTheServingsFillTheBowl) {
  Outcome r = playDaal(kToStir + kStirAll + "tap switch\nwait 0.3\n" + kScoop +
                       "drag spoon -2 2 0.3\nwait 0.2\ndump spoon\npress spoon\ndump indicator2\n"
                       "move \"serving bowl\"\nmove \"serving bowl\"\nwait 4.3\n"
                       "dump \"pot/final mix\"\ndump \"served daal\"\n" +
                       kScoop + kServe +
                       "wait 1.5\ndump \"pot/final mix\"\ndump \"served daal\"\ndump pot\n"
                       "dump stove\n");
  ASSERT_EQ(r.status, 0) << r.err;
  auto spoon = r.state("spoon");
  // A different resting place from the stirring spoon's, which goes back to -3, -1 when released.
  EXPECT_FLOAT_EQ(num(spoon["position"][0]), 0.88f);
  EXPECT_FLOAT_EQ(num(spoon["position"][1]), 1.7f);
  EXPECT_EQ(r.state("indicator2")["active"], true);
  auto mix = r.of("state", {{"object", "final mix"}});
  auto bowl = r.of("state", {{"object", "served daal"}});
  ASSERT_EQ(mix.size(), 2u);
  ASSERT_EQ(bowl.size(), 2u);
  // Between the two servings the mix in the pot drops from 0.75 to 0.5 while the bowl rises from
  // 0.5 to 1, its full height.
  EXPECT_FLOAT_EQ(num(mix[0]["scale"][1]), 0.75f);
  EXPECT_FLOAT_EQ(num(bowl[0]["scale"][1]), 0.5f);
  EXPECT_FLOAT_EQ(num(mix[1]["scale"][1]), 0.5f);
  EXPECT_FLOAT_EQ(num(bowl[1]["scale"][1]), 1.0f);
  EXPECT_EQ(r.state("pot")["active"], false);
  EXPECT_EQ(r.state("stove")["active"], false);
  EXPECT_EQ(r.of("sound", {{"op", "effect"}, {"clip", "end"}}).size(), 1u);
}

TEST(daalMaking, TheScenarioFinishesTheStationAndLeadsToTheServingTable) {
  std::string script = gametest::scenarioFile("daal.txt");
  // Stops early with a clear failure when the scenario file gives no steps, instead of playing an
  // empty script.
  ASSERT_FALSE(script.empty());
  Outcome r = playDaal(script);
  ASSERT_EQ(r.status, 0) << r.err;
  // The order matters: the loading scene is requested first, then the station that follows.
  auto requests = r.of("load_request");
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0]["name"], "LoadingScene");
  EXPECT_EQ(requests[1]["name"], "18. DecorationScene");
}

}  // namespace

namespace {

class DaalRandomInput : public testing::TestWithParam<unsigned> {};

TEST_P(DaalRandomInput, AutomaticStepsIgnoreThePointerAndTheStationStillFinishes) {
  gametest::RandomInputPlan plan;
  plan.names = {"jug back", "bowl",   "bowl (1)", "red chili", "jar lid",
                "salt",     "switch", "spoon",    "pot",       "serving bowl"};
  // Entries are written as a dump step takes them: a component's field after @, or an object's
  // name, with its own quotes when it contains a space.
  plan.fields = {"@daalMaking.stop",
                 "@daalMaking.turnOn",
                 "@daalMaking.useSwitch",
                 "@daalMaking.waterPoured",
                 "@daalMaking.lentilsPoured",
                 "@daalMaking.vegePut",
                 "@daalMaking.lidOff",
                 "@daalMaking.useShaker",
                 "@daalMaking.useSpoon",
                 "@daalMaking.mix",
                 "@daalMaking.occupied",
                 "@daalMaking.amount",
                 "@daalMaking.val",
                 "@daalMaking.val1",
                 "@daalMaking.counter",
                 "@daalMaking.selectedItem",
                 "spoon",
                 "\"pot/final mix\"",
                 "\"serving bowl\""};
  gametest::expectRandomInputIgnored(playDaal, "daal.txt", plan, GetParam(), 10,
                                     "18. DecorationScene");
}

// The parameter is the seed. With no name generator gtest numbers the cases from zero, so seed 1
// runs as case 0 and seed 4 as case 3, which helps when rerunning a single failure.
INSTANTIATE_TEST_SUITE_P(Seeds, DaalRandomInput, testing::Values(1u, 2u, 3u, 4u));

}  // namespace

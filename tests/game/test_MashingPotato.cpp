// The mashing station: the vegetable bowl taken while it slides in, the jar's lid pressed again,
// the masher's clamp and its three counted strokes, and the three spoonfuls.
#include <gtest/gtest.h>

#include "tests/game/harness.h"
#include "tests/game/pot_stations.h"
#include "tests/game/random_input.h"
#include "tests/game/scenario_file.h"

namespace {

using gametest::Outcome;

// The scripts below build on one another, so changing a wait here shifts every later step in the
// longer ones. A drag followed by a wait lets the item go, while a drag followed by a move keeps
// it held.
const std::string kPotatoes =
    "wait 2.7\ndrag \"potato 1\" \"mixing bowl\" 0.5\nwait 0.1\n"
    "drag \"potato 2\" \"mixing bowl\" 0.5\nwait 0.1\ndrag \"potato 3\" \"mixing bowl\" 0.5\n";
// The 1.2 s wait lets the vegetable bowl finish sliding in before it is taken; the first test
// shortens it to 0.1 s to catch the bowl on its way.
const std::string kToLid =
    kPotatoes + "wait 1.2\ndrag \"bowl (1)\" \"mixing bowl\" 0.5\nwait 5.5\n";
// The jar can't be taken until its lid is off, so 3.2 s pass between the tap and the drag. The
// later waits cover the pouring and the salting, after which the masher can be used.
const std::string kToMasher = kToLid +
                              "tap \"jar lid\"\nwait 3.2\ndrag \"red chili\" \"mixing bowl\" 0.5\n"
                              "wait 5.5\ndrag salt \"mixing bowl\" 0.5\nwait 6.6\n";
// Into the bowl from above: mashing mode starts with the masher high, at the top of its range.
const std::string kIntoBowl = "drag masher 0 1 0.5\n";
// A stroke has to end at 0.35, the top of the masher's range, or the next one isn't counted:
// coming back up to only 0.3 leaves the progress as it was.
const std::string kStroke = "move 0 0\nmove 0 -0.45\nmove 0 0.35\n";
// The strokes need no new press because the masher is still held from the drag. Three of them
// bring the progress to 1.05, past 1, and the final wait leaves time for the spoon to come into
// play.
const std::string kToSpoon = kToMasher + kIntoBowl + kStroke + kStroke + kStroke + "wait 2.2\n";
// One spoonful is this script followed by kServe. The waits let the spoon's own movement end
// before it is dragged again.
const std::string kScoop = "drag spoon \"mixing bowl\" 0.5\nwait 3.2\n";
const std::string kServe = "drag spoon \"serving bowl\" 0.5\nwait 3.7\n";

// Also handed to the random input check as a function, so it has to keep taking just a script and
// returning the Outcome.
Outcome playMash(const std::string& script) {
  return gametest::playStation("12. MashPotatoScene", script);
}

// Expected values are floats, so the JSON number is narrowed before comparing. A null or
// non-numeric value throws here, which fails the test instead of passing as 0.
float num(const nlohmann::json& j) { return j.get<float>(); }

TEST(MashingPotato, TheVegetablesTakenWhileTheySlideInPourWithoutUnlockingMidPour) {
  // The bowl is dropped before its slide has ended; the slide's end must not open the station.
  Outcome r =
      playMash(kPotatoes +
               "wait 0.1\ndrag \"bowl (1)\" \"mixing bowl\" 0.3\nwait 1\n"
               "dump @MashingPotato.stop\ntap \"jar lid\"\ntap \"bowl (1)\"\nwait 4.5\n"
               "dump \"jar lid\"\ndump @MashingPotato.stop\ndump \"mixing bowl/coriander\"\n"
               "dump @MashingPotato.vegeBowl\n");
  // A failed run ends the test here with its error text, before anything is read from an
  // incomplete trace.
  ASSERT_EQ(r.status, 0) << r.err;
  auto stop = r.values("@MashingPotato.stop");
  ASSERT_EQ(stop.size(), 2u);
  // Dumped about 1 s after the drop, while the bowl pours: the station is still locked. The second
  // dump, after another 4.5 s, finds it open.
  EXPECT_EQ(stop[0], true);
  EXPECT_EQ(stop[1], false);
  // The lid was tapped during the pour, so neither a sound nor a lift may follow; it keeps its
  // waiting animation.
  EXPECT_TRUE(r.of("sound", {{"op", "effect"}, {"clip", "lid"}}).empty());
  EXPECT_EQ(r.state("jar lid")["animation"], "JellyEffect2");
  EXPECT_FLOAT_EQ(num(r.state("coriander")["scale"][0]), 1.0f);
  EXPECT_TRUE(r.value("@MashingPotato.vegeBowl").is_null());
}

// Here the bowl has arrived before it is pressed. Let go at (-2, 2), away from the mixing bowl, it
// returns to x = -3 and no longer wobbles.
TEST(MashingPotato, TheVegetableBowlLosesItsAnimationOnARelease) {
  Outcome r = playMash(kPotatoes +
                       "wait 1.2\npress \"bowl (1)\"\nmove -2 2\nrelease\n"
                       "dump \"bowl (1)\"\n");
  ASSERT_EQ(r.status, 0) << r.err;
  auto bowl = r.state("bowl (1)");
  EXPECT_TRUE(bowl["animation"].is_null());
  EXPECT_FLOAT_EQ(num(bowl["position"][0]), -3.0f);
}

// Counted from the first tap, the second comes at about 2.5 s and useJar is read at about 3.1 s,
// when the first lift is over. The second lift would be over by about 5.6 s, and useJar is read
// again at about 6.6 s, so a repeated end would show up.
TEST(MashingPotato, TheLidPressedAgainMidLiftEndsItsLiftOnlyOnce) {
  // The second lift ends while the jar pours: it must not put the poured jar back into play.
  Outcome r = playMash(kToLid +
                       "press \"red chili\"\ndump @MashingPotato.selectedItem\nrelease\n"
                       "tap \"jar lid\"\nwait 2.5\ntap \"jar lid\"\nwait 0.6\n"
                       "dump @MashingPotato.useJar\ndrag \"red chili\" \"mixing bowl\" 0.5\n"
                       "wait 3\ndump @MashingPotato.useJar\ndump @MashingPotato.useLid\n"
                       "dump \"jar lid\"\nwait 2.5\ndump @MashingPotato.useShaker\n");
  ASSERT_EQ(r.status, 0) << r.err;
  // The jar was pressed before its lid had been touched, so nothing may be picked up.
  EXPECT_TRUE(r.values("@MashingPotato.selectedItem")[0].is_null());
  // Both taps sound, which proves the second one did restart the lift and was not simply ignored.
  EXPECT_EQ(r.of("sound", {{"op", "effect"}, {"clip", "lid"}}).size(), 2u);
  auto useJar = r.values("@MashingPotato.useJar");
  ASSERT_EQ(useJar.size(), 2u);
  EXPECT_EQ(useJar[0], true);   // the first lift has ended
  EXPECT_EQ(useJar[1], false);  // the second one's end changed nothing
  EXPECT_EQ(r.value("@MashingPotato.useLid"), true);
  auto lid = r.state("jar lid");
  EXPECT_FLOAT_EQ(num(lid["position"][0]), -2.5f);
  EXPECT_FLOAT_EQ(num(lid["position"][1]), -1.5f);
  EXPECT_EQ(r.value("@MashingPotato.useShaker"), true);
}

struct MasherCase {
  // Doubles as the test's name in the generated suite, so it must be unique and hold only letters,
  // digits and underscores.
  const char* name;
  std::string moves;      // after the masher is in the bowl at the top of its range
  float val;              // mashing progress afterwards
  std::vector<float> at;  // where the masher is then (empty: not checked)
};

// GoogleTest finds this through the namespace of MasherCase and prints the case's name on a
// failure, in place of the struct's raw bytes.
void PrintTo(const MasherCase& c, std::ostream* os) { *os << c.name; }

class Masher : public testing::TestWithParam<MasherCase> {};

// The moves run while the masher is still held from kIntoBowl, so its position is read in the
// finger and not after a release.
TEST_P(Masher, StrokesAndClamp) {
  const MasherCase& c = GetParam();
  Outcome r = playMash(kToMasher + kIntoBowl + c.moves +
                       "dump @MashingPotato.val\ndump @MashingPotato.mash\ndump masher\n");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_FLOAT_EQ(num(r.value("@MashingPotato.val")), c.val);
  if (c.at.empty()) return;
  auto masher = r.state("masher");
  EXPECT_FLOAT_EQ(num(masher["position"][0]), c.at[0]);
  EXPECT_FLOAT_EQ(num(masher["position"][1]), c.at[1]);
}

// Together the cases pin the range to x from -0.4 to 0.3 and y from -0.45 to 0.35. Progress rises
// by 0.35 on a push down and then not again until the masher has been back at the top, so down, up
// to 0.3 and down stays at 0.35, while down, up to 0.35 and down gives 0.7. Being clamped to the
// bottom counts like moving there.
INSTANTIATE_TEST_SUITE_P(
    InTheBowl, Masher,
    testing::Values(
        MasherCase{"EnteringFromAboveCountsNothing", "", 0, {0, 0.35f}},
        MasherCase{"ClampedToTheTopRight", "move 3 2.6\n", 0, {0.3f, 0.35f}},
        MasherCase{"ClampedToTheBottomLeft", "move -3 -2.6\n", 0.35f, {-0.4f, -0.45f}},
        MasherCase{"OneStroke", "move 0 -0.45\n", 0.35f, {0, -0.45f}},
        MasherCase{"PushingOnCountsOnce", "move 0 -0.45\nmove 0.2 -0.3\nmove 0 -0.45\n", 0.35f, {}},
        MasherCase{"LiftedNotHighEnough", "move 0 -0.45\nmove 0 0.3\nmove 0 -0.45\n", 0.35f, {}},
        MasherCase{"LiftedToTheTop", "move 0 -0.45\nmove 0 0.35\nmove 0 -0.45\n", 0.7f, {}}),
    [](const testing::TestParamInfo<MasherCase>& i) { return i.param.name; });

// The masher stops at -0.2, well above the lower limit of -0.45, so a stroke doesn't need the full
// depth. The script uses hold because a wait would let the masher go.
TEST(MashingPotato, AHeldStillMasherCountsAStrokeTheFrameAfterItEntersTheBowl) {
  // One move puts the head into the bowl and the boundary at once: that frame only starts
  // mashing; the next, with the finger still, counts the stroke.
  Outcome r = playMash(kToMasher +
                       "press masher\nmove 0 -0.2\ndump @MashingPotato.mash\n"
                       "dump @MashingPotato.val\nhold 0.1\ndump @MashingPotato.val\n");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.value("@MashingPotato.mash"), true);
  auto val = r.values("@MashingPotato.val");
  ASSERT_EQ(val.size(), 2u);
  EXPECT_FLOAT_EQ(num(val[0]), 0.0f);
  EXPECT_FLOAT_EQ(num(val[1]), 0.35f);
}

// The masher is released at the bottom without having been lifted to the top. The progress
// survives the trip home, and the first stroke after it is taken again counts, taking 0.35 to 0.7.
TEST(MashingPotato, ALetGoMasherGoesHomeAndResumesItsCount) {
  Outcome r = playMash(kToMasher + kIntoBowl +
                       "move 0 -0.45\nrelease\ndump masher\ndump @MashingPotato.mash\n"
                       "dump @MashingPotato.val\ndump @MashingPotato.once\n" +
                       kIntoBowl + kStroke + "dump @MashingPotato.val\n");
  ASSERT_EQ(r.status, 0) << r.err;
  auto masher = r.state("masher");
  EXPECT_FLOAT_EQ(num(masher["position"][0]), -3.0f);
  EXPECT_FLOAT_EQ(num(masher["position"][1]), -1.0f);
  EXPECT_EQ(masher["animation"], "JellyEffect1");
  EXPECT_EQ(r.value("@MashingPotato.mash"), false);
  EXPECT_EQ(r.value("@MashingPotato.once"), true);
  auto val = r.values("@MashingPotato.val");
  ASSERT_EQ(val.size(), 2u);
  EXPECT_FLOAT_EQ(num(val[0]), 0.35f);
  EXPECT_FLOAT_EQ(num(val[1]), 0.7f);
}

// The mash is dumped once before serving and once after each spoonful, the served mash only after
// each spoonful. That is why mash[i + 1] goes with served[i] below.
TEST(MashingPotato, ThreeStrokesMashEverythingThenThreeSpoonfulsEmptyTheBowl) {
  Outcome r =
      playMash(kToSpoon +
               "dump \"mixing bowl/mash\"\ndump \"mixing bowl/onion\"\n"
               "dump \"bowl potato 2\"\ndump @MashingPotato.val\n" +
               kScoop + kServe + "dump \"mixing bowl/mash\"\ndump \"served mash\"\n" + kScoop +
               kServe + "dump \"mixing bowl/mash\"\ndump \"served mash\"\n" + kScoop + kServe +
               "wait 2.2\ndump \"mixing bowl/mash\"\n"
               "dump \"served mash\"\ndump \"serving bowl\"\n"
               "dump \"mixing bowl\"\ndump button\n");
  ASSERT_EQ(r.status, 0) << r.err;
  auto mash = r.of("state", {{"object", "mash"}});
  auto served = r.of("state", {{"object", "served mash"}});
  ASSERT_EQ(mash.size(), 4u);
  ASSERT_EQ(served.size(), 3u);
  // Added up step by step so that the rounding follows a value raised by one stroke at a time.
  float strokes = 0.35f + 0.35f + 0.35f;
  EXPECT_FLOAT_EQ(num(mash[0]["scale"][1]), strokes);
  EXPECT_FLOAT_EQ(num(r.state("onion")["scale"][1]), 0.0f);
  EXPECT_FLOAT_EQ(num(r.state("bowl potato 2")["scale"][1]), 0.0f);
  // The progress that reached 1.05 is back at zero once mashing is finished.
  EXPECT_FLOAT_EQ(num(r.value("@MashingPotato.val")), 0.0f);
  // Serving counts down from 1, not from the 1.05 the mash had grown to: 0.65, 0.3, then -0.05.
  // The served portion grows by the same step: 0.35, 0.7, 1.05.
  float left = 1, filled = 0;
  for (size_t i = 0; i < 3; ++i) {
    left -= 0.35f;
    filled += 0.35f;
    EXPECT_FLOAT_EQ(num(mash[i + 1]["scale"][1]), left) << i;
    EXPECT_FLOAT_EQ(num(served[i]["scale"][0]), filled) << i;
  }
  auto bowl = r.state("serving bowl");
  EXPECT_FLOAT_EQ(num(bowl["position"][0]), 0.0f);
  EXPECT_FLOAT_EQ(num(bowl["position"][1]), -1.0f);
  EXPECT_EQ(r.state("mixing bowl")["active"], false);
  EXPECT_EQ(r.state("button")["active"], true);
  EXPECT_EQ(r.of("sound", {{"op", "effect"}, {"clip", "masher"}}).size(), 3u);
  // The closing sound belongs to the last spoonful alone; the first two must not trigger it.
  EXPECT_EQ(r.of("sound", {{"op", "effect"}, {"clip", "end"}}).size(), 1u);
}

// Released at (-2, 2), over neither bowl, the full spoon goes to (0.8, 0.2) instead of home, and
// it can be picked up there. Pressing it again shows indicator2, not indicator.
TEST(MashingPotato, TheLoadedSpoonLetGoRestsAboveTheBowlAndServesFromThere) {
  Outcome r = playMash(kToSpoon + kScoop +
                       "drag spoon -2 2 0.3\nwait 0.2\ndump spoon\npress spoon\ndump indicator2\n"
                       "dump indicator\nmove \"serving bowl\"\nmove \"serving bowl\"\nwait 3.7\n"
                       "dump spoon\ndump @MashingPotato.occupied\n");
  ASSERT_EQ(r.status, 0) << r.err;
  auto spoon = r.of("state", {{"object", "spoon"}});
  ASSERT_EQ(spoon.size(), 2u);
  EXPECT_FLOAT_EQ(num(spoon[0]["position"][0]), 0.8f);
  EXPECT_FLOAT_EQ(num(spoon[0]["position"][1]), 0.2f);
  EXPECT_EQ(r.state("indicator2")["active"], true);
  EXPECT_EQ(r.state("indicator")["active"], false);
  // served, it goes home to where it was taken empty
  EXPECT_FLOAT_EQ(num(spoon[1]["position"][0]), -3.0f);
  EXPECT_FLOAT_EQ(num(spoon[1]["position"][1]), -1.0f);
  EXPECT_EQ(r.value("@MashingPotato.occupied"), false);
}

// An empty script would mean the scenario could not be loaded, so that is checked before playing.
// Exactly two load requests are allowed, the loading scene first and the kneading scene second.
TEST(MashingPotato, TheScenarioFinishesTheStationAndLeadsToTheKneading) {
  std::string script = gametest::scenarioFile("potato_mashing.txt");
  ASSERT_FALSE(script.empty());
  Outcome r = playMash(script);
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(r.logs("error").empty());
  auto requests = r.of("load_request");
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0]["name"], "LoadingScene");
  EXPECT_EQ(requests[1]["name"], "13. DoughMakingScene");
}

class MashRandomInput : public testing::TestWithParam<unsigned> {};

// The masher's way home is recognised by the exact text "move 0 -0.45", so rewording that step in
// the scenario would stop it from counting as automatic.
TEST_P(MashRandomInput, AutomaticStepsIgnoreThePointerAndTheStationStillFinishes) {
  gametest::RandomInputPlan plan;
  plan.names = {"potato 1", "bowl (1)", "jar lid",     "red chili",   "salt",
                "masher",   "spoon",    "mixing bowl", "serving bowl"};
  // Entries are written as a dump command takes them, so object names with spaces carry their own
  // quotes, unlike those in plan.names.
  plan.fields = {"@MashingPotato.stop",
                 "@MashingPotato.putPotato",
                 "@MashingPotato.useLid",
                 "@MashingPotato.useJar",
                 "@MashingPotato.useShaker",
                 "@MashingPotato.useMasher",
                 "@MashingPotato.useSpoon",
                 "@MashingPotato.occupied",
                 "@MashingPotato.val",
                 "@MashingPotato.val2",
                 "@MashingPotato.amount",
                 "@MashingPotato.selectedItem",
                 "spoon",
                 "\"mixing bowl/mash\"",
                 "\"serving bowl\""};
  // the masher's way home is automatic as well (the lid reacts to every press while it lifts)
  plan.automaticAfter = [](const std::string& previous) { return previous == "move 0 -0.45"; };
  // The last argument is the scene the station must still lead to, the same one the scenario test
  // expects.
  gametest::expectRandomInputIgnored(playMash, "potato_mashing.txt", plan, GetParam(), 10,
                                     "13. DoughMakingScene");
}

// A fixed set of seeds, each run as a test of its own, so a failure shows which seed caused it.
INSTANTIATE_TEST_SUITE_P(Seeds, MashRandomInput, testing::Values(1u, 2u, 3u));

}  // namespace

// The potato boiling station: the switch as the only control at both ends of the cooking, the
// jug taken while it slides in, the pot revealing its potatoes in its own order, the boiling's
// length, and the tongs' lift, carry and return.
#include <gtest/gtest.h>

#include "tests/game/harness.h"
#include "tests/game/pot_stations.h"
#include "tests/game/random_input.h"
#include "tests/game/scenario_file.h"

namespace {

using gametest::Outcome;

// Plays the boiling station from scripted pointer input and compares dumped states and recorded
// events with what the phase calls for. The step strings form a chain in which each one extends
// the one before it to a later phase, and a test appends its own presses and dumps to the phase it
// needs. playBoiling runs the finished script in one go and returns an Outcome, whose status is
// asserted to be 0 before its records are read. Waits are in seconds while events carry frame
// numbers, at 60 frames a second. A changed wait in the chain moves the moment at which every test
// built on it looks.
const std::string kToJug = "wait 1.6\ntap switch\nwait 2.1\n";
// These strings are built from one another during static initialisation, which runs from top to
// bottom within a source file, so a step must stay below the one it extends. The 5.5 s outlast the
// pour and the arrival of the potatoes: a press is still refused 4.5 s after the jug's drag and
// accepted 0.8 s later.
const std::string kToPotatoes = kToJug + "drag \"jug back\" pot 0.5\nwait 5.5\n";
// Ends on the third drop with no wait after it, so the waits that tests append count from the
// moment the pot is full.
const std::string kToBoil = kToPotatoes +
                            "drag \"potato 1\" pot 0.5\nwait 0.1\ndrag \"potato 2\" pot 0.5\n"
                            "wait 0.1\ndrag \"potato 3\" pot 0.5\n";
// The 7.7 s outlast the 7.5 s of boiling, which leaves the potatoes boiled but the stove still on:
// the second tap of the switch comes in the next step.
const std::string kToStoveOff = kToBoil + "wait 7.7\n";
const std::string kToTongs = kToStoveOff + "tap switch\nwait 1.2\n";
// The tongs' tip sits at (-0.6, -0.62) from their middle: these put it on each boiled potato
// and on the serving plate.
const std::string kTipOnPotato1 = "0.48 1.37", kTipOnPotato3 = "1.34 1.36";
// With the tip's offset, tongs at (3.95, -0.33) touch the plate at (3.35, -0.95).
const std::string kTipOnPlate = "3.95 -0.33";

Outcome playBoiling(const std::string& script) {
  return gametest::playStation("11. PotatoBoilingScene", script);
}

// Positions are compared as floats, so the JSON number is narrowed first and EXPECT_FLOAT_EQ can
// allow for float rounding. A null or a string makes get throw, which fails the test.
float num(const nlohmann::json& j) { return j.get<float>(); }

// The press is pasted into the script as it stands, so an object name with a space in it must
// bring its own quotes.
struct LockedCase {
  const char* name;
  std::string reach;  // the station's steps up to the phase
  std::string press;  // what is pressed there
};

// GoogleTest finds this through argument-dependent lookup, so it must stay in the namespace of
// LockedCase. Without it a failing case would be printed as the raw bytes of the struct.
void PrintTo(const LockedCase& c, std::ostream* os) { *os << c.name; }

class OnlyTheSwitchReacts : public testing::TestWithParam<LockedCase> {};

TEST_P(OnlyTheSwitchReacts, APressElsewhereTakesNothing) {
  const LockedCase& c = GetParam();
  // The selection is dumped between press and release, because after the release an empty
  // selection could not tell a refused press from an item already let go. The switch's flag is
  // read afterwards, to show that the press did not count as using the switch.
  Outcome r = playBoiling(c.reach + "press " + c.press +
                          "\ndump @PotatoBoiling.selectedItem\nrelease\n"
                          "dump @PotatoBoiling.useSwitch\n");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(r.value("@PotatoBoiling.selectedItem").is_null());
  EXPECT_EQ(r.value("@PotatoBoiling.useSwitch"), false);
}

// Two cases lie before the first tap and two after the boiling but before the second tap, the two
// moments when only the switch may answer. The names become part of the test names, so they must
// be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    StoveOffOrBoiled, OnlyTheSwitchReacts,
    testing::Values(LockedCase{"JugBeforeTheStoveIsOn", "wait 1.6\n", "\"jug back\""},
                    LockedCase{"PotatoBeforeTheStoveIsOn", "wait 1.6\n", "\"potato 1\""},
                    LockedCase{"TongsAfterBoiling", kToStoveOff, "thong"},
                    LockedCase{"BoiledPotatoAfterBoiling", kToStoveOff, "\"boiled potato 1\""}),
    [](const testing::TestParamInfo<LockedCase>& i) { return i.param.name; });

TEST(PotatoBoiling, TheSwitchReactsAtMostTwice) {
  // kToTongs already holds both working taps, so with these two the script taps four times.
  Outcome r = playBoiling(kToTongs +
                          "tap switch\nwait 0.2\ntap switch\ndump @PotatoBoiling.turnOn\n"
                          "dump fire\ndump @PotatoBoiling.switchButton\n");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.of("sound", {{"op", "effect"}, {"clip", "switchClick"}}).size(), 2u);
  EXPECT_EQ(r.value("@PotatoBoiling.turnOn"), false);
  EXPECT_EQ(r.state("fire")["active"], false);
  EXPECT_TRUE(r.value("@PotatoBoiling.switchButton").is_null());
  // Two extra taps that did work would light the fire and put it out again, leaving turnOn false
  // and the fire inactive just as expected above. Counting one enable and one disable rules that
  // out.
  EXPECT_EQ(r.of("audio", {{"object", "fire"}, {"op", "enable"}}).size(), 1u);
  EXPECT_EQ(r.of("audio", {{"object", "fire"}, {"op", "disable"}}).size(), 1u);
}

TEST(PotatoBoiling, TheJugTakenWhileItSlidesInGoesBackWhereItWasTaken) {
  // The press comes 1.5 s after the tap, where kToJug allows 2.1 s for the slide to finish.
  // Holding for 1 s outlasts the rest of the slide, so a slide still running would have pulled the
  // jug away from the finger by the second dump. The three dumps show the jug when taken, while
  // held and after its return.
  Outcome r = playBoiling(
      "wait 1.6\ntap switch\nwait 1.5\npress \"jug back\"\ndump \"jug back\"\nmove -2 2.5\n"
      "hold 1\ndump \"jug back\"\nrelease\nwait 0.2\ndump \"jug back\"\n"
      "dump @PotatoBoiling.useJug\n");
  ASSERT_EQ(r.status, 0) << r.err;
  auto jug = r.of("state", {{"object", "jug back"}});
  ASSERT_EQ(jug.size(), 3u);
  // Where the jug is caught depends on the timing of the slide, so the spot is read from the run
  // and only bounded by the two ends of the slide.
  const float takenX = num(jug[0]["position"][0]);
  EXPECT_GT(takenX, -8.0f);  // on its way in
  EXPECT_LT(takenX, -3.35f);
  EXPECT_EQ(jug[0]["layer"], "Drag_Layer");
  // the slide lets go of it: only the finger moves it
  EXPECT_FLOAT_EQ(num(jug[1]["position"][0]), -2.0f);
  EXPECT_FLOAT_EQ(num(jug[1]["position"][1]), 2.5f);
  // The jug returns to the x where it was caught and not to -3.35, where the slide would have
  // ended.
  EXPECT_FLOAT_EQ(num(jug[2]["position"][0]), takenX);
  EXPECT_FLOAT_EQ(num(jug[2]["position"][1]), -1.0f);
  EXPECT_EQ(jug[2]["layer"], "Default_Layer");
  EXPECT_EQ(jug[2]["animation"], "JellyEffect1");
  // A failed drag does not use the jug up: it can still be taken and poured.
  EXPECT_EQ(r.value("@PotatoBoiling.useJug"), true);
}

TEST(PotatoBoiling, PressesWaitForThePlateOfPotatoesAfterThePour) {
  // Three presses probe the wait after the jug's drag: one 2 s into it, one about 2.5 s later and
  // one 0.8 s after that. The first two must be refused, and only the third may take a potato.
  Outcome r = playBoiling(kToJug +
                          "drag \"jug back\" pot 0.5\nwait 2\npress \"jug back\"\n"
                          "dump @PotatoBoiling.selectedItem\nrelease\nwait 2.5\n"
                          "press \"potato 1\"\ndump @PotatoBoiling.selectedItem\nrelease\n"
                          "wait 0.8\ndump \"pot/water\"\ndump @PotatoBoiling.jug\n"
                          "press \"potato 1\"\ndump @PotatoBoiling.selectedItem\n");
  ASSERT_EQ(r.status, 0) << r.err;
  auto held = r.values("@PotatoBoiling.selectedItem");
  ASSERT_EQ(held.size(), 2u);  // the third dump names the potato, as a state line
  EXPECT_TRUE(held[0].is_null());
  EXPECT_TRUE(held[1].is_null());
  EXPECT_TRUE(r.value("@PotatoBoiling.jug").is_null());
  EXPECT_FLOAT_EQ(num(r.state("water")["scale"][0]), 1.0f);
  // The third press is not released before the script ends, and the drag layer shows that it
  // really took the potato.
  EXPECT_EQ(r.state("potato 1")["layer"], "Drag_Layer");
}

TEST(PotatoBoiling, ThePotShowsItsPotatoesInItsOwnOrderWhicheverGoesIn) {
  Outcome r = playBoiling(kToPotatoes +
                          "drag \"potato 3\" pot 0.5\nwait 0.1\ndrag \"potato 1\" pot 0.5\n"
                          "wait 0.1\ndump \"pot potato 1\"\ndump \"pot potato 2\"\n"
                          "dump \"pot potato 3\"\ndump \"potato 1\"\ndump \"potato 3\"\n"
                          "dump \"potato 2\"\n");
  ASSERT_EQ(r.status, 0) << r.err;
  // Potatoes 3 and 1 went in, yet pots 1 and 2 show: the pot counts the drops and ignores which
  // potato was dropped. The dragged potatoes themselves are the ones that disappear.
  EXPECT_EQ(r.state("pot potato 1")["active"], true);
  EXPECT_EQ(r.state("pot potato 2")["active"], true);
  EXPECT_EQ(r.state("pot potato 3")["active"], false);
  EXPECT_EQ(r.state("potato 1")["active"], false);
  EXPECT_EQ(r.state("potato 3")["active"], false);
  // the one left waits with its attention animation back
  EXPECT_EQ(r.state("potato 2")["animation"], "JellyEffect2");
  // Two of three potatoes are in, so the boiling, which begins with its looped sound, must not
  // have started.
  EXPECT_TRUE(r.of("sound", {{"op", "loop"}}).empty());
}

TEST(PotatoBoiling, ThePotatoesBoilForSevenAndAHalfSecondsThenTheBoiledOnesShow) {
  // Both looks come after the boiling, 0.4 s apart, so that a potato still shivering would show
  // two different positions.
  Outcome r = playBoiling(kToBoil +
                          "wait 8.1\ndump \"boiled potato 2\"\ndump \"pot potato 2\"\n"
                          "wait 0.4\ndump \"boiled potato 2\"\ndump indicator\n"
                          "dump @PotatoBoiling.useSwitch\n");
  ASSERT_EQ(r.status, 0) << r.err;
  auto loops = r.of("sound", {{"op", "loop"}, {"clip", "boilingLoop"}});
  auto stops = r.of("sound", {{"op", "stop"}});
  ASSERT_EQ(loops.size(), 1u);
  ASSERT_FALSE(stops.empty());
  // 450 frames at 60 a second are 7.5 s. The last stop is taken because the run may hold other
  // stop events, while the loop must have started exactly once.
  EXPECT_EQ(stops.back()["frame"].get<long long>() - loops[0]["frame"].get<long long>(), 450);
  EXPECT_EQ(r.of("particle", {{"object", "steam"}, {"op", "play"}}).size(), 1u);
  EXPECT_EQ(r.of("particle", {{"object", "steam"}, {"op", "stop"}}).size(), 1u);
  auto boiled = r.of("state", {{"object", "boiled potato 2"}});
  ASSERT_EQ(boiled.size(), 2u);
  EXPECT_FLOAT_EQ(num(boiled[0]["alpha"]), 1.0f);
  // The raw potato has faded out completely while the boiled one stands at full alpha, so the
  // change from one to the other is over by the first look.
  EXPECT_FLOAT_EQ(num(r.state("pot potato 2")["alpha"]), 0.0f);
  // the shiver is paused: the potato holds still
  EXPECT_EQ(boiled[0]["position"], boiled[1]["position"]);
  EXPECT_EQ(r.state("indicator")["active"], true);
  // The flag is false again after the boiling, which lets the switch be tapped a second time.
  EXPECT_EQ(r.value("@PotatoBoiling.useSwitch"), false);
}

TEST(PotatoBoiling, EmptyTongsOverTwoPotatoesLiftTheEarlierAndThenIgnoreTheOthers) {
  // The tip between the first two boiled potatoes touches both.
  Outcome r = playBoiling(kToTongs + "press thong\nmove 0.7 1.4\nmove " + kTipOnPotato3 +
                          "\nmove 1.3 1.4\ndump @PotatoBoiling.index\n"
                          "dump @PotatoBoiling.potatoPicked\ndump \"boiled potato 1\"\n"
                          "dump \"boiled potato 3\"\ndump indicator2\ndump indicator1\n");
  ASSERT_EQ(r.status, 0) << r.err;
  // Tongs at (0.7, 1.4) put the tip at (0.1, 0.78), between its spots for potato 1 at x -0.12 and
  // potato 2 at x 0.32. Index 0 is the first potato, and it stays 0 although the tongs then pass
  // over potato 3.
  EXPECT_EQ(r.value("@PotatoBoiling.index"), 0);
  EXPECT_EQ(r.value("@PotatoBoiling.potatoPicked"), true);
  auto lifted = r.state("boiled potato 1");
  // The lifted potato hangs from the tongs, so its local position is a fixed offset from their
  // middle, wherever they move.
  EXPECT_FLOAT_EQ(num(lifted["local_position"][0]), -0.7f);
  EXPECT_FLOAT_EQ(num(lifted["local_position"][1]), -0.7f);
  EXPECT_EQ(lifted["layer"], "Drag_Layer");
  EXPECT_EQ(lifted["order"], 3);
  EXPECT_EQ(r.state("boiled potato 3")["layer"], "Default_Layer");
  // The second indicator replaces the first while the tongs are loaded.
  EXPECT_EQ(r.state("indicator2")["active"], true);
  EXPECT_EQ(r.state("indicator1")["active"], false);
}

TEST(PotatoBoiling, TongsLetGoWhileCarryingKeepTheirPotato) {
  // The tongs are let go with a potato in them, looked at after 0.2 s and then pressed again. The
  // plate is reached by a move without a release, so the delivery has to come from the contact
  // alone.
  Outcome r = playBoiling(kToTongs + "drag thong " + kTipOnPotato1 +
                          " 0.5\nwait 0.2\ndump thong\ndump \"boiled potato 1\"\n"
                          "dump @PotatoBoiling.potatoPicked\npress thong\ndump indicator2\n"
                          "dump indicator1\nmove " +
                          kTipOnPlate +
                          "\nwait 0.2\ndump \"cooked potato 1\"\n"
                          "dump \"boiled potato 1\"\ndump @PotatoBoiling.stop\n");
  ASSERT_EQ(r.status, 0) << r.err;
  auto tongs = r.state("thong");
  EXPECT_FLOAT_EQ(num(tongs["position"][0]), -3.35f);
  EXPECT_FLOAT_EQ(num(tongs["position"][1]), -1.0f);
  auto carried = r.of("state", {{"object", "boiled potato 1"}});
  ASSERT_EQ(carried.size(), 2u);
  // The tongs are back at (-3.35, -1) and the potato hangs at (-0.7, -0.7) from them: -3.35 - 0.7
  // = -4.05 and -1 - 0.7 = -1.7. The tolerance covers the rounding of that sum.
  EXPECT_NEAR(num(carried[0]["position"][0]), -4.05f, 1e-5);
  EXPECT_NEAR(num(carried[0]["position"][1]), -1.7f, 1e-5);
  EXPECT_EQ(r.values("@PotatoBoiling.potatoPicked")[0], true);
  EXPECT_EQ(r.state("indicator2")["active"], true);
  EXPECT_EQ(r.state("indicator1")["active"], false);
  // carried onto the plate: delivered
  EXPECT_EQ(r.state("cooked potato 1")["active"], true);
  EXPECT_EQ(carried[1]["active"], false);
  EXPECT_EQ(r.value("@PotatoBoiling.stop"), false);
  EXPECT_EQ(r.of("particle", {{"object", "potato sparkles"}, {"op", "play"}}).size(), 1u);
}

TEST(PotatoBoiling, TheNextButtonShowsOneSecondAfterThePlateReachesTheMiddle) {
  // One round for each potato, in the order 1, 2, 3: the tongs go to the potato and on to the
  // plate with no second press, then 0.2 s pass before the next round.
  std::string deliver;
  for (const std::string& tip : {kTipOnPotato1, std::string("0.92 1.43"), kTipOnPotato3})
    deliver += "drag thong " + tip + " 0.5\nmove " + kTipOnPlate + "\nwait 0.2\n";
  // The dumps bracket both moments. The plate arrives between 0.75 s and 0.85 s after the last
  // round, and the button appears between 1.70 s and 1.80 s. Its delay therefore lies between 0.85
  // s and 1.05 s, which fits one second.
  Outcome r = playBoiling(kToTongs + deliver +
                          "wait 0.75\ndump \"serving plate\"\nwait 0.1\ndump \"serving plate\"\n"
                          "wait 0.85\ndump button\nwait 0.1\ndump button\ndump pot\ndump stove\n"
                          "dump thong\ndump @PotatoBoiling.thong\n");
  ASSERT_EQ(r.status, 0) << r.err;
  auto plate = r.of("state", {{"object", "serving plate"}});
  ASSERT_EQ(plate.size(), 2u);
  EXPECT_NE(num(plate[0]["position"][1]), -1.3f);
  EXPECT_FLOAT_EQ(num(plate[1]["position"][0]), 0.0f);
  EXPECT_FLOAT_EQ(num(plate[1]["position"][1]), -1.3f);
  auto button = r.of("state", {{"object", "button"}});
  ASSERT_EQ(button.size(), 2u);
  EXPECT_EQ(button[0]["active"], false);
  EXPECT_EQ(button[1]["active"], true);
  auto ends = r.of("sound", {{"op", "effect"}, {"clip", "end"}});
  ASSERT_EQ(ends.size(), 1u);
  // The end sound must fall between the two looks at the plate, which ties it to the arrival. It
  // may share a frame with the second look, hence the LE.
  EXPECT_GT(ends[0]["frame"].get<long long>(), plate[0]["frame"].get<long long>());
  EXPECT_LE(ends[0]["frame"].get<long long>(), plate[1]["frame"].get<long long>());
  EXPECT_EQ(r.state("pot")["active"], false);
  EXPECT_EQ(r.state("stove")["active"], false);
  EXPECT_EQ(r.state("thong")["active"], false);
  EXPECT_TRUE(r.value("@PotatoBoiling.thong").is_null());
}

TEST(PotatoBoiling, TheScenarioFinishesTheStationAndLeadsToTheMashing) {
  std::string script = gametest::scenarioFile("potato_boiling.txt");
  // An empty script would play nothing, so a scenario file that cannot be read stops the test here
  // with a clear cause.
  ASSERT_FALSE(script.empty());
  Outcome r = playBoiling(script);
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(r.logs("error").empty());
  auto requests = r.of("load_request");
  // The way to the next station passes through the loading scene, so finishing makes two requests,
  // and their order matters.
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0]["name"], "LoadingScene");
  EXPECT_EQ(requests[1]["name"], "12. MashPotatoScene");
  EXPECT_EQ(r.of("sound", {{"op", "effect"}, {"clip", "end"}}).size(), 1u);
}

class BoilingRandomInput : public testing::TestWithParam<unsigned> {};

TEST_P(BoilingRandomInput, ThePourAndTheBoilingIgnoreThePointer) {
  // Names lists objects on the station and fields lists the state to watch, both controller fields
  // and whole objects. Entries of fields are written as a dump line takes them, with quotes around
  // a name that has a space, while names are bare.
  gametest::RandomInputPlan plan;
  plan.names = {"jug back", "potato 1", "potato 2",      "potato 3",       "switch",
                "thong",    "pot",      "serving plate", "boiled potato 1"};
  plan.fields = {"@PotatoBoiling.stop",
                 "@PotatoBoiling.turnOn",
                 "@PotatoBoiling.useSwitch",
                 "@PotatoBoiling.useJug",
                 "@PotatoBoiling.useThong",
                 "@PotatoBoiling.potatoPicked",
                 "@PotatoBoiling.index",
                 "@PotatoBoiling.selectedItem",
                 "\"jug back\"",
                 "plate",
                 "\"pot/pot potato 1\"",
                 "\"pot/boiled potato 1\""};
  gametest::expectRandomInputIgnored(playBoiling, "potato_boiling.txt", plan, GetParam(), 3,
                                     "12. MashPotatoScene");
}

// The parameter is the seed of the random input, so a failing case can be run again by its number.
INSTANTIATE_TEST_SUITE_P(Seeds, BoilingRandomInput, testing::Values(1u, 2u, 3u));

}  // namespace

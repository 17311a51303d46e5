// The rice station: its locks while things move, the spoon's two resting places, the servings'
// scales and the route the next button takes by the dish.
#include <gtest/gtest.h>

#include "tests/game/harness.h"
#include "tests/game/pot_stations.h"
#include "tests/game/random_input.h"
#include "tests/game/scenario_file.h"

namespace {

using gametest::kScoop;
using gametest::kServe;
using gametest::Outcome;

// The station's steps up to each phase, from its start.
const std::string kToLid =
    "wait 2.2\ndrag \"jug back\" pot 0.5\nwait 5.5\ndrag bowl pot 0.5\nwait 5.5\n"
    "drag salt pot 0.5\nwait 6.3\n";
// Ends right at the switch, with no wait for the cooking, so that a test can act while the rice
// cooks. kToSpoon adds that wait and opens the lid.
const std::string kCook = "tap lid\nwait 0.3\ntap switch\n";
const std::string kToSpoon = kToLid + kCook + "wait 6.4\ntap \"closed lid\"\nwait 0.3\n";

// The choice is the dish's number. It matters where the route after the station is tested, so the
// other tests leave it at dish 0.
Outcome playRice(const std::string& script, int choice = 0) {
  return gametest::playStation("5. RiceBoilingScene", script, choice);
}

// Turns a position into a vector so that all three coordinates are compared at once, and exactly,
// with no tolerance.
std::vector<float> vec(const nlohmann::json& j) {
  return {j[0].get<float>(), j[1].get<float>(), j[2].get<float>()};
}

TEST(riceBoiling, TheJugCannotBeTakenWhileItSlidesIn) {
  // The first press comes at 1.5 seconds, during the slide; the second at about 2.2 seconds, the
  // same wait kToLid uses before it drags the jug.
  Outcome r = playRice(
      "wait 1.5\npress \"jug back\"\ndump @riceBoiling.selectedItem\nrelease\nwait 0.7\n"
      "press \"jug back\"\ndump @riceBoiling.selectedItem\n");
  ASSERT_EQ(r.status, 0) << r.err;
  auto held = r.values("@riceBoiling.selectedItem");
  ASSERT_EQ(held.size(), 1u);  // the second dump names the jug, as a state line
  EXPECT_TRUE(held[0].is_null());
  // A missing state line reads as null, so that is ruled out before the layer is checked. The drag
  // layer shows that the second press really took the jug.
  auto jug = r.state("jug back");
  ASSERT_FALSE(jug.is_null());
  EXPECT_EQ(jug["layer"], "Drag_Layer");
}

TEST(riceBoiling, TheSwitchDoesNothingBeforeTheLidIsOn) {
  // The same switch is tapped twice, first with the lid off and then as the last step of kCook,
  // with a lamp dump after each tap.
  Outcome r =
      playRice(kToLid + "tap switch\nwait 0.2\ndump \"lamp on\"\ndump @riceBoiling.closeLid\n" +
               kCook + "wait 0.2\ndump \"lamp on\"\n");
  ASSERT_EQ(r.status, 0) << r.err;
  auto lamps = r.of("state", {{"object", "lamp on"}});
  ASSERT_EQ(lamps.size(), 2u);
  EXPECT_EQ(lamps[0]["active"], false);
  EXPECT_EQ(r.value("@riceBoiling.closeLid"), true);  // the lid is still the one candidate
  EXPECT_EQ(lamps[1]["active"], true);
  auto loops = r.of("sound", {{"op", "loop"}, {"clip", "machineLoop"}});
  ASSERT_EQ(loops.size(), 1u);
  // One loop in the whole run, and it starts later than the first lamp dump, so the early tap did
  // not start the machine.
  EXPECT_GT(loops[0]["frame"].get<long long>(), lamps[0]["frame"].get<long long>());
}

TEST(riceBoiling, TheClosedLidWaitsForTheServingBowl) {
  // Presses during cooking and during the bowl's slide open nothing.
  Outcome r = playRice(kToLid + kCook +
                       "wait 2\ntap \"closed lid\"\ntap spoon\nwait 3.2\ntap \"closed lid\"\n"
                       "dump @riceBoiling.useSpoon\ndump \"closed lid\"\nwait 1\n"
                       "tap \"closed lid\"\ndump @riceBoiling.useSpoon\ndump lid\n");
  ASSERT_EQ(r.status, 0) << r.err;
  auto useSpoon = r.values("@riceBoiling.useSpoon");
  ASSERT_EQ(useSpoon.size(), 2u);
  EXPECT_EQ(useSpoon[0], false);
  EXPECT_EQ(r.state("closed lid")["active"], true);
  EXPECT_EQ(useSpoon[1], true);
  EXPECT_EQ(r.state("lid")["active"], true);
}

TEST(riceBoiling, TheFullSpoonRestsAboveThePotAndKeepsItsHomeForTheServing) {
  // The full spoon is let go at (-2, 2), away from the bowl, and dumped after it settles. It is
  // then picked up again from that resting place and taken to the serving bowl, and the last dump
  // waits for the serving to end.
  Outcome r = playRice(kToSpoon + kScoop +
                       "drag spoon -2 2 0.3\nwait 0.2\ndump spoon\npress spoon\ndump indicator2\n"
                       "move \"serving bowl\"\nmove \"serving bowl\"\nwait 4.3\ndump spoon\n");
  ASSERT_EQ(r.status, 0) << r.err;
  auto spoon = r.of("state", {{"object", "spoon"}});
  ASSERT_EQ(spoon.size(), 2u);
  // Neither the point of release nor the spoon's first place: a full spoon goes to a spot of its
  // own.
  EXPECT_EQ(vec(spoon[0]["position"]), (std::vector<float>{0.9f, 0.79f, 0}));
  EXPECT_EQ(r.state("indicator2")["active"], true);
  // served, it goes back to where it was picked up empty: where it slid in
  EXPECT_EQ(vec(spoon[1]["position"]), (std::vector<float>{-3, -1, 0}));
}

TEST(riceBoiling, EachServingMovesHalfAScoop) {
  Outcome r = playRice(kToSpoon + kScoop + kServe + "dump \"cooked rice\"\ndump \"served rice\"\n" +
                       kScoop + kServe +
                       "wait 1.5\ndump \"cooked rice\"\ndump \"served rice\"\n"
                       "dump @riceBoiling.spoon\ndump pot\n");
  ASSERT_EQ(r.status, 0) << r.err;
  // Here pot and bowl are the rice inside them, one line after each serving; the pot itself is
  // checked at the end.
  auto pot = r.of("state", {{"object", "cooked rice"}});
  auto bowl = r.of("state", {{"object", "served rice"}});
  ASSERT_EQ(pot.size(), 2u);
  ASSERT_EQ(bowl.size(), 2u);
  // Across the second serving the pot's rice goes from 1 to 0.5 and the bowl's from 0.5 to 1, so
  // what leaves one arrives in the other.
  EXPECT_FLOAT_EQ(pot[0]["scale"][0].get<float>(), 1.0f);
  EXPECT_FLOAT_EQ(bowl[0]["scale"][0].get<float>(), 0.5f);
  EXPECT_FLOAT_EQ(pot[1]["scale"][0].get<float>(), 0.5f);
  EXPECT_FLOAT_EQ(bowl[1]["scale"][0].get<float>(), 1.0f);
  // After the second serving the station is over: the spoon is given up, the pot is hidden and the
  // closing sound has played once.
  EXPECT_TRUE(r.value("@riceBoiling.spoon").is_null());
  EXPECT_EQ(r.state("pot")["active"], false);
  EXPECT_EQ(r.of("sound", {{"op", "effect"}, {"clip", "end"}}).size(), 1u);
}

// Each dish's rice script (the autoplay's) finishes the station and takes the dish's route.
struct ScenarioCase {
  const char* script;
  int choice;
  const char* next;
};

class RiceScenario : public testing::TestWithParam<ScenarioCase> {};

TEST_P(RiceScenario, FinishesTheStationAndLeadsToTheDishsNextStation) {
  const ScenarioCase& c = GetParam();
  std::string script = gametest::scenarioFile(c.script);
  // An empty script would play nothing, so the test stops here instead of failing later on the
  // missing requests.
  ASSERT_FALSE(script.empty());
  Outcome r = playRice(script, c.choice);
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(r.logs("error").empty());
  auto scenes = r.scenes();
  ASSERT_GE(scenes.size(), 2u);
  EXPECT_EQ(scenes[1], "LoadingScene");
  auto requests = r.of("load_request");
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[1]["name"], c.next);
}

INSTANTIATE_TEST_SUITE_P(Dishes, RiceScenario,
                         testing::Values(ScenarioCase{"rice_dish0.txt", 0, "6. DaalMakingScene"},
                                         ScenarioCase{"rice_dish1.txt", 1, "7. IdlaMakingScene"}));

struct RouteCase {
  int choice;
  const char* next;  // null: the next button loads nothing
};

class RiceRoute : public testing::TestWithParam<RouteCase> {};

TEST_P(RiceRoute, TheNextButtonFollowsTheDishOneSecondAfterTheClick) {
  const RouteCase& c = GetParam();
  // The station is played to its end by hand so that any dish number can be tried, even one with
  // no scenario file. The final wait covers the one-second delay and the loading scene, so that
  // the second request is seen too.
  Outcome r = playRice(
      kToSpoon + kScoop + kServe + kScoop + kServe + "wait 2\ndump button\ntap button\nwait 4.8\n",
      c.choice);
  ASSERT_EQ(r.status, 0) << r.err;
  auto button = r.state("button");
  // The button shows for every dish in the table, including those it leads nowhere for.
  ASSERT_EQ(button["active"], true);
  auto requests = r.of("load_request");
  if (!c.next) {
    // Not even the loading scene is asked for, so the player stays at the station.
    EXPECT_TRUE(requests.empty());
    return;
  }
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0]["name"], "LoadingScene");
  EXPECT_EQ(requests[1]["name"], c.next);
  // the click lands with the tap's release, two frames after the dump
  long long click = button["frame"].get<long long>() + 2;
  // One second is 60 frames, give or take one. With the button dumped in frame 1000, the click
  // counts as frame 1002 and the request may come in frames 1061 to 1063.
  EXPECT_NEAR(requests[0]["frame"].get<long long>() - click, 60, 1);
  EXPECT_TRUE(r.of("particle", {{"object", "button"}}).empty());  // no particles on this path
}

// Dishes 2 and 7 have no route from here, and their null pointer selects the branch that expects
// no request.
INSTANTIATE_TEST_SUITE_P(Dishes, RiceRoute,
                         testing::Values(RouteCase{0, "6. DaalMakingScene"},
                                         RouteCase{1, "7. IdlaMakingScene"}, RouteCase{2, nullptr},
                                         RouteCase{7, nullptr}));

}  // namespace

namespace {

class RiceRandomInput : public testing::TestWithParam<unsigned> {};

TEST_P(RiceRandomInput, AutomaticStepsIgnoreThePointerAndTheStationStillFinishes) {
  gametest::RandomInputPlan plan;
  plan.names = {"jug back", "bowl",  "salt", "lid",         "closed lid",
                "switch",   "spoon", "pot",  "serving bowl"};
  // Besides the locks, the list holds the serving counters and the objects whose state shows
  // progress, such as the rice in the pot.
  plan.fields = {"@riceBoiling.stop",     "@riceBoiling.waterPoured",  "@riceBoiling.useSalt",
                 "@riceBoiling.closeLid", "@riceBoiling.riceCooked",   "@riceBoiling.useSpoon",
                 "@riceBoiling.occupied", "@riceBoiling.val",          "@riceBoiling.val1",
                 "@riceBoiling.counter",  "@riceBoiling.selectedItem", "spoon",
                 "\"pot/cooked rice\"",   "\"serving bowl\""};
  // the cooking after the switch is automatic as well
  plan.automaticAfter = [](const std::string& previous) { return previous == "tap switch"; };
  // playRice takes a second argument, and a default is lost when a function is passed by name, so
  // the lambda supplies dish 0. That has to match both the dish 0 script and the scene expected at
  // the end.
  gametest::expectRandomInputIgnored([](const std::string& s) { return playRice(s); },
                                     "rice_dish0.txt", plan, GetParam(), 8, "6. DaalMakingScene");
}

INSTANTIATE_TEST_SUITE_P(Seeds, RiceRandomInput, testing::Values(1u, 2u, 3u, 4u));

}  // namespace

// The idli station: its lists against the scene, the spoon's scoops and its two resting places,
// the cavities taken in list order, the locks while the idlis steam, the clipper's pick and
// carry, and the route on to the vada batter.
#include <gtest/gtest.h>

#include <fstream>

#include "tests/game/harness.h"
#include "tests/game/pot_stations.h"
#include "tests/game/random_input.h"
#include "tests/game/scenario_file.h"

namespace {

using gametest::json;
using gametest::Outcome;

// Where the full spoon's bowl end rides over each cavity, in list order, and where the
// clipper's tips close over each idli (the front row first).
const char* const kPours[] = {"0.375 0.03",  "1.175 0.03",  "1.975 0.03",
                              "0.315 -0.37", "1.175 -0.37", "2.035 -0.37"};
// One scoop takes 0.25 off the bowl's batter. The wait gives the scoop time to end before the pour
// that has to follow, so the two strings are used as a pair.
const std::string kScoop = "drag spoon -2.6 -0.55 0.5\nwait 3.3\n";
// Takes an index from 0 to 5 into kPours, with no bounds check. It needs a full spoon, so kScoop
// comes before it in the script.
std::string pour(int i) { return std::string("drag spoon ") + kPours[i] + " 0.5\nwait 3.8\n"; }
std::string fillAll() {
  // The opening wait outlasts the arrival of spoon and bowl: a press at 1.5 still finds nothing to
  // take, while one about 0.6 later takes the spoon.
  std::string s = "wait 2.2\n";
  for (int i = 0; i < 6; ++i) s += kScoop + pour(i);
  return s;
}
// The long wait covers both the 5 s of steaming and the plate's arrival after it. A tap on the
// closed lid at about 5.5 s is still ignored, so a shorter wait would leave the clipper unusable.
const std::string kSteamAndOpen = "tap lid\nwait 6.3\ntap \"closed lid\"\nwait 0.3\n";
const char* const kTakes[] = {"0.06 0.23", "0.92 0.23", "1.78 0.23",
                              "0.12 0.63", "0.92 0.63", "1.72 0.63"};
// Picks idli i and carries it to the plate. This needs the lid already opened by kSteamAndOpen.
// The clipper goes home as soon as an idli is served, so calls can follow one another directly.
std::string serve(int i) {
  return std::string("drag clipper ") + kTakes[i] + " 0.5\nmove 3.9 -0.94\nwait 0.2\n";
}

// The played tests share this one entry, so the scene name and the last argument are the same for
// them all. They check the Outcome's status first, because later lookups mean little after a
// failed run.
Outcome playIdli(const std::string& script) {
  return gametest::playStation("7. IdlaMakingScene", script, 1);
}

void expectAt(const json& state, float x, float y) {
  // A fatal assertion leaves only this helper. It keeps a null state from being indexed below, but
  // the calling test carries on.
  ASSERT_FALSE(state.is_null());
  EXPECT_NEAR(state["position"][0].get<float>(), x, 1e-4) << state["object"];
  EXPECT_NEAR(state["position"][1].get<float>(), y, 1e-4) << state["object"];
}

// Reads the built scene data without playing it, so the lists can be checked apart from any
// behaviour. The fields are returned as a copy, which outlives the parsed scene.
json idliFields() {
  std::ifstream in(gametest::buildAssets() + "/scenes/idli_making.json");
  const json scene = json::parse(in);
  // Objects without controllers are read as having an empty list, so they are passed over instead
  // of raising an error. The first IdliMaking found wins.
  for (const json& o : scene["objects"])
    for (const json& c : o.value("controllers", json::array()))
      if (c["class"] == "IdliMaking") return c["fields"];
  // A null value stands for "no such controller"; the caller's is_object check turns it into a
  // test failure.
  return json();
}

TEST(IdliMakingScene, EveryIdliHasItsCavityBatterAndPlaceOnThePlate) {
  const json f = idliFields();
  ASSERT_TRUE(f.is_object());
  const size_t n = f["idliArea"].size();
  EXPECT_EQ(n, 6u);  // six scoops take the bowl's batter from 1.5 to 0
  // The lists are used side by side by index: cavity i, its batter, its idli and its place on the
  // plate. A list of another length would leave some index without a partner.
  for (const char* list : {"idliRice", "idliRice2", "idliMould", "idliPlate"})
    EXPECT_EQ(f[list].size(), n) << list;
  // Compares the entries and their order, not just the lengths.
  EXPECT_EQ(f["idliRice"], f["idliRice2"]);
  // the code knows the spoon and the clipper by these names
  EXPECT_EQ(f["spoon"], "spoon");
  EXPECT_EQ(f["clipper"], "clipper");
}

TEST(IdliMaking, NothingCanBeTakenBeforeTheSpoonAndBowlHaveArrived) {
  Outcome r = playIdli(
      "wait 1.5\npress spoon\ndump @IdliMaking.selectedItem\nrelease\nwait 0.6\n"
      "press spoon\ndump @IdliMaking.selectedItem\n");
  ASSERT_EQ(r.status, 0) << r.err;
  auto held = r.values("@IdliMaking.selectedItem");
  ASSERT_EQ(held.size(), 1u);  // the second dump names the spoon, as a state line
  EXPECT_TRUE(held[0].is_null());
  // The second dump of selectedItem was written as the spoon's own state line, so looking up the
  // spoon finds it. The layer shows that this later press did take it up.
  EXPECT_EQ(r.state("spoon")["layer"], "Drag_Layer");
}

TEST(IdliMaking, SixScoopsEmptyTheBowlAndTheLastPourPutsSpoonAndBowlAway) {
  std::string script = "wait 2.2\n";
  // The bowl is dumped between scoop and pour, so the six readings show the level after each
  // scoop: 1.5 - 0.25 = 1.25 first, then down to 0 at the sixth.
  for (int i = 0; i < 6; ++i) script += kScoop + "dump \"bowl batter\"\n" + pour(i);
  script +=
      "dump spoon\ndump \"batter bowl\"\ndump indicator2\ndump @IdliMaking.closeLid\n"
      "dump @IdliMaking.useSpoon\n";
  for (int i = 0; i < 6; ++i) script += "dump \"batter " + std::to_string(i) + "\"\n";
  Outcome r = playIdli(script);
  ASSERT_EQ(r.status, 0) << r.err;
  auto levels = r.of("state", {{"object", "bowl batter"}});
  ASSERT_EQ(levels.size(), 6u);
  const float want[] = {1.25f, 1, 0.75f, 0.5f, 0.25f, 0};
  for (int i = 0; i < 6; ++i) EXPECT_FLOAT_EQ(levels[i]["scale"][0].get<float>(), want[i]) << i;
  EXPECT_EQ(r.state("spoon")["active"], false);
  EXPECT_EQ(r.state("batter bowl")["active"], false);
  EXPECT_EQ(r.state("indicator2")["active"], true);
  EXPECT_EQ(r.value("@IdliMaking.closeLid"), true);
  // This flag stays true after the spoon has been put away, so it can't be read as a sign that the
  // spoon is still on the screen.
  EXPECT_EQ(r.value("@IdliMaking.useSpoon"), true);
  for (int i = 0; i < 6; ++i)
    EXPECT_FLOAT_EQ(r.state("batter " + std::to_string(i))["scale"][0].get<float>(), 1) << i;
  // Six sounds for six scoops and six pours: one for a pair, not one for each half.
  EXPECT_EQ(r.of("sound", {{"op", "effect"}, {"clip", "batter"}}).size(), 6u);
}

TEST(IdliMaking, TheFullSpoonRestsAsideAndStillGoesHomeWhereItWasTakenEmpty) {
  Outcome r = playIdli("wait 2.2\n" + kScoop +
                       "drag spoon -2 2 0.3\nwait 0.2\ndump spoon\npress spoon\ndump indicator1\n"
                       "dump indicator\nmove 0.375 0.03\nwait 3.8\ndump spoon\n"
                       "dump \"batter 0\"\n");
  ASSERT_EQ(r.status, 0) << r.err;
  auto spoon = r.of("state", {{"object", "spoon"}});
  ASSERT_EQ(spoon.size(), 2u);
  expectAt(spoon[0], -4.11f, 0.3f);  // not above the bowl, where the scoop left it
  // Taking up the full spoon again lights indicator1, the hint for pouring, and not indicator,
  // which stays off.
  EXPECT_EQ(r.state("indicator1")["active"], true);
  EXPECT_EQ(r.state("indicator")["active"], false);
  expectAt(spoon[1], 3.15f, -1.13f);  // where it slid in and was first taken
  EXPECT_FLOAT_EQ(r.state("batter 0")["scale"][0].get<float>(), 1);
}

// The point is midway between the two pour positions: (0.375 + 0.315) / 2 = 0.345 and (0.03 -
// 0.37) / 2 = -0.17. Neither cavity is nearer, so only list order can decide.
TEST(IdliMaking, ASpoonOverTwoCavitiesFillsTheFirstOfTheListAndAFullOneNoLongerCounts) {
  // the bowl end sits across cavity 0 (first in the list) and cavity 3 below it
  const std::string across = "press spoon\nmove 0.345 -0.17\nwait 3.8\n";
  Outcome r = playIdli("wait 2.2\n" + kScoop + across + "dump \"batter 0\"\ndump \"batter 3\"\n" +
                       kScoop + across + "dump \"batter 3\"\ndump \"batter 1\"\n");
  ASSERT_EQ(r.status, 0) << r.err;
  auto first = r.of("state", {{"object", "batter 0"}});
  auto below = r.of("state", {{"object", "batter 3"}});
  ASSERT_EQ(below.size(), 2u);
  EXPECT_FLOAT_EQ(first[0]["scale"][0].get<float>(), 1);
  EXPECT_FLOAT_EQ(below[0]["scale"][0].get<float>(), 0);
  EXPECT_FLOAT_EQ(below[1]["scale"][0].get<float>(), 1);
  // The second pour skips the full cavity 0 and goes to cavity 3, which the spoon touches, not to
  // cavity 1, which is merely next in the list.
  EXPECT_FLOAT_EQ(r.state("batter 1")["scale"][0].get<float>(), 0);
}

TEST(IdliMaking, TheClosedLidAnswersOnlyOnceThePlateHasArrived) {
  Outcome r =
      playIdli(fillAll() +
               "tap lid\nwait 2\ntap \"closed lid\"\ntap clipper\nwait 3.5\n"
               "tap \"closed lid\"\ndump @IdliMaking.riceCooked\ndump @IdliMaking.useClipper\n"
               "dump \"closed lid\"\ndump \"idli 0\"\ndump \"batter 0\"\ndump indicator2\n"
               "wait 0.8\ndump indicator2\ntap \"closed lid\"\ndump @IdliMaking.useClipper\n"
               "dump lid\ndump \"closed lid\"\n");
  ASSERT_EQ(r.status, 0) << r.err;
  auto useClipper = r.values("@IdliMaking.useClipper");
  ASSERT_EQ(useClipper.size(), 2u);
  EXPECT_EQ(useClipper[0], false);
  // Dumped about 5.5 s after the lid went on, when idli 0 already shows. The flag therefore does
  // not follow the end of the steaming itself.
  EXPECT_EQ(r.value("@IdliMaking.riceCooked"), false);
  auto closed = r.of("state", {{"object", "closed lid"}});
  ASSERT_EQ(closed.size(), 2u);
  EXPECT_EQ(closed[0]["active"], true);
  // steaming is over at 5 s: the idlis are out of their batter
  EXPECT_EQ(r.state("idli 0")["active"], true);
  EXPECT_EQ(r.state("batter 0")["active"], false);
  auto hint = r.of("state", {{"object", "indicator2"}});
  ASSERT_EQ(hint.size(), 2u);
  EXPECT_EQ(hint[0]["active"], false);  // the plate is still on its way
  EXPECT_EQ(hint[1]["active"], true);
  expectAt(hint[1], 0.45f, -1.74f);
  EXPECT_EQ(useClipper[1], true);
  EXPECT_EQ(r.state("lid")["active"], true);
  EXPECT_EQ(closed[1]["active"], false);
  auto steam = r.of("particle", {{"object", "steam"}});
  ASSERT_EQ(steam.size(), 2u);
  EXPECT_EQ(steam[0]["op"], "play");
  EXPECT_EQ(steam[1]["op"], "stop");
  // 300 frames at 60 a second make the 5 s of steaming.
  EXPECT_EQ(steam[1]["frame"].get<long long>() - steam[0]["frame"].get<long long>(), 300);
}

TEST(IdliMaking, TheClipperTakesTheFirstIdliOfTheListAndKeepsItWhenLetGo) {
  // the tips close across idli 0 and idli 3, which lies in front of it
  Outcome r = playIdli(fillAll() + kSteamAndOpen +
                       "press clipper\nmove 0.09 0.43\ndump @IdliMaking.temp\ndump indicator3\n"
                       "move -2 1.5\nmove -2 1.5\nwait 0.1\ndump clipper\ndump \"idli 0\"\n"
                       "dump @IdliMaking.idliPicked\npress clipper\ndump indicator3\n"
                       "dump indicator1\nmove 3.9 -0.94\nwait 0.1\ndump \"idli 0\"\n"
                       "dump \"served 0\"\ndump @IdliMaking.idliPicked\ndump clipper\n");
  ASSERT_EQ(r.status, 0) << r.err;
  auto idli = r.of("state", {{"object", "idli 0"}});
  ASSERT_EQ(idli.size(), 3u);  // the first is the dump of `temp`
  auto hints = r.of("state", {{"object", "indicator3"}});
  ASSERT_EQ(hints.size(), 2u);
  EXPECT_EQ(hints[0]["active"], true);
  auto clipper = r.of("state", {{"object", "clipper"}});
  ASSERT_EQ(clipper.size(), 2u);
  expectAt(clipper[0], -3.35f, -1.15f);
  // The idli hangs at a fixed offset from the clipper, so with the clipper at rest it is expected
  // at (-4.11, -1.85).
  expectAt(idli[1], -3.35f - 0.76f, -1.15f - 0.7f);  // still on the clipper
  EXPECT_EQ(idli[1]["active"], true);
  EXPECT_EQ(r.values("@IdliMaking.idliPicked")[0], true);
  // Taking the clipper again while it holds an idli brings back the serving hint, not indicator1,
  // the one for a pick.
  EXPECT_EQ(hints[1]["active"], true);
  EXPECT_EQ(r.state("indicator1")["active"], false);
  EXPECT_EQ(idli[2]["active"], false);
  EXPECT_EQ(r.state("served 0")["active"], true);
  EXPECT_EQ(r.values("@IdliMaking.idliPicked")[1], false);
  expectAt(clipper[1], -3.35f, -1.15f);         // home at once
  EXPECT_EQ(clipper[1]["animation"], nullptr);  // it stays still until picked and let go
}

TEST(IdliMaking, TheLastIdliServedEndsTheStationWithThePlateInTheMiddle) {
  std::string script = fillAll() + kSteamAndOpen;
  for (int i = 0; i < 6; ++i) script += serve(i);
  // Two waits, because stop is set soon after the last idli while the plate needs longer to reach
  // the middle.
  script += "wait 0.5\ndump @IdliMaking.stop\nwait 1.6\ndump plate\ndump steamer\ndump button\n";
  for (int i = 0; i < 6; ++i) script += "dump \"served " + std::to_string(i) + "\"\n";
  Outcome r = playIdli(script);
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.value("@IdliMaking.stop"), true);
  expectAt(r.state("plate"), 0, -1.6f);
  EXPECT_EQ(r.state("steamer")["active"], false);
  EXPECT_EQ(r.state("button")["active"], true);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(r.state("served " + std::to_string(i))["active"], true);
  EXPECT_EQ(r.of("sound", {{"op", "effect"}, {"clip", "end"}}).size(), 1u);
}

TEST(IdliMaking, TheScenarioFinishesTheStationAndLeadsToTheBlending) {
  std::string script = gametest::scenarioFile("idli_steaming.txt");
  ASSERT_FALSE(script.empty());
  Outcome r = playIdli(script);
  ASSERT_EQ(r.status, 0) << r.err;
  // A run can end with status 0 and still have logged errors, so both are checked.
  EXPECT_TRUE(r.logs("error").empty());
  auto requests = r.of("load_request");
  // The route has two requests, in this order: the loading screen, then the station it leads to.
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0]["name"], "LoadingScene");
  EXPECT_EQ(requests[1]["name"], "8. VadaBlendingScene");
  EXPECT_EQ(r.of("particle", {{"object", "button"}, {"op", "play"}}).size(), 1u);
}

class IdliRandomInput : public testing::TestWithParam<unsigned> {};

TEST_P(IdliRandomInput, AutomaticStepsIgnoreThePointerAndTheStationStillFinishes) {
  gametest::RandomInputPlan plan;
  plan.names = {"spoon", "batter bowl", "steamer", "lid", "closed lid", "clipper", "plate"};
  // Names with a space carry their own quotes here, as in a dump command, unlike the plain names
  // above.
  plan.fields = {"@IdliMaking.stop",         "@IdliMaking.occupied",
                 "@IdliMaking.useSpoon",     "@IdliMaking.closeLid",
                 "@IdliMaking.riceCooked",   "@IdliMaking.useClipper",
                 "@IdliMaking.idliPicked",   "@IdliMaking.val",
                 "@IdliMaking.selectedItem", "spoon",
                 "\"bowl batter\"",          "clipper"};
  // the steaming after the lid goes on is automatic as well
  plan.automaticAfter = [](const std::string& previous) { return previous == "tap lid"; };
  gametest::expectRandomInputIgnored([](const std::string& s) { return playIdli(s); },
                                     "idli_steaming.txt", plan, GetParam(), 14,
                                     "8. VadaBlendingScene");
}

// Each seed becomes a test of its own, so a failure names the seed to run again.
INSTANTIATE_TEST_SUITE_P(Seeds, IdliRandomInput, testing::Values(1u, 2u, 3u));

}  // namespace

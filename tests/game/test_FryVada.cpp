// The vada frying station: the switch as the only control at both ends of the frying, the
// bottle taken while it slides in, the pan's pictures shown in list order whichever vada is
// dropped, the fried vadas showing through when frying ends, the spatula's hints and the vada
// it keeps, and the list sizes the scene must agree on.
#include <gtest/gtest.h>

#include "tests/game/harness.h"
#include "tests/game/random_input.h"
#include "tests/game/scenario_file.h"
#include "tests/game/vada_stations.h"

namespace {

using gametest::expectAt;
using gametest::Outcome;

const std::string kToBottle = "wait 1.7\ntap switch\nwait 2.2\n";
const std::string kToVadas = kToBottle + "drag bottle pan 0.5\nwait 7.6\n";
const std::string kDropAll =
    "drag \"vada 1\" pan 0.5\nwait 0.3\ndrag \"vada 2\" pan 0.5\nwait 0.3\n"
    "drag \"vada 3\" pan 0.5\nwait 0.3\ndrag \"vada 4\" pan 0.5\n";
const std::string kToSpatula = kToVadas + kDropAll + "wait 7.8\ntap switch\nwait 1.3\n";
// The spatula's middle, where its blade lands on each fried vada, and on the serving plate.
const char* const kFriedAim[] = {"0.6 1.08", "0.99 1.12", "1.38 1.08", "1.77 1.12"};
const std::string kOnServing = "-2.42 -0.84";

Outcome playFry(const std::string& script) {
  gametest::Scenario s;
  s.start = "10. VadaFryingScene";
  s.noServices = true;
  s.script = script;
  return gametest::play(s);
}

float num(const nlohmann::json& j) { return j.get<float>(); }

TEST(FryVada, OnlyTheSwitchReactsAndOnlyOnceTheStationHasOpened) {
  Outcome r = playFry(
      "wait 1.2\ntap switch\ndump @FryVada.turnOn\nwait 0.4\npress pan\n"
      "dump @FryVada.selectedItem\nrelease\ntap switch\ndump @FryVada.turnOn\ndump fire\n"
      "dump \"switch on\"\ndump \"switch off\"\ntap switch\ndump @FryVada.turnOn\n");
  ASSERT_EQ(r.status, 0) << r.err;
  auto on = r.values("@FryVada.turnOn");
  ASSERT_EQ(on.size(), 3u);
  EXPECT_EQ(on[0], false);  // pressed during the opening 1.5 s
  EXPECT_EQ(on[1], true);
  EXPECT_EQ(on[2], true);  // out of play until the frying is done
  EXPECT_TRUE(r.value("@FryVada.selectedItem").is_null());
  EXPECT_EQ(r.state("fire")["active"], true);
  EXPECT_EQ(r.state("fire")["animation"], "Flicker");
  EXPECT_EQ(r.state("switch on")["active"], true);
  EXPECT_EQ(r.state("switch off")["active"], false);
  EXPECT_EQ(r.of("audio", {{"object", "fire"}, {"op", "enable"}}).size(), 1u);
  EXPECT_EQ(r.of("sound", {{"op", "effect"}, {"clip", "switchClick"}}).size(), 1u);
}

TEST(FryVada, TheBottleTakenWhileItSlidesInGoesBackWhereItWasTaken) {
  Outcome r = playFry(
      "wait 1.7\ntap switch\nwait 1.5\npress bottle\ndump bottle\n"
      "dump @FryVada.useOil\nmove -3 2.5\nhold 1\ndump bottle\nrelease\n"
      "wait 0.1\ndump bottle\ndump @FryVada.useOil\n");
  ASSERT_EQ(r.status, 0) << r.err;
  auto bottle = r.of("state", {{"object", "bottle"}});
  ASSERT_EQ(bottle.size(), 3u);
  const float x = num(bottle[0]["position"][0]);
  EXPECT_GT(x, 3.5f);  // still on its way in
  EXPECT_LT(x, 8.0f);
  EXPECT_EQ(bottle[0]["layer"], "Drag_Layer");
  expectAt(bottle[1], -3, 2.5f, "only the finger moves it");
  expectAt(bottle[2], x, num(bottle[0]["position"][1]), "back where it was taken");
  EXPECT_EQ(bottle[2]["layer"], "Default_Layer");
  auto ready = r.values("@FryVada.useOil");
  ASSERT_EQ(ready.size(), 2u);
  EXPECT_EQ(ready[0], false);
  EXPECT_EQ(ready[1], true);  // its slide's end still readies it
  EXPECT_EQ(bottle[2]["animation"], "JellyEffect1");
}

TEST(FryVada, ABottleHeldStillOverThePanPoursNothingUntilItMoves) {
  // Nothing has been tested yet, so the last tested place is the origin; the bottle put down
  // exactly there lies over the pan but has not moved since, so no test runs.
  Outcome r = playFry(kToBottle +
                      "press bottle\nmove 0 0\nhold 0.5\ndump @FryVada.selectedItem\n"
                      "dump \"pan oil\"\nmove 0.01 0\ndump @FryVada.selectedItem\n"
                      "wait 5.2\ndump \"pan oil\"\n");
  ASSERT_EQ(r.status, 0) << r.err;
  auto held = r.values("@FryVada.selectedItem");
  ASSERT_EQ(held.size(), 1u);  // the first dump names the bottle, as a state line
  EXPECT_TRUE(held[0].is_null());
  auto oil = r.of("state", {{"object", "pan oil"}});
  ASSERT_EQ(oil.size(), 2u);
  EXPECT_FLOAT_EQ(num(oil[0]["scale"][0]), 0.0f);
  EXPECT_FLOAT_EQ(num(oil[1]["scale"][0]), 1.0f);
}

TEST(FryVada, TheOilPourBringsThePlateAndIgnoresPresses) {
  Outcome r = playFry(kToBottle +
                      "drag bottle pan 0.5\nwait 2\npress \"vada 1\"\n"
                      "dump @FryVada.selectedItem\nrelease\nwait 5.6\n"
                      "dump \"raw plate\"\ndump bottle\ndump \"oil stream\"\n"
                      "dump @FryVada.putVada\ndump @FryVada.useOil\ndump \"vada 3\"\n");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(r.value("@FryVada.selectedItem").is_null());
  expectAt(r.state("raw plate"), 3.3f, -1.3f);
  EXPECT_EQ(r.state("bottle")["active"], false);
  EXPECT_EQ(r.state("oil stream")["active"], false);
  EXPECT_EQ(r.value("@FryVada.putVada"), true);
  EXPECT_EQ(r.value("@FryVada.useOil"), false);
  EXPECT_EQ(r.state("vada 3")["animation"], "JellyEffect1");
  EXPECT_EQ(r.of("sound", {{"op", "effect"}, {"clip", "oilPour"}}).size(), 1u);
  EXPECT_EQ(r.of("particle", {{"object", "oil drip"}, {"op", "stop"}}).size(), 1u);
}

TEST(FryVada, EachVadaDroppedShowsTheNextPanPictureAndTheLastStartsTheFrying) {
  Outcome r = playFry(kToVadas +
                      // let go away from the pan first: back on the plate, everyone wobbles again
                      "drag \"vada 2\" 4 1.5 0.3\nwait 0.1\ndump \"vada 2\"\ndump \"vada 4\"\n"
                      "drag \"vada 3\" pan 0.5\nwait 0.1\ndump \"raw vada 1\"\n"
                      "dump \"raw vada 2\"\ndump \"vada 3\"\ndrag \"vada 1\" pan 0.5\nwait 0.1\n"
                      "drag \"vada 4\" pan 0.5\nwait 0.1\ndrag \"vada 2\" pan 0.5\nwait 0.1\n"
                      "dump \"raw vada 4\"\ndump \"raw plate\"\ndump pan\n");
  ASSERT_EQ(r.status, 0) << r.err;
  auto back = r.of("state", {{"object", "vada 2"}});
  ASSERT_EQ(back.size(), 1u);
  expectAt(back[0], 2.8f, -1.28f, "back on the plate");
  EXPECT_EQ(back[0]["animation"], "JellyEffect1");
  EXPECT_EQ(r.state("vada 4")["animation"], "JellyEffect1");
  auto first = r.of("state", {{"object", "raw vada 1"}});
  ASSERT_EQ(first.size(), 1u);
  EXPECT_EQ(first[0]["active"], true);  // the third raw vada shows the first pan picture
  EXPECT_EQ(r.state("raw vada 2")["active"], false);
  EXPECT_EQ(r.state("vada 3")["active"], false);
  EXPECT_EQ(r.state("raw vada 4")["active"], true);
  EXPECT_EQ(r.state("raw plate")["active"], false);
  EXPECT_EQ(r.state("pan")["animation"], "Sizzle");
  auto loops = r.of("sound", {{"op", "loop"}, {"clip", "oilSizzle"}});
  ASSERT_EQ(loops.size(), 1u);
  EXPECT_GT(loops[0]["frame"].get<long long>(), first[0]["frame"].get<long long>());
}

TEST(FryVada, FryingEndsAfterItsTimeAndTheFriedVadasShowThrough) {
  Outcome r = playFry(kToVadas + kDropAll +
                      "wait 3\ntap switch\ndump @FryVada.turnOn\ndump \"fried vada 1\"\n"
                      "wait 5.2\ndump @FryVada.useSwitch\ndump indicator\ndump \"fried vada 1\"\n"
                      "dump \"raw vada 1\"\ntap switch\ndump @FryVada.turnOn\n"
                      "dump @FryVada.switchButton\ndump fire\nwait 1.1\ndump spoon\n"
                      "dump \"serving plate\"\ndump @FryVada.useSpachula\n");
  ASSERT_EQ(r.status, 0) << r.err;
  auto on = r.values("@FryVada.turnOn");
  ASSERT_EQ(on.size(), 2u);
  EXPECT_EQ(on[0], true);  // pressed mid-frying: the switch is out of play
  EXPECT_EQ(on[1], false);
  EXPECT_EQ(r.value("@FryVada.useSwitch"), false);
  EXPECT_EQ(r.state("indicator")["active"], true);
  auto fried = r.of("state", {{"object", "fried vada 1"}});
  ASSERT_EQ(fried.size(), 2u);
  EXPECT_FLOAT_EQ(num(fried[0]["alpha"]), 0.0f);
  EXPECT_FLOAT_EQ(num(fried[1]["alpha"]), 1.0f);
  EXPECT_EQ(r.state("raw vada 1")["active"], false);
  EXPECT_TRUE(r.value("@FryVada.switchButton").is_null());
  EXPECT_EQ(r.state("fire")["active"], false);
  expectAt(r.state("spoon"), 3.4f, -1.62f);
  expectAt(r.state("serving plate"), -3.3f, -1.3f);
  EXPECT_EQ(r.value("@FryVada.useSpachula"), true);
  EXPECT_EQ(r.of("particle", {{"object", "steam"}, {"op", "stop"}}).size(), 1u);
}

TEST(FryVada, TheSpatulaTakesTheFirstVadaInListOrderAndKeepsItWhenLetGo) {
  // Aimed between the first two fried vadas, the blade touches both: the first one is taken.
  Outcome r = playFry(kToSpatula +
                      "press spoon\ndump indicator1\nmove 0.8 1.1\n"
                      "dump @FryVada.index\ndump indicator2\ndump \"fried vada 1\"\n"
                      "move -2 2.5\nrelease\nwait 0.1\ndump spoon\n"
                      "dump @FryVada.vadaPicked\npress spoon\ndump indicator2\n"
                      "move " +
                      kOnServing +
                      "\ndump indicator2\ndump \"served vada 1\"\n"
                      "dump \"fried vada 1\"\ndump @FryVada.stop\nrelease\nwait 0.1\n"
                      "press spoon\nmove " +
                      kFriedAim[1] + "\ndump @FryVada.index\n");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.state("indicator1")["active"], true);
  auto index = r.values("@FryVada.index");
  ASSERT_EQ(index.size(), 2u);
  EXPECT_EQ(index[0], 0);
  EXPECT_EQ(index[1], 0);  // the second vada is first in the list now
  auto hint = r.of("state", {{"object", "indicator2"}});
  ASSERT_EQ(hint.size(), 3u);
  EXPECT_EQ(hint[0]["active"], true);
  EXPECT_EQ(hint[1]["active"], true);  // picked again while it carries the vada
  EXPECT_EQ(hint[2]["active"], false);
  auto fried = r.of("state", {{"object", "fried vada 1"}});
  ASSERT_EQ(fried.size(), 2u);
  expectAt(fried[0], 0.8f - 1, 1.1f - 0.5f, "on the blade");
  EXPECT_EQ(fried[1]["active"], false);
  expectAt(r.state("spoon"), 3.4f, -1.62f);
  EXPECT_EQ(r.value("@FryVada.vadaPicked"), true);
  EXPECT_EQ(r.state("served vada 1")["active"], true);
  EXPECT_EQ(r.value("@FryVada.stop"), false);
}

TEST(FryVada, TheSceneHoldsOnePicturePerVadaAtEveryStep) {
  auto f = gametest::sceneFields("vada_frying.json", "FryVada");
  ASSERT_FALSE(f.is_null());
  const size_t vadas = f["vada"].size();
  EXPECT_EQ(vadas, 4u);
  for (const char* list : {"uncookedVada", "cookedVada", "vada1"})
    EXPECT_EQ(f[list].size(), vadas) << list;
  EXPECT_EQ(f["oilPitcher"], "bottle");
  EXPECT_EQ(f["spachula"], "spoon");
}

TEST(FryVada, TheScenarioServesEveryVadaAndLeadsToTheServingTable) {
  std::string script = gametest::scenarioFile("vada_frying.txt");
  ASSERT_FALSE(script.empty());
  Outcome r = playFry(script + "\n");
  ASSERT_EQ(r.status, 0) << r.err;
  auto requests = r.of("load_request");
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0]["name"], "LoadingScene");
  EXPECT_EQ(requests[1]["name"], "18. DecorationScene");
  EXPECT_EQ(r.of("sound", {{"op", "effect"}, {"clip", "end"}}).size(), 1u);
}

class FryRandomInput : public testing::TestWithParam<unsigned> {};

TEST_P(FryRandomInput, AutomaticStepsIgnoreThePointerAndTheStationStillFinishes) {
  gametest::RandomInputPlan plan;
  // The spatula is already a candidate while the vadas fry, at its start place off screen: a
  // press there is the player's, so the random gestures leave it alone.
  plan.names = {"switch", "bottle", "pan", "vada 1", "vada 4", "raw plate", "serving plate"};
  plan.fields = {"@FryVada.stop",
                 "@FryVada.turnOn",
                 "@FryVada.useSwitch",
                 "@FryVada.useOil",
                 "@FryVada.putVada",
                 "@FryVada.useSpachula",
                 "@FryVada.vadaPicked",
                 "@FryVada.selectedItem",
                 "\"pan oil\"",
                 "\"fried vada 2\"",
                 "bottle"};
  gametest::expectRandomInputIgnored(playFry, "vada_frying.txt", plan, GetParam(), 3,
                                     "18. DecorationScene");
}

INSTANTIATE_TEST_SUITE_P(Seeds, FryRandomInput, testing::Values(1u, 2u, 3u));

}  // namespace

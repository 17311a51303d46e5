// The blending station: one candidate at a time through its phases, the pours into the jug, the
// blender's four seconds, the lid lifted twice, the jug going home when let go, and the route on
// to the vada moulding.
#include <gtest/gtest.h>

#include "tests/game/harness.h"
#include "tests/game/pot_stations.h"
#include "tests/game/random_input.h"
#include "tests/game/scenario_file.h"

namespace {

using gametest::json;
using gametest::Outcome;

// The station's steps up to each phase, from its start.
const std::string kToLid =
    "wait 2.2\ndrag beanBowl BlenderJug 0.5\nwait 5.6\ndrag vegeBowl BlenderJug 0.5\nwait 4.6\n";
const std::string kLidOn = "drag lid BlenderJug 0.5\nwait 0.8\n";
const std::string kBlend = "tap switch\nwait 5.3\n";
const std::string kToJug = kToLid + kLidOn + kBlend + "tap lid\nwait 1.3\n";

Outcome playBlending(const std::string& script) {
  return gametest::playStation("8. VadaBlendingScene", script, 1);
}

void expectAt(const json& state, float x, float y) {
  ASSERT_FALSE(state.is_null());
  EXPECT_NEAR(state["position"][0].get<float>(), x, 1e-4) << state["object"];
  EXPECT_NEAR(state["position"][1].get<float>(), y, 1e-4) << state["object"];
}

TEST(blendingbeans, TheBeanBowlCannotBeTakenBeforeItHasArrived) {
  Outcome r = playBlending(
      "wait 1.6\npress beanBowl\ndump @blendingbeans.selectedItem\nrelease\nwait 0.6\n"
      "press beanBowl\ndump @blendingbeans.selectedItem\n");
  ASSERT_EQ(r.status, 0) << r.err;
  auto held = r.values("@blendingbeans.selectedItem");
  ASSERT_EQ(held.size(), 1u);  // the second dump names the bowl, as a state line
  EXPECT_TRUE(held[0].is_null());
  EXPECT_EQ(r.state("beanBowl")["layer"], "Drag_Layer");
}

// A press in each phase that the current candidate does not answer changes nothing.
struct IgnoredPress {
  const char* name;
  std::string before;  // the steps up to the phase
  const char* press;   // what is pressed
};

class BlendingIgnoredPress : public testing::TestWithParam<IgnoredPress> {};

TEST_P(BlendingIgnoredPress, LeavesEveryFlagAsItWas) {
  const IgnoredPress& c = GetParam();
  const std::string dumps =
      "dump @blendingbeans.selectedItem\ndump @blendingbeans.closeLid\n"
      "dump @blendingbeans.pressSwitch\ndump @blendingbeans.blendingDone\n"
      "dump @blendingbeans.useLid\ndump @blendingbeans.useJug\ndump \"lamp on\"\n";
  Outcome r = playBlending(c.before + dumps + "tap " + c.press + "\nwait 0.1\n" + dumps);
  ASSERT_EQ(r.status, 0) << r.err;
  std::vector<json> lines;
  long long before = -1;  // the frame the first dumps saw
  for (const json& l : r.trace)
    if (l["type"] == "value" || l["type"] == "state") {
      if (lines.size() < 7) before = l["frame"].get<long long>();
      json d = l;
      d.erase("t");
      d.erase("frame");
      lines.push_back(d);
    }
  ASSERT_EQ(lines.size(), 14u);
  for (size_t i = 0; i < 7; ++i) EXPECT_EQ(lines[i], lines[i + 7]) << i;
  // and nothing sounds for it: no lid, no switch, no pick
  for (const json& l : r.of("sound", {{"op", "effect"}}))
    EXPECT_LE(l["frame"].get<long long>(), before) << l["clip"];
}

INSTANTIATE_TEST_SUITE_P(
    Phases, BlendingIgnoredPress,
    testing::Values(
        // the switch before the lid is on: the lid is the candidate
        IgnoredPress{"SwitchBeforeTheLid", kToLid, "switch"},
        // the lid on the jug before blending: a press on it does nothing
        IgnoredPress{"LidBeforeBlending", kToLid + kLidOn, "lid"},
        // while the blender runs nothing answers
        IgnoredPress{"LidWhileBlending", kToLid + kLidOn + "tap switch\nwait 2\n", "lid"},
        IgnoredPress{"JugWhileBlending", kToLid + kLidOn + "tap switch\nwait 2\n", "BlenderJug"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(blendingbeans, ThePoursFillTheJugAndBlendingTurnsItToBatter) {
  Outcome r = playBlending(kToLid +
                           "dump beans\ndump \"jug beans\"\ndump \"bowl chilli\"\n"
                           "dump \"jug chilli\"\ndump @blendingbeans.beanBowl\n"
                           "dump @blendingbeans.vegeBowl\n" +
                           kLidOn + "tap switch\nwait 1\ndump mixture\ndump \"jug beans\"\n" +
                           "dump \"switch off\"\ndump BlenderJug\nwait 4.3\ndump mixture\n"
                           "dump batter\ndump BlenderJug\ndump \"batter bowl\"\n"
                           "dump @blendingbeans.useLid\n");
  ASSERT_EQ(r.status, 0) << r.err;
  auto scaleOf = [](const json& s) { return s["scale"][0].get<float>(); };
  EXPECT_FLOAT_EQ(scaleOf(r.state("beans")), 0);
  EXPECT_FLOAT_EQ(scaleOf(r.state("bowl chilli")), 0);
  EXPECT_FLOAT_EQ(scaleOf(r.state("jug chilli")), 1);
  auto beans = r.of("state", {{"object", "jug beans"}});
  ASSERT_EQ(beans.size(), 2u);
  EXPECT_FLOAT_EQ(scaleOf(beans[0]), 1);
  EXPECT_FLOAT_EQ(scaleOf(beans[1]), 0);  // blended away
  EXPECT_TRUE(r.value("@blendingbeans.beanBowl").is_null());
  EXPECT_TRUE(r.value("@blendingbeans.vegeBowl").is_null());
  auto mixture = r.of("state", {{"object", "mixture"}});
  ASSERT_EQ(mixture.size(), 2u);
  EXPECT_EQ(mixture[0]["active"], true);
  EXPECT_EQ(mixture[1]["active"], false);
  EXPECT_EQ(r.state("switch off")["active"], false);
  auto jug = r.of("state", {{"object", "BlenderJug"}});
  ASSERT_EQ(jug.size(), 2u);
  EXPECT_EQ(jug[0]["animation"], "Wiggle");  // it shakes while the blender runs
  EXPECT_EQ(jug[1]["animation"], nullptr);
  EXPECT_EQ(r.state("batter")["sprite_enabled"], true);
  expectAt(r.state("batter bowl"), -3, -1.24f);
  EXPECT_EQ(r.value("@blendingbeans.useLid"), true);
  auto loop = r.of("sound", {{"op", "loop"}, {"clip", "blenderLoop"}});
  auto stops = r.of("sound", {{"op", "stop"}});
  ASSERT_EQ(loop.size(), 1u);
  ASSERT_FALSE(stops.empty());
  EXPECT_EQ(stops.back()["frame"].get<long long>() - loop[0]["frame"].get<long long>(), 240);
}

TEST(blendingbeans, ALidPressedAgainMidLiftStartsOverFromWhereItIsAndEndsOnce) {
  // The second press comes after 0.6 s; the first lift is done at 1 s, the second at 1.6 s. The
  // jug is taken between the two ends: the second end must not open the lock under it.
  Outcome r = playBlending(kToLid + kLidOn + kBlend +
                           "tap lid\nwait 0.57\ndump lid\ntap lid\nwait 0.47\ndump lid\n"
                           "press BlenderJug\nhold 0.7\ndump @blendingbeans.stop\n"
                           "dump @blendingbeans.selectedItem\ndump lid\ndump BlenderJug\n");
  ASSERT_EQ(r.status, 0) << r.err;
  auto lid = r.of("state", {{"object", "lid"}});
  ASSERT_EQ(lid.size(), 3u);
  // When the first lift would be over, the second is still taking the lid up from where it was
  // pressed, well above its resting place.
  EXPECT_GT(lid[1]["position"][1].get<float>(), lid[0]["position"][1].get<float>());
  expectAt(lid[2], 2.38f, -0.0173f);
  EXPECT_EQ(r.value("@blendingbeans.stop"), true);
  EXPECT_EQ(r.state("BlenderJug")["animation"], nullptr);  // held: stilled
  EXPECT_EQ(r.of("sound", {{"op", "effect"}, {"clip", "lid"}}).size(), 3u);
}

TEST(blendingbeans, TheJugLetGoAwayFromTheBowlGoesBackOnTheBlender) {
  Outcome r = playBlending(kToJug +
                           "dump BlenderJug\ndrag BlenderJug 2 1.5 0.4\nwait 0.2\ndump BlenderJug\n"
                           "dump @blendingbeans.useJug\ndump indicator2\n");
  ASSERT_EQ(r.status, 0) << r.err;
  auto jug = r.of("state", {{"object", "BlenderJug"}});
  ASSERT_EQ(jug.size(), 2u);
  EXPECT_EQ(jug[0]["animation"], "JellyEffect1");
  EXPECT_EQ(jug[1]["position"], jug[0]["position"]);
  EXPECT_EQ(jug[1]["animation"], "JellyEffect1");
  EXPECT_EQ(r.value("@blendingbeans.useJug"), true);
  EXPECT_EQ(r.state("indicator2")["active"], false);
}

TEST(blendingbeans, TheScenarioFinishesTheStationAndLeadsToTheMoulding) {
  std::string script = gametest::scenarioFile("bean_blending.txt");
  ASSERT_FALSE(script.empty());
  Outcome r = playBlending(script);
  ASSERT_EQ(r.status, 0) << r.err;
  auto requests = r.of("load_request");
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0]["name"], "LoadingScene");
  EXPECT_EQ(requests[1]["name"], "9. VadaMouldingScene");
  EXPECT_EQ(r.of("sound", {{"op", "effect"}, {"clip", "end"}}).size(), 1u);
  EXPECT_EQ(r.of("sound", {{"op", "effect"}, {"clip", "batter"}}).size(), 1u);
}

class BlendingRandomInput : public testing::TestWithParam<unsigned> {};

TEST_P(BlendingRandomInput, AutomaticStepsIgnoreThePointerAndTheStationStillFinishes) {
  gametest::RandomInputPlan plan;
  plan.names = {"beanBowl", "vegeBowl", "BlenderJug", "lid", "switch", "batter bowl", "blender"};
  plan.fields = {"@blendingbeans.stop",
                 "@blendingbeans.pourBeans",
                 "@blendingbeans.pourVeges",
                 "@blendingbeans.useLid",
                 "@blendingbeans.closeLid",
                 "@blendingbeans.pressSwitch",
                 "@blendingbeans.blendingDone",
                 "@blendingbeans.useJug",
                 "@blendingbeans.selectedItem",
                 "lid",
                 "\"jug beans\"",
                 "\"batter bowl\""};
  // the blending after the switch is automatic as well
  plan.automaticAfter = [](const std::string& previous) { return previous == "tap switch"; };
  gametest::expectRandomInputIgnored([](const std::string& s) { return playBlending(s); },
                                     "bean_blending.txt", plan, GetParam(), 6,
                                     "9. VadaMouldingScene");
}

INSTANTIATE_TEST_SUITE_P(Seeds, BlendingRandomInput, testing::Values(1u, 2u, 3u));

}  // namespace

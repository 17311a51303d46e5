// The paratha frying station: what reacts in each phase, the flip drawn as a half turn about
// the horizontal axis and back, the lift and carry with the tongs, and the route on.
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/game/harness.h"
#include "tests/game/scenario_file.h"

namespace {

using gametest::Outcome;

const std::string kToOil = "wait 1.6\ntap switch\nwait 2.2\n";
const std::string kToRaw = kToOil + "drag bottle tawa 0.5\nwait 7.6\n";
const std::string kToTongs = kToRaw + "drag paratha tawa 0.5\nwait 11.3\n";
// The grip is below and left of the tongs: held here, it is over the paratha in the pan.
const std::string kGripPan = "press thong\nmove 0.9 1.2\n";
const std::string kToSwitchOff = kToTongs + kGripPan + "wait 14.3\n";
const std::string kToLift = kToSwitchOff + "tap switch\nwait 1.3\n";

Outcome playFrying(const std::string& script) {
  gametest::Scenario s;
  s.start = "16. MakingParathaScene";
  s.noServices = true;
  s.script = script;
  return gametest::play(s);
}

float num(const nlohmann::json& j) { return j.get<float>(); }

struct LockCase {
  const char* name;
  std::string before;
  const char* pressed;
  const char* taken;  // the item then held, or nullptr for none
};

class Locks : public testing::TestWithParam<LockCase> {};

TEST_P(Locks, OnlyThePhasesItemReacts) {
  const LockCase& c = GetParam();
  Outcome r =
      playFrying(c.before + "press \"" + c.pressed + "\"\ndump @MakeParatha.selectedItem\n");
  ASSERT_EQ(r.status, 0) << r.err;
  if (!c.taken) {
    auto held = r.values("@MakeParatha.selectedItem");
    ASSERT_EQ(held.size(), 1u);
    EXPECT_TRUE(held[0].is_null());
  } else {
    ASSERT_FALSE(r.of("state").empty());
    EXPECT_EQ(r.of("state").back()["object"], c.taken);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Phases, Locks,
    testing::Values(LockCase{"BottleBeforeTheStoveIsOn", "wait 1.6\n", "bottle", nullptr},
                    LockCase{"TongsBeforeTheStoveIsOn", "wait 1.6\n", "thong", nullptr},
                    LockCase{"BottleOnceItHasArrived", kToOil, "bottle", "bottle"},
                    LockCase{"RawParathaDuringThePour", kToOil + "drag bottle tawa 0.5\nwait 6\n",
                             "raw plate/paratha", nullptr},
                    LockCase{"RawParathaOnceItsPlateIsIn", kToRaw, "raw plate/paratha", "paratha"},
                    LockCase{"TongsWhileTheFirstSideFries",
                             kToRaw + "drag paratha tawa 0.5\nwait 10.5\n", "thong", nullptr},
                    LockCase{"TongsOnceTheyHaveCome", kToTongs, "thong", "thong"},
                    LockCase{"TongsDuringTheFlip", kToTongs + kGripPan + "wait 2\n", "thong",
                             nullptr},
                    LockCase{"TongsWhileTheSecondSideFries", kToTongs + kGripPan + "wait 8\n",
                             "thong", nullptr},
                    LockCase{"TongsWhenOnlyTheSwitchIsInPlay", kToSwitchOff, "thong", nullptr},
                    LockCase{"TongsOnceTheServingPlateIsIn", kToLift, "thong", "thong"}),
    [](const testing::TestParamInfo<LockCase>& i) { return i.param.name; });

TEST(MakeParatha, TheFlipIsAHalfTurnAboutTheHorizontalAxisAndBack) {
  std::string sample;
  for (int i = 0; i < 40; ++i) sample += "wait 0.0333\ndump \"pan paratha\"\ndump thong\n";
  Outcome r = playFrying(kToTongs + kGripPan + "wait 0.95\n" + sample +
                         "wait 2.3\ndump \"pan paratha\"\ndump \"pan bubbles\"\ndump thong\n"
                         "dump @MakeParatha.flip\ndump @MakeParatha.useThong\n");
  ASSERT_EQ(r.status, 0) << r.err;
  auto paratha = r.of("state", {{"object", "pan paratha"}});
  auto tongs = r.of("state", {{"object", "thong"}});
  ASSERT_EQ(paratha.size(), 41u);
  ASSERT_EQ(tongs.size(), 41u);
  auto height = [](const nlohmann::json& s) { return num(s["bounds"][3]) - num(s["bounds"][1]); };
  auto centreY = [](const nlohmann::json& s) {
    return (num(s["bounds"][3]) + num(s["bounds"][1])) / 2;
  };
  float flat = height(paratha[0]), thinnest = flat;
  bool overTheTop = false;
  for (size_t i = 0; i < 40; ++i) {
    thinnest = std::min(thinnest, height(paratha[i]));
    // riding on the grip below the tongs, it swings above them while they are upside down
    if (centreY(paratha[i]) > num(tongs[i]["position"][1])) overTheTop = true;
    EXPECT_EQ(paratha[i]["layer"], "Drag_Layer");
    EXPECT_EQ(paratha[i]["order"], 9);
  }
  EXPECT_GT(flat, 0.5f);
  EXPECT_LT(thinnest, 0.05f * flat);  // seen edge-on halfway
  EXPECT_TRUE(overTheTop);
  // afterwards the tongs are upright again and the turned paratha fries in the pan
  auto euler = tongs[40]["euler"];
  for (int k = 0; k < 3; ++k) {
    float a = std::fmod(std::abs(num(euler[k])), 360.0f);
    EXPECT_TRUE(a < 1e-3f || a > 360 - 1e-3f) << k << ": " << num(euler[k]);
  }
  EXPECT_EQ(paratha[40]["active"], false);
  EXPECT_EQ(r.state("pan bubbles")["active"], true);
  EXPECT_EQ(r.value("@MakeParatha.flip"), true);
  EXPECT_EQ(r.value("@MakeParatha.useThong"), false);
  EXPECT_EQ(r.of("sound", {{"op", "loop"}, {"clip", "fryingLoop"}}).size(), 2u);
}

TEST(MakeParatha, TheBottleTakenAsItSlidesInPoursWithTheLockKeptUntilThePlateIsIn) {
  // The bottle slides in from 1 s to 2 s after the switch; it is taken and dropped on the way.
  Outcome r = playFrying(
      "wait 1.6\ntap switch\nwait 1.3\npress bottle\nmove tawa\nwait 0.8\ndump @MakeParatha.stop\n"
      "dump bottle\npress \"raw plate/paratha\"\ndump @MakeParatha.selectedItem\nwait 7.2\n"
      "dump @MakeParatha.stop\ndump @MakeParatha.putParatha\ndump @MakeParatha.useOil\n"
      "press \"raw plate/paratha\"\ndump @MakeParatha.selectedItem\n");
  ASSERT_EQ(r.status, 0) << r.err;
  auto lock = r.values("@MakeParatha.stop");
  ASSERT_EQ(lock.size(), 2u);
  EXPECT_EQ(lock[0], true);  // the slide's arrival did not open input under the pour
  auto bottle = r.state("bottle");
  EXPECT_FLOAT_EQ(num(bottle["position"][0]), 1.5f);  // on its pour, not where the slide ends
  EXPECT_FLOAT_EQ(num(bottle["position"][1]), 1.25f);
  auto held = r.values("@MakeParatha.selectedItem");
  ASSERT_EQ(held.size(), 1u);
  EXPECT_TRUE(held[0].is_null());
  EXPECT_EQ(lock[1], false);
  EXPECT_EQ(r.value("@MakeParatha.putParatha"), true);
  EXPECT_EQ(r.value("@MakeParatha.useOil"), false);
  EXPECT_EQ(r.of("state").back()["object"], "paratha");
}

struct CarryCase {
  const char* name;
  std::string gesture;  // from the lift phase, with the tongs pressed
  bool picked;          // parathaPicked afterwards
  bool onPlate;         // the cooked paratha shown on the serving plate
  bool fullHint;        // indicator2 shown
  float x, y;           // where the aloo paratha is, while it rides on the tongs
  bool rides = true;
};

class LiftAndCarry : public testing::TestWithParam<CarryCase> {};

TEST_P(LiftAndCarry, TheTongsTakeTheParathaOnlyToTheServingPlate) {
  const CarryCase& c = GetParam();
  Outcome r = playFrying(kToLift + "press thong\n" + c.gesture +
                         "dump @MakeParatha.parathaPicked\ndump \"cooked paratha\"\n"
                         "dump indicator2\ndump \"aloo paratha\"\n");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.value("@MakeParatha.parathaPicked"), c.picked);
  EXPECT_EQ(r.state("cooked paratha")["active"], c.onPlate);
  EXPECT_EQ(r.state("indicator2")["active"], c.fullHint);
  auto aloo = r.state("aloo paratha");
  EXPECT_EQ(aloo["active"], !c.onPlate);
  if (!c.onPlate && c.rides) {
    EXPECT_NEAR(num(aloo["position"][0]), c.x, 1e-4);
    EXPECT_NEAR(num(aloo["position"][1]), c.y, 1e-4);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Tongs, LiftAndCarry,
    testing::Values(
        // the shiver was stilled where it stood; the pan paratha sits at (0.3, 0.63)
        CarryCase{"EmptyTongsAwayFromThePan", "move -1 2\nmove -1.1 2\n", false, false, true, 0, 0,
                  false},
        CarryCase{"LiftedAsSoonAsTheGripIsOverIt", "move 0.9 1.2\n", true, false, true, 0.2f, 0.5f},
        CarryCase{"CarryingTongsIgnoreThePan", "move 0.9 1.2\nmove 1 1.25\nmove 0.95 1.2\n", true,
                  false, true, 0.25f, 0.5f},
        // let go, the tongs go home with it; taken again, the carrying hint shows
        CarryCase{"ReleasedTheyKeepIt", "move 0.9 1.2\nrelease\nwait 0.2\npress thong\n", true,
                  false, true, 2.3f, -1.7f},
        CarryCase{"OntoTheServingPlate", "move 0.9 1.2\nmove -2.4 -0.4\n", true, true, false, 0,
                  0}),
    [](const testing::TestParamInfo<CarryCase>& i) { return i.param.name; });

TEST(MakeParatha, TheScenarioServesTheParathaAndLeadsToTheTable) {
  std::string script = gametest::scenarioFile("paratha_frying.txt");
  ASSERT_FALSE(script.empty());
  auto cut = script.find("tap button");
  ASSERT_NE(cut, std::string::npos);
  // a third press of the switch, after the stove is off, does nothing
  Outcome r = playFrying(script.substr(0, cut) +
                         "tap switch\ndump \"serving plate\"\ndump stove\n" + script.substr(cut));
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.of("sound", {{"op", "effect"}, {"clip", "switchClick"}}).size(), 2u);
  EXPECT_EQ(r.of("sound", {{"op", "effect"}, {"clip", "oilOnTawa"}}).size(), 1u);
  auto plate = r.state("serving plate");
  EXPECT_FLOAT_EQ(num(plate["position"][0]), 0.0f);
  EXPECT_FLOAT_EQ(num(plate["position"][1]), -1.0f);
  EXPECT_EQ(r.state("stove")["active"], false);
  auto requests = r.of("load_request");
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[1]["name"], "18. DecorationScene");
}

}  // namespace

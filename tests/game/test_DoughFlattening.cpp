// The dough flattening station: the twenty-step roll whatever the frame rate, the pin's track,
// rolling kept across a release, the balls that overlap, and the plate at the end.
#include <gtest/gtest.h>

#include "tests/game/harness.h"
#include "tests/game/scenario_file.h"

namespace {

using gametest::Outcome;

const std::string kToRoll = "wait 1.6\ndrag \"dough ball (1)\" board 0.5\nwait 0.2\n";

Outcome playFlattening(const std::string& script, int fps = 60) {
  gametest::Scenario s;
  s.start = "14. FlattenBreadScene";
  s.noServices = true;
  s.fps = fps;
  s.script = script;
  return gametest::play(s);
}

float num(const nlohmann::json& j) { return j.get<float>(); }

// Frames of steady rolling: the pointer goes up and down over the board, a new point each frame.
// `first` counts on from an earlier call, so the pin never stands still between two calls.
std::string rollFrames(int frames, float x = 0, int first = 0) {
  std::string s;
  for (int i = first; i < first + frames; ++i)
    s += "move " + std::to_string(x) + (i % 2 ? " -1.0\n" : " -0.9\n");
  return s;
}

// The total of n single-precision steps, as the meter adds them.
float floatSteps(int n, float step) {
  float v = 0;
  for (int i = 0; i < n; ++i) v += step;
  return v;
}

// The reference point is never reset, so the hold before the pin's decides which frame of the
// roll counts first: a ball put down on the second frame of its drag leaves it taken afresh
// (the first rolling frame only takes the point: forty frames), one put down on the first
// frame leaves it set, so the first rolling frame already counts (thirty-nine).
struct RollCase {
  int fps;
  std::string ballDown;
  int frames;  // of rolling until the bread is flat
};

const std::string kBallOnSecondFrame =
    "wait 1.6\npress \"dough ball (1)\"\nmove -2.9 1\nmove board\nwait 0.2\n";
const std::string kBallOnFirstFrame = "wait 1.6\npress \"dough ball (1)\"\nmove board\nwait 0.2\n";

class TwentyStepRoll : public testing::TestWithParam<RollCase> {};

TEST_P(TwentyStepRoll, TheBreadIsFlatOnTheTwentiethStepOneFrameInTwo) {
  const RollCase& c = GetParam();
  const int before = c.frames - 1;
  Outcome r =
      playFlattening(c.ballDown + "press \"rolling pin\"\n" + rollFrames(before) +
                         "dump @DoughFlattening.amount1\ndump @DoughFlattening.amount\n"
                         "dump @DoughFlattening.useRollingPin\n" +
                         rollFrames(1, 0, before) +
                         "dump @DoughFlattening.amount1\ndump @DoughFlattening.amount\n"
                         "dump @DoughFlattening.useRollingPin\n"
                         "dump @DoughFlattening.putFlatDough\ndump @DoughFlattening.selectedItem\n"
                         "dump bread\ndump dough\ndump \"rolling pin\"\n",
                     c.fps);
  ASSERT_EQ(r.status, 0) << r.err;
  auto grown = r.values("@DoughFlattening.amount1");
  auto shrunk = r.values("@DoughFlattening.amount");
  auto usable = r.values("@DoughFlattening.useRollingPin");
  ASSERT_EQ(grown.size(), 2u);
  ASSERT_EQ(usable.size(), 2u);
  // one frame before: nineteen steps of 0.05 in float
  EXPECT_EQ(num(grown[0]), floatSteps(19, 0.05f));
  float down = 1;
  for (int i = 0; i < 19; ++i) down -= 0.05f;
  EXPECT_EQ(num(shrunk[0]), down);
  EXPECT_EQ(usable[0], true);
  // the next: flat, and both measures start again
  EXPECT_EQ(num(grown[1]), 0.0f);
  EXPECT_EQ(num(shrunk[1]), 1.0f);
  EXPECT_EQ(usable[1], false);
  EXPECT_EQ(r.value("@DoughFlattening.putFlatDough"), true);
  EXPECT_TRUE(r.value("@DoughFlattening.selectedItem").is_null());
  auto bread = r.state("bread");
  EXPECT_FLOAT_EQ(num(bread["scale"][0]), 1.0f);
  EXPECT_EQ(bread["animation"], "JellyEffect1");
  EXPECT_FLOAT_EQ(num(r.state("dough")["scale"][0]), 0.0f);
  auto pin = r.state("rolling pin");
  EXPECT_FLOAT_EQ(num(pin["position"][0]), 2.95f);  // back where it was taken
  EXPECT_FLOAT_EQ(num(pin["position"][1]), 0.05f);
  EXPECT_EQ(pin["layer"], "Default_Layer");
  // the loop starts again on every counted step
  EXPECT_EQ(r.of("sound", {{"op", "loop"}, {"clip", "rollingLoop"}}).size(), 20u);
}

INSTANTIATE_TEST_SUITE_P(FramesPerSecond, TwentyStepRoll,
                         testing::Values(RollCase{60, kBallOnSecondFrame, 40},
                                         RollCase{30, kBallOnSecondFrame, 40},
                                         RollCase{60, kBallOnFirstFrame, 39},
                                         RollCase{30, kBallOnFirstFrame, 39}));

struct PinCase {
  const char* name;
  std::string gesture;  // with the pin held
  float y;              // where the pin ends
  bool rolls;           // whether the bread grew
};

class PinTrack : public testing::TestWithParam<PinCase> {};

TEST_P(PinTrack, ThePinKeepsToItsLineAndRollsOnlyOverTheBoard) {
  const PinCase& c = GetParam();
  Outcome r = playFlattening(kToRoll + "press \"rolling pin\"\n" + c.gesture +
                             "dump \"rolling pin\"\ndump @DoughFlattening.amount1\n");
  ASSERT_EQ(r.status, 0) << r.err;
  auto pin = r.state("rolling pin");
  EXPECT_EQ(num(pin["position"][0]), 0.0f);
  EXPECT_FLOAT_EQ(num(pin["position"][1]), c.y);
  if (c.rolls)
    EXPECT_GT(num(r.value("@DoughFlattening.amount1")), 0.0f);
  else
    EXPECT_EQ(num(r.value("@DoughFlattening.amount1")), 0.0f);
}

INSTANTIATE_TEST_SUITE_P(
    Pointer, PinTrack,
    testing::Values(PinCase{"HighAboveTheBoard", "circle 3 2.4 0.3 0.5\nmove 3 2\n", -0.45f, false},
                    PinCase{"BelowTheBoard", "circle -3 -2.5 0.3 0.5\nmove -3 -2.8\n", -1.45f,
                            false},
                    PinCase{"FarRightButLevelWithTheBoard",
                            rollFrames(10, 4.2f) + "move 4.2 -0.95\n", -0.95f, true}),
    [](const testing::TestParamInfo<PinCase>& i) { return i.param.name; });

TEST(DoughFlattening, ReleasingThePinHalfwayKeepsTheRolling) {
  Outcome r = playFlattening(kToRoll + "press \"rolling pin\"\n" + rollFrames(20) +
                             "release\ndump @DoughFlattening.amount1\ndump \"rolling pin\"\n"
                             "press \"rolling pin\"\ndump @DoughFlattening.amount1\n" +
                             rollFrames(10) + "dump @DoughFlattening.amount1\n" +
                             rollFrames(12, 0, 10) + "dump @DoughFlattening.putFlatDough\n");
  ASSERT_EQ(r.status, 0) << r.err;
  auto grown = r.values("@DoughFlattening.amount1");
  ASSERT_EQ(grown.size(), 3u);
  EXPECT_EQ(num(grown[0]), floatSteps(10, 0.05f));
  EXPECT_EQ(grown[1], grown[0]);
  EXPECT_GT(num(grown[2]), num(grown[0]));
  EXPECT_EQ(r.value("@DoughFlattening.putFlatDough"), true);
  auto pin = r.state("rolling pin");
  EXPECT_FLOAT_EQ(num(pin["position"][0]), 2.95f);
}

TEST(DoughFlattening, PinHeldStillRollsNothing) {
  Outcome r = playFlattening(kToRoll +
                             "press \"rolling pin\"\nmove 0 -0.95\nmove 0 -0.95\n"
                             "dump @DoughFlattening.amount1\nhold 1\n"
                             "dump @DoughFlattening.amount1\n");
  ASSERT_EQ(r.status, 0) << r.err;
  auto grown = r.values("@DoughFlattening.amount1");
  ASSERT_EQ(grown.size(), 2u);
  EXPECT_EQ(grown[1], grown[0]);
}

TEST(DoughFlattening, WhereTwoBallsOverlapTheLaterIsHeldAndTheOtherWaitsWhileOneIsDown) {
  // (-3.2, -1.15) lies in both balls
  Outcome r = playFlattening(
      "wait 1.6\npress -3.2 -1.15\ndump @DoughFlattening.selectedItem\ndump indicator\nrelease\n"
      "dump \"dough ball\"\ndrag \"dough ball (1)\" board 0.5\nwait 0.2\npress \"dough ball\"\n"
      "dump @DoughFlattening.selectedItem\nrelease\n");
  ASSERT_EQ(r.status, 0) << r.err;
  auto held = r.of("state");
  ASSERT_GE(held.size(), 1u);
  EXPECT_EQ(held[0]["object"], "dough ball (1)");
  EXPECT_EQ(r.state("indicator")["active"], true);
  EXPECT_EQ(r.state("dough ball")["animation"], "JellyEffect1");  // back after the release
  auto later = r.values("@DoughFlattening.selectedItem");
  ASSERT_EQ(later.size(), 1u);
  EXPECT_TRUE(later[0].is_null());
}

TEST(DoughFlattening, TheScenarioPlatesBothBreadsAndLeadsToTheFilling) {
  std::string script = gametest::scenarioFile("dough_flattening.txt");
  ASSERT_FALSE(script.empty());
  Outcome r = playFlattening(script);
  ASSERT_EQ(r.status, 0) << r.err;
  auto requests = r.of("load_request");
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[1]["name"], "15. FillingBreadScene");
  EXPECT_EQ(r.of("sound", {{"op", "effect"}, {"clip", "end"}}).size(), 1u);
  EXPECT_EQ(r.of("particle", {{"object", "plate sparkles"}, {"op", "play"}}).size(), 2u);
}

TEST(DoughFlattening, AfterTheLastBreadThePlateIsInTheMiddleWithBoth) {
  std::string script = gametest::scenarioFile("dough_flattening.txt");
  auto cut = script.find("tap button");
  ASSERT_NE(cut, std::string::npos);
  Outcome r = playFlattening(script.substr(0, cut) +
                             "dump plate\ndump \"plated bread\"\ndump \"plated bread (1)\"\n"
                             "dump board\ndump \"rolling pin\"\ndump button\n"
                             "press bread\ndump @DoughFlattening.selectedItem\n");
  ASSERT_EQ(r.status, 0) << r.err;
  auto plate = r.state("plate");
  EXPECT_FLOAT_EQ(num(plate["position"][0]), 0.0f);
  EXPECT_FLOAT_EQ(num(plate["position"][1]), -1.0f);
  EXPECT_EQ(r.state("plated bread")["active"], true);
  EXPECT_EQ(r.state("plated bread (1)")["active"], true);
  EXPECT_EQ(r.state("board")["active"], false);
  EXPECT_EQ(r.state("rolling pin")["active"], false);
  EXPECT_EQ(r.state("button")["active"], true);
  // the bread left on the board, at scale 0, cannot be taken again
  EXPECT_TRUE(r.value("@DoughFlattening.selectedItem").is_null());
}

}  // namespace

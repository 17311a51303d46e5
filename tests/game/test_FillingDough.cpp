// The paratha filling station: two spoonfuls, twenty rubbing steps, the loaded spoon's resting
// place, the order of the sheets and the paratha's return.
#include <gtest/gtest.h>

#include "tests/game/harness.h"
#include "tests/game/scenario_file.h"

namespace {

using gametest::Outcome;

// Plays the filling station headless from scripted pointer input and checks what the scene reports
// back. The string constants are script fragments that each carry on from where the one before
// leaves the station, so tests join them in playing order and append their own gestures and dumps.
// playFilling runs the joined script and returns an Outcome, from which the tests pick object
// states, controller fields, sounds and load requests. Repeated dumps of one name come back as a
// list in script order, which is how before and after are compared.
const std::string kToSpoon = "wait 1.6\ndrag sheet flour 0.5\nwait 0.2\n";
const std::string kScoop = "drag spoon bowl 0.5\nwait 3.3\n";
const std::string kTip = "drag spoon flour 0.5\nwait 4.8\n";
// Must stay below the pieces it joins: constants in one file are initialised from top to bottom,
// and a piece used earlier would not be constructed yet.
const std::string kToSpread = kToSpoon + kScoop + kTip + kScoop + kTip;

// Each call starts the scene from its opening, so a script has to bring the station to the wanted
// stage itself; nothing carries over from another test.
Outcome playFilling(const std::string& script) {
  gametest::Scenario s;
  s.start = "15. FillingBreadScene";
  s.noServices = true;
  s.script = script;
  return gametest::play(s);
}

// Narrows the JSON number to float, so that exact comparisons with float sums are possible. Throws
// on null or a string.
float num(const nlohmann::json& j) { return j.get<float>(); }

// Rubbing frames over the heap, each at a new point.
std::string rubFrames(int frames, int first = 0) {
  std::string s;
  // The parity of i picks the side, and `first` carries the count on between batches.
  // rubFrames(19) ends with i = 18 at x = -0.05, so rubFrames(1, 19) starts at 0.05; starting
  // again from 0 would repeat the last point and rub nothing.
  for (int i = first; i < first + frames; ++i)
    s += i % 2 ? "move 0.05 -0.85\n" : "move -0.05 -0.85\n";
  return s;
}

TEST(FillingDough, TheFillingTakesTwoSpoonfulsFromTheBowl) {
  Outcome r =
      playFilling(kToSpoon + kScoop + kTip + "dump filling\ndump \"bowl mash\"\n" + kScoop + kTip +
                  "dump filling\ndump \"bowl mash\"\ndump spoon\ndump bowl\ndump indicator\n"
                  "dump @FillingDough.counter\ndump @FillingDough.useSpoon\n");
  ASSERT_EQ(r.status, 0) << r.err;
  auto heap = r.of("state", {{"object", "filling"}});
  auto mash = r.of("state", {{"object", "bowl mash"}});
  // Checked with ASSERT because the lines below index both lists. Between the two readings the
  // heap grows from 0.5 to 1 while the bowl's mash shrinks from 0.75 to 0.5.
  ASSERT_EQ(heap.size(), 2u);
  ASSERT_EQ(mash.size(), 2u);
  EXPECT_FLOAT_EQ(num(heap[0]["scale"][0]), 0.5f);
  EXPECT_FLOAT_EQ(num(mash[0]["scale"][0]), 0.75f);
  EXPECT_FLOAT_EQ(num(heap[1]["scale"][0]), 1.0f);
  EXPECT_FLOAT_EQ(num(mash[1]["scale"][0]), 0.5f);
  EXPECT_EQ(r.state("spoon")["active"], false);
  EXPECT_EQ(r.state("bowl")["active"], false);
  EXPECT_EQ(r.state("indicator")["active"], true);  // the hand is next
  EXPECT_EQ(r.value("@FillingDough.counter"), 0);
  EXPECT_EQ(r.value("@FillingDough.useSpoon"), false);
}

TEST(FillingDough, SpreadingTakesTwentyRubbingStepsAndThenNothingMore) {
  float left = 1, spread = 0;
  // Repeats the subtraction and addition step by step instead of multiplying by 19, since the sums
  // are compared exactly and must gather the same float rounding.
  for (int i = 0; i < 19; ++i) {
    left -= 0.05f;
    spread += 0.05f;
  }
  Outcome r =
      playFilling(kToSpread + "press cursor\ndump indicator\n" + rubFrames(19) +
                  "dump @FillingDough.val2\ndump @FillingDough.val3\n" + rubFrames(1, 19) +
                  "dump @FillingDough.val2\ndump @FillingDough.val3\ndump filling\n"
                  "dump \"spread filling\"\ndump @FillingDough.useBread\ndump \"sheet (1)\"\n"
                  "dump @FillingDough.cursor\n" +
                  rubFrames(10, 20) + "dump @FillingDough.val2\ndump filling\n");
  ASSERT_EQ(r.status, 0) << r.err;
  auto val2 = r.values("@FillingDough.val2");
  auto val3 = r.values("@FillingDough.val3");
  // The readings of val2 come after 19 steps, after 20, and after ten more frames; val3 is read
  // only at the first two.
  ASSERT_EQ(val2.size(), 3u);
  ASSERT_EQ(val3.size(), 2u);
  EXPECT_EQ(num(val2[0]), left);
  EXPECT_GT(num(val2[0]), 0.0f);
  EXPECT_EQ(num(val3[0]), spread);
  EXPECT_EQ(num(val2[1]), 1.0f);  // passed 0 on the twentieth step, and back to its start
  EXPECT_EQ(num(val3[1]), 0.0f);
  auto heap = r.of("state", {{"object", "filling"}});
  ASSERT_EQ(heap.size(), 2u);
  EXPECT_EQ(num(heap[0]["scale"][0]), 0.0f);
  EXPECT_EQ(num(heap[1]["scale"][0]), 0.0f);  // further rubbing changes nothing
  EXPECT_EQ(num(val2[2]), 1.0f);
  EXPECT_FLOAT_EQ(num(r.state("spread filling")["scale"][0]), 1.0f);
  EXPECT_EQ(r.value("@FillingDough.useBread"), false);
  EXPECT_EQ(r.state("sheet (1)")["animation"], "JellyEffect1");
  EXPECT_TRUE(r.value("@FillingDough.cursor").is_null());
  // the hint goes as the hand is taken
  EXPECT_EQ(r.of("state", {{"object", "indicator"}}).front()["active"], false);
}

TEST(FillingDough, AHandHeldStillRubsNothing) {
  Outcome r = playFilling(kToSpread +
                          "press cursor\nmove 0 -0.85\ndump @FillingDough.val2\n"
                          "move 0 -0.85\nhold 1\ndump @FillingDough.val2\n");
  ASSERT_EQ(r.status, 0) << r.err;
  auto val2 = r.values("@FillingDough.val2");
  ASSERT_EQ(val2.size(), 2u);
  // Shows that the first move did rub. Without this, the equality below would also hold if rubbing
  // had never begun.
  EXPECT_LT(num(val2[0]), 1.0f);
  EXPECT_EQ(val2[1], val2[0]);
}

struct ReleaseCase {
  // Becomes the end of the test's name, so it must be unique in the suite and made of letters,
  // digits or underscores.
  const char* name;
  std::string before;  // the station up to the hold
  std::string hold;    // the press and the drag, let go by the dump's frame
  const char* item;
  float x, y;  // where the item is after the release
  bool animated;
};

class Release : public testing::TestWithParam<ReleaseCase> {};

TEST_P(Release, TheItemGoesWhereItBelongs) {
  const ReleaseCase& c = GetParam();
  // No wait stands between the release and the dump, so the item must already be in place by then.
  // The quotes keep a name with a space, such as "flatten bread2", in one piece.
  Outcome r = playFilling(c.before + c.hold + "release\ndump \"" + c.item + "\"\n");
  ASSERT_EQ(r.status, 0) << r.err;
  auto s = r.state(c.item);
  EXPECT_FLOAT_EQ(num(s["position"][0]), c.x);
  EXPECT_FLOAT_EQ(num(s["position"][1]), c.y);
  EXPECT_EQ(s["layer"], "Default_Layer");
  // Both sides are booleans: an animated item must name some animation, whichever it is, and any
  // other must have none.
  EXPECT_EQ(s["animation"].is_null(), !c.animated);
}

// The two spoon cases make the same gesture and differ only in kScoop beforehand, so the load
// alone decides between (-2.42, -0.3) and (-3.5, -0.1).
INSTANTIATE_TEST_SUITE_P(
    Items, Release,
    testing::Values(
        // the loaded spoon rests above the bowl, wherever it is let go but the board
        ReleaseCase{"LoadedSpoonAwayFromTheBoard", kToSpoon + kScoop,
                    "press spoon\nmove 3 2\nmove 3.1 2\n", "spoon", -2.42f, -0.3f, true},
        ReleaseCase{"EmptySpoonGoesHome", kToSpoon, "press spoon\nmove 3 2\nmove 3.1 2\n", "spoon",
                    -3.5f, -0.1f, true},
        ReleaseCase{"SheetGoesBackToItsPlate", "wait 1.6\n", "press sheet\nmove 3 2\n", "sheet",
                    3.2f, -0.42f, true},
        // the paratha comes back without its attention animation
        ReleaseCase{"ParathaAwayFromThePlate",
                    kToSpread + "drag cursor 0 -0.85 0.4\ncircle 0 -0.85 0.15 1\nwait 0.3\n"
                                "drag \"sheet (1)\" flour 0.5\nwait 0.2\n",
                    "press \"flatten bread2\"\nmove -3 1\nmove -3.1 1\n", "flatten bread2", 0,
                    -0.9f, false}),
    [](const testing::TestParamInfo<ReleaseCase>& i) { return i.param.name; });

TEST(FillingDough, OnlyTheFirstSheetReacts) {
  // (3.25, -0.96) lies in the second sheet only
  Outcome r = playFilling(
      "wait 1.6\npress 3.25 -0.96\ndump @FillingDough.selectedItem\nrelease\n"
      "press sheet\ndump @FillingDough.selectedItem\n");
  ASSERT_EQ(r.status, 0) << r.err;
  auto held = r.values("@FillingDough.selectedItem");
  // Only the empty reading counts as a value. The second dump finds an object in the field and
  // prints that object's state line, which is why the sheet is looked up under "state" below.
  ASSERT_EQ(held.size(), 1u);
  EXPECT_TRUE(held[0].is_null());
  EXPECT_EQ(r.of("state").back()["object"], "sheet");
}

TEST(FillingDough, TheScenarioFillsTheParathaAndLeadsToTheFrying) {
  std::string script = gametest::scenarioFile("paratha_filling.txt");
  ASSERT_FALSE(script.empty());
  Outcome r = playFilling(script);
  ASSERT_EQ(r.status, 0) << r.err;
  auto requests = r.of("load_request");
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[1]["name"], "16. MakingParathaScene");
  EXPECT_EQ(r.of("particle", {{"object", "mash drop"}, {"op", "play"}}).size(), 2u);
  EXPECT_EQ(r.of("sound", {{"op", "effect"}, {"clip", "end"}}).size(), 1u);
}

}  // namespace

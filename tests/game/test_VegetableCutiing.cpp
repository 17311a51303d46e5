// The cutting board: the opening, the counter, the knife's passes and taps, the chilli's pieces,
// the plate's cycle, the end and the route by dish.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <random>
#include <sstream>

#include "tests/game/harness.h"

namespace {

using gametest::json;
using gametest::Outcome;
using gametest::Scenario;

// Serves as the starting scene and also as the one scene a dish without a next station may have
// visited.
const char* const kScene = "4. VegetableCuttingScene";
const char* const kField = "@VegetableCutiing.";

// The dish choice matters for the route at the end, so most tests leave it at 0. Route and
// BoardPresses pass their own.
Outcome cutting(const std::string& script, int choice = 0) {
  Scenario s;
  s.start = kScene;
  s.noServices = true;
  s.choice = choice;
  s.script = script;
  return gametest::play(s);
}

// Names with spaces or a path, such as "onion pile", must be quoted to count as one word of the
// script.
std::string q(const std::string& name) { return "\"" + name + "\""; }
std::string field(const std::string& f) { return std::string(kField) + f; }

// Script pieces, played as a player would.
std::string bring(const std::string& v) { return "tap " + q(v + " button") + "\nwait 1.2\n"; }
// The name goes in without quotes, which works because the four vegetables have one-word names.
std::string toBoard(const std::string& v) { return "drag " + v + " board 0.5\nwait 0.1\n"; }
// The drag brings the knife to the cutting area, and the 1.1 s wait gives it time to settle beside
// the first piece before a tap follows.
const std::string kKnifeIn = "drag knife boundary 0.5\nwait 1.1\n";
// TapCount searches its script for this exact text to cut off the last tap, so a tap that ends a
// pass must be built from this constant.
const std::string kTap = "tap knife\nwait 1.1\n";
std::string taps(int n) {
  std::string s;
  for (int k = 0; k < n; ++k) s += kTap;
  return s;
}
// Every pass of a vegetable: the knife dragged in, then its taps.
std::string passes(const std::vector<int>& cuts) {
  // The knife goes home after each pass, so every pass begins with a new drag. {1, 2, 4} gives
  // three drags and seven taps.
  std::string s;
  for (int n : cuts) s += kKnifeIn + taps(n);
  return s;
}
// The number of pieces doubles with each pass and each piece takes one tap. The onion has a fourth
// pass of 8. The chilli is cut in another way and has its own script in chilliCuts().
std::vector<int> passesOf(const std::string& v) {
  return v == "onion" ? std::vector<int>{1, 2, 4, 8} : std::vector<int>{1, 2, 4};
}
// The 3.2 s wait covers the plate's cycle of 1 s at rest, 1 s out and 1 s back, so the next
// vegetable finds the plate in place.
std::string pileToPlate(const std::string& v) {
  return "drag " + q(v + " pile") + " plate 0.5\nwait 3.2\n";
}
// One drag serves all five cuts, because the knife moves on from mark to mark by itself. The last
// tap waits 2.1 s instead of 1.6 s, leaving time for the knife to go home.
std::string chilliCuts() {
  std::string s = "drag knife \"chilli pieces/cut mark 0\" 0.5\nwait 0.6\n";
  for (int k = 0; k < 5; ++k) s += k == 4 ? "tap knife\nwait 2.1\n" : "tap knife\nwait 1.6\n";
  return s;
}
std::string chilliToPlate() {
  std::string s;
  // Pieces 0 to 4 are carried. The chilli falls into six pieces, and the plate has a place for
  // five.
  for (int k = 0; k < 5; ++k)
    s += "drag \"chilli pieces/chilli piece " + std::to_string(k) + "\" plate 0.5\nwait 0.1\n";
  return s;
}
// Takes one vegetable from its button to the plate and waits for the plate's cycle. For the
// chilli, the last piece's 0.1 s and the 3.1 s here make up the same 3.2 s as in pileToPlate().
std::string whole(const std::string& v) {
  if (v == "chilli") return bring(v) + toBoard(v) + chilliCuts() + chilliToPlate() + "wait 3.1\n";
  return bring(v) + toBoard(v) + passes(passesOf(v)) + pileToPlate(v);
}

// Returns every dump of one object in script order, for tests that compare before and after. The
// object goes by its bare name, without the path that the script may have used.
std::vector<json> states(const Outcome& r, const std::string& object) {
  return r.of("state", {{"object", object}});
}
// Reads the world position. The chilli's pieces are checked by `local_position` instead, relative
// to their parent.
double x(const json& state) { return state["position"][0]; }
double y(const json& state) { return state["position"][1]; }
// Degrees about z in (-180, 180].
double turn(const json& state) {
  // std::fmod keeps the sign of its input, so d lies between -360 and 360 and one correction is
  // enough: 270 becomes -90, and -270 becomes 90.
  double d = std::fmod(state["rotation"].get<double>(), 360.0);
  if (d > 180) d -= 360;
  if (d <= -180) d += 360;
  return d;
}

// A file that cannot be opened gives an empty string and no error, so the caller has to check what
// it got. Route does so by searching for the button press.
std::string readScenario(const std::string& name) {
  std::ifstream in(std::string(TADKA_SOURCE_DIR) + "/scenarios/" + name);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// ---- Scene data --------------------------------------------------------------------------------

TEST(VegetableCuttingScene, ListsFitTheFourVegetablesAndTheChillisCuts) {
  // A missing or broken file makes json::parse throw, which fails the test here and not in the
  // checks below.
  std::ifstream in(gametest::buildAssets() + "/scenes/vegetable_cutting.json");
  const json scene = json::parse(in);
  json f;
  // Objects without controllers give an empty array and are passed over. If no object has the
  // controller, `f` stays null and the assertion after the loop stops the test.
  for (const json& o : scene["objects"])
    for (const json& c : o.value("controllers", json::array()))
      if (c["class"] == "VegetableCutiing") f = c["fields"];
  ASSERT_TRUE(f.is_object());
  // The order counts as well as the names: the controller's `index` refers to this list, so the
  // tomato is 1.
  EXPECT_EQ(f["vegetables"], json({"onion", "tomato", "cheese", "chilli"}));
  EXPECT_EQ(f["vegeButton"].size(), f["vegetables"].size());
  EXPECT_EQ(f["chilli"], "chilli");
  // Five cuts make six pieces, hence one entry more than there are cut marks. The plate has one
  // place per mark, as the sixth piece is not carried.
  EXPECT_EQ(f["chilliArray"].size(), f["chilliArea"].size() + 1);
  EXPECT_EQ(f["chilliPlateArea"].size(), f["chilliArea"].size());
  EXPECT_EQ(f["onionSprite"].size(), 8u);
  EXPECT_EQ(f["tomatoSprite"].size(), 6u);
  EXPECT_EQ(f["cheeseSprite"].size(), 6u);
  // One finished plate for each vegetable, shown together when the last one is done.
  EXPECT_EQ(f["plates"].size(), 4u);
  // the completion draws a cheer from the scene's sound service
  Outcome r = cutting("dump @SoundManager.arrayOfCheerUps\n");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_FALSE(r.value("@SoundManager.arrayOfCheerUps").empty());
}

// ---- Opening and the counter -------------------------------------------------------------------

struct EarlyCase {
  // Tells a reader of the table what the case is about. It is not used in the test's name, where
  // its spaces and commas are not allowed.
  const char* what;
  std::string script;
};

class BeforeTheFirstVegetable : public testing::TestWithParam<EarlyCase> {};

// Each case tries the knife or the board too early. No click and no cut may sound, and the knife
// must still lie at its rest place (2.4, -2.3).
TEST_P(BeforeTheFirstVegetable, NothingOnTheBoardResponds) {
  Outcome r =
      cutting(GetParam().script + "dump knife\ndump onion\n" + "dump " + field("stop") + "\n");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(r.of("sound", {{"clip", "buttonClick"}}).empty());
  EXPECT_TRUE(r.of("sound", {{"clip", "cutting"}}).empty());
  json knife = r.state("knife");
  EXPECT_NEAR(x(knife), 2.4, 1e-4);
  EXPECT_NEAR(y(knife), -2.3, 1e-4);
  EXPECT_NEAR(y(r.state("onion")), 1.32, 1e-4);  // on the counter or still off screen
}

// The third case presses at (-3.2, 1.32), which is on the vegetable's way from -8 to -1.56, about
// 0.3 s after its button. The names come out as Case0, Case1 and Case2.
INSTANTIATE_TEST_SUITE_P(
    Presses, BeforeTheFirstVegetable,
    testing::Values(
        EarlyCase{"before the station opens", "wait 0.5\n" + kKnifeIn + "tap board\ntap knife\n"},
        EarlyCase{"after it opened, with no vegetable", "wait 5.5\n" + kKnifeIn + kTap},
        EarlyCase{"while the vegetable slides in",
                  "wait 0.2\ntap \"onion button\"\nwait 0.3\ndrag -3.2 1.32 -0.3 -1.1 0.3\n"
                  "wait 1\n"}),
    [](const testing::TestParamInfo<EarlyCase>& i) { return "Case" + std::to_string(i.index); });

// The second button must free the counter first: the onion goes back to its parking place at x =
// -8, still fully opaque, and the tomato takes its place at -1.56.
TEST(VegetableCutiing, ASecondButtonSendsTheWaitingVegetableOffToTheLeft) {
  Outcome r = cutting(bring("onion") + bring("tomato") + "dump onion\ndump tomato\n" +
                      "dump \"panel/onion button\"\ndump @VegetableCutiing.items[0]\n" + "dump " +
                      field("index") + "\n");
  ASSERT_EQ(r.status, 0) << r.err;
  json onion = r.state("onion");
  EXPECT_NEAR(x(onion), -8, 1e-4);
  EXPECT_NEAR(y(onion), 1.32, 1e-4);
  EXPECT_EQ(onion["alpha"], 255);
  EXPECT_NEAR(x(r.state("tomato")), -1.56, 1e-4);
  // the onion's button stays in play; the tomato is the one on offer
  EXPECT_TRUE(r.state("onion button")["interactable"]);
  const auto tomato = states(r, "tomato");
  // The tomato is dumped twice, once by name and once through items[0]. Equal positions show that
  // the list's first entry is the tomato.
  ASSERT_EQ(tomato.size(), 2u);
  EXPECT_EQ(tomato[1]["position"], tomato[0]["position"]);
  EXPECT_EQ(r.value(field("index")), 1);
}

class BoardDrop : public testing::TestWithParam<const char*> {};

// The drop works alike for all four up to the board, where the kinds part: the chilli has its own
// value in `vegeObject`, while the others share "object".
TEST_P(BoardDrop, OnlyTheTomatoWritesDone) {
  const std::string v = GetParam();
  Outcome r = cutting(bring(v) + toBoard(v) + "dump " + field("vegeObject") + "\ndump " +
                      field("useKnife") + "\ndump " + v + "\n");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.logFrames("done").size(), v == "tomato" ? 1u : 0u);
  EXPECT_EQ(r.value(field("vegeObject")), v == "chilli" ? "chilli" : "object");
  EXPECT_EQ(r.value(field("useKnife")), true);
  if (v != "chilli") {
    // All whole vegetables snap to this one place on the board, wherever within it they were
    // dropped.
    EXPECT_NEAR(x(r.state(v)), -0.29, 1e-4);
    EXPECT_NEAR(y(r.state(v)), -1.06, 1e-4);
  } else {
    // The whole chilli is hidden, because its separate pieces lie on the board in its place.
    EXPECT_FALSE(r.state(v)["active"]);
  }
  EXPECT_EQ(r.of("particle", {{"object", "board sparkles"}, {"op", "play"}}).size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Vegetables, BoardDrop,
                         testing::Values("onion", "tomato", "cheese", "chilli"));

// ---- The knife ---------------------------------------------------------------------------------

struct TapCase {
  // `taps` is the sum over all passes: 1 + 2 + 4 = 7 for tomato and cheese, and 1 + 2 + 4 + 8 = 15
  // for the onion.
  const char* vegetable;
  int taps;
};

class TapCount : public testing::TestWithParam<TapCase> {};

// Plays the vegetable twice, once in full and once without the last tap, so that the pile's
// appearance is tied to that very tap.
TEST_P(TapCount, ThePileShowsAfterTheLastTapAndNotBefore) {
  const std::string v = GetParam().vegetable;
  const std::string pile = v + " pile";
  std::string all = bring(v) + toBoard(v) + passes(passesOf(v));
  // the same run without its very last tap
  std::string short1 = all.substr(0, all.rfind(kTap));
  Outcome full = cutting(all + "dump " + q(pile) + "\ndump " + field("counter") + "\n");
  // The added 1.2 s makes up for the wait lost with the tap, so the pile is missing for want of a
  // cut and not for want of time.
  Outcome less = cutting(short1 + "wait 1.2\ndump " + q(pile) + "\n");
  ASSERT_EQ(full.status, 0) << full.err;
  ASSERT_EQ(less.status, 0) << less.err;
  EXPECT_EQ(static_cast<int>(full.of("sound", {{"clip", "cutting"}}).size()), GetParam().taps);
  EXPECT_TRUE(full.state(pile)["active"]);
  EXPECT_FALSE(full.state(pile)["animation"].is_null());
  // The pass counter starts again from 0 once the pile shows, ready for the next vegetable.
  EXPECT_EQ(full.value(field("counter")), 0);
  EXPECT_FALSE(less.state(pile)["active"]);
}

INSTANTIATE_TEST_SUITE_P(Vegetables, TapCount,
                         testing::Values(TapCase{"tomato", 7}, TapCase{"cheese", 7},
                                         TapCase{"onion", 15}));

// Pass 0 is a single cut, after which the knife goes home. Tapping it there picks it up and puts
// it back without cutting, since it has not been dragged to the board.
TEST(VegetableCutiing, AfterTheFirstCutTheKnifeRestsAndATapPicksItUp) {
  Outcome r = cutting(bring("tomato") + toBoard("tomato") + kKnifeIn + kTap + "dump knife\n" +
                      "dump " + field("cutInHalf") + "\ndump " + field("useKnife") + "\n" +
                      "tap knife\nwait 0.2\ndump knife\ndump left\ndump right\ndump tomato\n" +
                      "dump " + field("counter") + "\n");
  ASSERT_EQ(r.status, 0) << r.err;
  auto knife = states(r, "knife");
  ASSERT_EQ(knife.size(), 2u);
  // One dump was made before the idle tap and one after it, and both must find the knife at rest.
  for (const json& k : knife) {
    EXPECT_NEAR(x(k), 2.4, 1e-4);
    EXPECT_NEAR(y(k), -2.3, 1e-4);
  }
  EXPECT_EQ(r.values(field("cutInHalf"))[0], false);
  EXPECT_EQ(r.values(field("useKnife"))[0], true);
  EXPECT_EQ(r.of("sound", {{"clip", "cutting"}}).size(), 1u);      // the second tap cut nothing
  EXPECT_EQ(r.of("sound", {{"clip", "buttonClick"}}).size(), 3u);  // vegetable, knife, knife
  EXPECT_TRUE(r.state("left")["active"]);
  EXPECT_TRUE(r.state("right")["active"]);
  EXPECT_FALSE(r.state("tomato")["active"]);
  // One pass is complete and the idle tap must not count as another.
  EXPECT_EQ(r.value(field("counter")), 1);
}

// The knife has no sprite of its own: its state reports the layer of the art it is drawn by, at
// rest and while it is held.
TEST(VegetableCutiing, TheKnifeReportsTheLayerOfItsArt) {
  Outcome r = cutting("dump knife\n" + bring("tomato") + toBoard("tomato") +
                      "drag knife boundary 0.5\ndump knife\n");
  ASSERT_EQ(r.status, 0) << r.err;
  auto knife = states(r, "knife");
  // The second dump follows the drag with no wait between, while the knife is in use over the
  // board and drawn above everything else.
  ASSERT_EQ(knife.size(), 2u);
  EXPECT_EQ(knife[0]["layer"], "Default_Layer");
  EXPECT_EQ(knife[0]["order"], 20);
  EXPECT_EQ(knife[1]["layer"], "Drag_Layer");
  EXPECT_FALSE(knife[0].contains("picture"));  // the picture stays the art's own
}

// The first pass leaves the halves `left` and `right`. In the second, one drag puts the knife
// beside `left`, the first tap cuts it, the knife moves to `right`, and the next tap cuts that.
TEST(VegetableCutiing, TwoTapsInPassOneCutLeftThenRightWithoutADrag) {
  Outcome r = cutting(bring("tomato") + toBoard("tomato") + kKnifeIn + kTap + kKnifeIn +
                      "dump knife\ndump left\n" + kTap + "dump knife\ndump right\ndump left\n" +
                      "dump left1\ndump right1\n" + kTap + "dump right\ndump left2\ndump right2\n" +
                      "dump " + field("counter") + "\n");
  ASSERT_EQ(r.status, 0) << r.err;
  auto knife = states(r, "knife");
  auto left = states(r, "left");
  auto right = states(r, "right");
  ASSERT_EQ(knife.size(), 2u);
  // The knife's place is reckoned from the piece it is to cut, 0.15 to the left of its middle, so
  // it follows wherever the piece lies.
  EXPECT_NEAR(x(knife[0]), x(left[0]) - 0.15, 1e-4);   // snapped beside `left`
  EXPECT_NEAR(x(knife[1]), x(right[0]) - 0.15, 1e-4);  // moved on beside `right` by itself
  EXPECT_NEAR(y(knife[1]), y(right[0]), 1e-4);
  // A cut half is hidden at once and its two quarters are shown. `right` stays whole until its own
  // tap.
  EXPECT_FALSE(left[1]["active"]);
  EXPECT_TRUE(right[0]["active"]);
  EXPECT_FALSE(right[1]["active"]);
  EXPECT_TRUE(r.state("left1")["active"]);
  EXPECT_TRUE(r.state("right1")["active"]);
  EXPECT_EQ(r.of("sound", {{"clip", "cutting"}}).size(), 3u);
  // Two passes are done after three cuts, so the counter goes up by pass and not by tap.
  EXPECT_EQ(r.value(field("counter")), 2);
}

// The expected x of the four quarters from left to right: l1 and r1 come from the left half, l2
// and r2 from the right half.
struct HalvesCase {
  const char* vegetable;
  double l1, r1, l2, r2;
};

class QuarterLayout : public testing::TestWithParam<HalvesCase> {};

// Stops after the second pass, when the quarters lie on the board uncut. All share one height, so
// the vegetables differ in x alone.
TEST_P(QuarterLayout, CheeseQuartersLieWiderApart) {
  const HalvesCase& c = GetParam();
  const std::string v = c.vegetable;
  Outcome r = cutting(bring(v) + toBoard(v) + passes({1, 2}) +
                      "dump left1\ndump right1\ndump left2\ndump right2\n");
  ASSERT_EQ(r.status, 0) << r.err;
  const double want[] = {c.l1, c.r1, c.l2, c.r2};
  const char* names[] = {"left1", "right1", "left2", "right2"};
  for (int k = 0; k < 4; ++k) {
    EXPECT_NEAR(x(r.state(names[k])), want[k], 1e-4) << names[k];
    EXPECT_NEAR(y(r.state(names[k])), -1.08, 1e-4) << names[k];
  }
}

// The gap within the left half is 0.52 for onion and tomato (-1.3 to -0.78) but 0.99 for cheese
// (-1.72 to -0.73). The right half has 0.5 against 0.96.
INSTANTIATE_TEST_SUITE_P(Vegetables, QuarterLayout,
                         testing::Values(HalvesCase{"onion", -1.3, -0.78, 0.1, 0.6},
                                         HalvesCase{"tomato", -1.3, -0.78, 0.1, 0.6},
                                         HalvesCase{"cheese", -1.72, -0.73, 0.3, 1.26}));

// The onion is dumped after pass 1 and again after its last pass, to see the quarters turn and
// turn back. The tomato is dumped once after the same two passes and must not have turned.
TEST(VegetableCutiing, OnionQuartersTurnForPassTwoAndBackWhenThePileShows) {
  const char* quarters[] = {"left1a", "right1a", "left2a", "right2a"};
  auto dumps = [&] {
    std::string s;
    for (const char* n : quarters) s += std::string("dump ") + n + "\n";
    return s;
  };
  Outcome onion = cutting(bring("onion") + toBoard("onion") + passes({1, 2}) + dumps() +
                          passes({4, 8}) + dumps() + "dump \"onion pile\"\n");
  Outcome tomato = cutting(bring("tomato") + toBoard("tomato") + passes({1, 2}) + dumps());
  ASSERT_EQ(onion.status, 0) << onion.err;
  ASSERT_EQ(tomato.status, 0) << tomato.err;
  // Left quarters turn by 90 degrees one way and right quarters by 90 the other, so the signs
  // alternate in the order of `quarters`.
  const double turned[] = {90, -90, 90, -90};
  for (int k = 0; k < 4; ++k) {
    auto s = states(onion, quarters[k]);
    ASSERT_EQ(s.size(), 2u);
    EXPECT_NEAR(turn(s[0]), turned[k], 1e-3) << quarters[k];
    EXPECT_TRUE(s[0]["active"]);
    // The quarters are used again, so their turn must be undone by the time the pile shows.
    EXPECT_NEAR(turn(s[1]), 0, 1e-3) << quarters[k];
    EXPECT_NEAR(turn(tomato.state(quarters[k])), 0, 1e-3) << quarters[k];
  }
  EXPECT_TRUE(onion.state("onion pile")["active"]);
}

// All six pieces are dumped before the first cut and after the fifth. The differences show how far
// each cut moved its piece.
TEST(VegetableCutiing, FiveChilliCutsSlideThePiecesLessEachTime) {
  std::string dumps;
  for (int k = 0; k < 6; ++k)
    dumps += "dump \"chilli pieces/chilli piece " + std::to_string(k) + "\"\n";
  Outcome r = cutting(bring("chilli") + toBoard("chilli") + dumps + chilliCuts() + dumps + "dump " +
                      field("dist") + "\ndump " + field("pickChilli") + "\ndump knife\n");
  ASSERT_EQ(r.status, 0) << r.err;
  // Each cut slides its piece 0.15 less than the one before: 0.5 - 0.15k for k = 0 to 4, so the
  // fifth goes back by 0.1. The sixth has no cut of its own and stays put.
  const double slides[] = {0.5, 0.35, 0.2, 0.05, -0.1, 0};
  for (int k = 0; k < 6; ++k) {
    auto s = states(r, "chilli piece " + std::to_string(k));
    ASSERT_EQ(s.size(), 2u);
    EXPECT_NEAR(s[1]["local_position"][0].get<double>() - s[0]["local_position"][0].get<double>(),
                slides[k], 1e-4)
        << "piece " << k;
    // The pieces move along their row and nowhere else, so y must be equal to the last bit.
    EXPECT_EQ(s[1]["local_position"][1], s[0]["local_position"][1]);
  }
  // `dist` is lowered once more after the fifth cut: 0.5 - 5 * 0.15 = -0.25.
  EXPECT_NEAR(r.value(field("dist")).get<double>(), -0.25, 1e-5);
  EXPECT_EQ(r.value(field("pickChilli")), true);
  EXPECT_EQ(r.of("sound", {{"clip", "cutting"}}).size(), 5u);
  EXPECT_NEAR(x(r.state("knife")), 2.4, 1e-4);  // back at rest
}

// ---- The plate and the end ---------------------------------------------------------------------

TEST(VegetableCutiing, ThePlateSlidesOutAndBackEmptyThenTheFinishedPlatesShow) {
  // Two vegetables are finished first, which makes the cheese the third. Its plate still goes
  // through the cycle, whereas the fourth ends the station.
  std::string script = whole("tomato") + whole("chilli");
  // the third vegetable, watched through its plate cycle
  script += bring("cheese") + toBoard("cheese") + passes({1, 2, 4}) +
            "drag \"cheese pile\" plate 0.5\ndump plate\ndump \"cheese on plate\"\n";
  // 200 steps of 0.017 s make 3.4 s, which covers the 3 s cycle and leaves the last dumps with the
  // plate at rest.
  const int frames = 200;  // every frame of the cycle (1 s wait, 1 s out, 1 s back)
  for (int k = 0; k < frames; ++k) script += "wait 0.017\ndump plate\n";
  script += "dump \"cheese on plate\"\ndump \"chilli on plate 0\"\ndump \"cheese button\"\n";
  script += whole("onion") + "dump plate\ndump board\ndump panel\ndump knife\n";
  for (const char* p : {"onion plate", "tomato plate", "cheese plate", "chilli plate",
                        "board/vegetable mat", "board/plate tray", "board/knife rest"})
    script += std::string("dump \"") + p + "\"\n";
  script += "dump nextButton\n";
  Outcome r = cutting(script);
  ASSERT_EQ(r.status, 0) << r.err;
  auto plate = states(r, "plate");
  // One dump right after the drop, 200 during the cycle and one at the very end. The indexes below
  // rely on this count.
  ASSERT_EQ(plate.size(), frames + 2u);
  EXPECT_NEAR(x(plate[0]), 3.14, 1e-4);
  EXPECT_TRUE(states(r, "cheese on plate")[0]["active"]);
  // The turning point falls in an unknown frame, so the largest x is taken over all of them.
  double furthest = 0;
  for (size_t k = 1; k <= frames; ++k) furthest = std::max(furthest, x(plate[k]));
  EXPECT_NEAR(furthest, 7.16, 1e-3);          // out
  EXPECT_NEAR(x(plate[frames]), 3.14, 1e-4);  // and back
  // The food is hidden while the plate is away, so it comes back empty. The same goes for the
  // chilli from the cycle before.
  EXPECT_FALSE(states(r, "cheese on plate")[1]["active"]);
  EXPECT_FALSE(r.state("chilli on plate 0")["active"]);
  EXPECT_FALSE(r.state("cheese button")["interactable"]);  // done, never offered again
  // after the fourth: no plate cycle, the finished plates instead
  EXPECT_FALSE(plate[frames + 1]["active"]);
  // Everything used for the work is hidden at the end, which leaves the four finished plates and
  // the next button.
  EXPECT_FALSE(r.state("board")["active"]);
  EXPECT_FALSE(r.state("panel")["active"]);
  EXPECT_FALSE(r.state("knife")["active"]);
  for (const char* p : {"onion plate", "tomato plate", "cheese plate", "chilli plate"})
    EXPECT_TRUE(r.state(p)["active"]) << p;
  // the board's mat, tray and knife rest go with it: nothing of the work is left behind
  for (const char* p : {"vegetable mat", "plate tray", "knife rest"})
    EXPECT_FALSE(r.state(p)["active_in_hierarchy"]) << p;
  EXPECT_TRUE(r.state("nextButton")["active"]);
  EXPECT_EQ(r.of("sound", {{"clip", "complete"}}).size(), 1u);
  // One burst for each vegetable, the fourth included, though no plate cycle follows it.
  EXPECT_EQ(r.of("particle", {{"object", "plate sparkles"}, {"op", "play"}}).size(), 4u);
}

// `choice` is handed to the scenario as the dish. `target` is the scene expected after the loading
// scene.
struct RouteCase {
  int choice;
  const char* target;  // null: nothing loads
};

class Route : public testing::TestWithParam<RouteCase> {};

// Plays the stored scenario for each dish, so the same cutting leads to different stations.
TEST_P(Route, TheNextButtonLoadsTheDishsNextStationASecondAfterThePress) {
  const RouteCase& c = GetParam();
  std::string script = readScenario("cutting.txt");
  // the scenario ends with the press; mark the frame just before it
  const std::string press = "tap nextButton\n";
  const size_t at = script.rfind(press);
  // A scenario that could not be read is empty and is caught here, as is one without the press.
  // Inserting at npos would throw.
  ASSERT_NE(at, std::string::npos);
  // The dumped value does not matter: its line carries a frame number, and that is the clock for
  // the wait measured below.
  script.insert(at, "dump " + field("vegeCounter") + "\n");
  Outcome r = cutting(script + "wait 4.5\n", c.choice);
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(r.state("nextButton")["active"]);
  auto requests = r.of("load_request");
  // The next button shows for these dishes too, but pressing it must request nothing and leave the
  // player in this scene.
  if (!c.target) {
    EXPECT_TRUE(requests.empty());
    EXPECT_EQ(r.scenes(), std::vector<std::string>{kScene});
    return;
  }
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0]["name"], "LoadingScene");
  EXPECT_EQ(requests[1]["name"], c.target);
  const long long before = r.of("value", {{"field", field("vegeCounter")}})[0]["frame"];
  // press, release (the click), then 1 s
  const long long waited = requests[0]["frame"].get<long long>() - before;
  // One second is 60 frames at 60 frames a second. The press and the release add one to three
  // more, hence 61 to 63.
  EXPECT_GE(waited, 61);
  EXPECT_LE(waited, 63);
}

// Dishes 0 and 1 share a station. The choices 4 and -1 lie on either side of the dishes that have
// one, and lead nowhere.
INSTANTIATE_TEST_SUITE_P(Dishes, Route,
                         testing::Values(RouteCase{0, "5. RiceBoilingScene"},
                                         RouteCase{1, "5. RiceBoilingScene"},
                                         RouteCase{2, "11. PotatoBoilingScene"},
                                         RouteCase{3, "17. MuttonPaneerCookingScene"},
                                         RouteCase{4, nullptr}, RouteCase{-1, nullptr}));

// ---- Any presses -------------------------------------------------------------------------------

// Presses anywhere, at any time and in any order, mixed with the moves that make progress: after
// every release nothing is held, and every pickable thing is where it belongs (a vegetable on
// its way in, on the counter or on the board; a pile on the board; a chilli piece in its row;
// the knife at rest or over the board) or hidden, carried to the plate.
class BoardPresses : public testing::TestWithParam<unsigned> {};

TEST_P(BoardPresses, NoItemIsEverStrandedOffItsPlace) {
  // The standard fixes the numbers mt19937 yields for a seed. Taking them with % avoids the
  // library's distributions, whose results may differ between implementations.
  std::mt19937 rng(GetParam());
  auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
  // rng() % 1000 gives 0 to 999, so dividing by 999 reaches both ends: 0 gives `lo` and 999 gives
  // `hi`.
  auto coord = [&](double lo, double hi) {
    return std::to_string(lo + (hi - lo) * (rng() % 1000) / 999.0);
  };
  // Every press lands on the screen, where a finger can reach: a vegetable is taken from the
  // counter, not from its parking place off the left edge.
  auto point = [&] { return coord(-4.4, 4.4) + " " + coord(-2.9, 2.9); };
  // Vegetables are pressed by place and not by name, so the gesture may find the counter empty, or
  // a vegetable still sliding in.
  const std::string kCounterPoint = "-1.56 1.32";
  const std::vector<std::string> veg = {"onion", "tomato", "cheese", "chilli"};
  std::vector<std::string> watched = veg;
  for (const char* p : {"onion pile", "tomato pile", "cheese pile", "knife"}) watched.push_back(p);
  for (int k = 0; k < 6; ++k) watched.push_back("chilli pieces/chilli piece " + std::to_string(k));
  std::string dumps = "dump " + field("selectedItem") + "\n";
  for (const std::string& n : watched) dumps += "dump " + q(n) + "\n";
  // The first gesture comes anywhere from 0 to 6 s, so some seeds start before the station has
  // opened and others after.
  std::string script = "wait " + coord(0, 6) + "\n";
  const int gestures = 200;
  for (int g = 0; g < gestures; ++g) {
    const std::string v = veg[static_cast<size_t>(pick(4))];
    const std::string secs = coord(0.1, 0.7);
    const std::string piece = q("chilli pieces/chilli piece " + std::to_string(pick(6)));
    // Fourteen equal chances, shared out below: knife taps have three of them and every other
    // gesture has one. The value 10 has no case of its own and falls to the default, a tap
    // anywhere.
    switch (pick(14)) {
      case 0:
        script += "tap " + q(v + " button") + "\nwait " + coord(0, 1.3) + "\n";
        break;
      case 1:
        script += "drag " + kCounterPoint + " board " + secs + "\n";
        break;
      case 2:
        script += "drag knife boundary " + secs + "\nwait " + coord(0, 1.2) + "\n";
        break;
      case 3:
        script += "drag knife \"chilli pieces/cut mark 0\" " + secs + "\n";
        break;
      // Cutting everything takes 7 + 7 + 15 + 5 = 34 knife taps, far more than any other move, so
      // three chances in fourteen help the board to get on.
      case 4:
      case 11:
      case 12:
        script += "tap knife\nwait " + coord(0, 1.2) + "\n";
        break;
      case 5:
        // pick(3) leaves out the chilli, the last in the list, because it has pieces and no pile.
        script +=
            "drag " + q(veg[static_cast<size_t>(pick(3))] + " pile") + " plate " + secs + "\n";
        break;
      case 6:
        script += "drag " + piece + " plate " + secs + "\n";
        break;
      case 7:
        script += "drag " + piece + " " + point() + " " + secs + "\n";
        break;
      case 8:
        script += "drag " + kCounterPoint + " " + point() + " " + secs + "\n";
        break;
      case 9:
        script += "drag knife " + point() + " " + secs + "\n";
        break;
      case 13:
        script += "wait 1\n";
        break;
      default:
        script += "tap " + point() + "\n";
        break;
    }
    // The short random wait lets the dumps catch things at rest as well as on their way, which is
    // why the checks below allow ranges.
    script += "wait " + coord(0.02, 0.3) + "\n" + dumps;
  }
  // The remainder gives dishes 0 to 3, the ones with a next station. The eight seeds use each of
  // them twice.
  Outcome r = cutting(script, static_cast<int>(GetParam() % 4));
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(r.logs("error").empty());
  auto held = r.values(field("selectedItem"));
  ASSERT_EQ(held.size(), static_cast<size_t>(gestures));  // a held item would dump as a state
  for (const json& h : held) EXPECT_TRUE(h.is_null());
  auto near = [](double a, double b) { return std::abs(a - b) < 1e-4; };
  for (const std::string& n : watched) {
    // States go by the bare name, so the path is cut off. For a name without a slash rfind gives
    // npos, and npos + 1 wraps to 0, which keeps the whole string.
    const std::string object = n.substr(n.rfind('/') + 1);
    auto s = states(r, object);
    ASSERT_EQ(s.size(), static_cast<size_t>(gestures)) << object;
    for (size_t k = 0; k < s.size(); ++k) {
      const json& st = s[k];
      // A hidden item has been carried off, cut up or not yet shown, so its position means
      // nothing.
      if (!st["active"]) continue;
      const double px = x(st), py = y(st);
      bool ok = false;
      if (object == "knife") {
        ok = (near(px, 2.4) && near(py, -2.3)) ||
             // snapping from wherever it met the cutting area, cutting, moving on or home
             (px >= -2.2 && px <= 2.41 && py >= -2.51 && py <= -0.29);
      } else if (object.rfind("chilli piece", 0) == 0) {
        // A piece keeps y at exactly 0 in its parent's space. Only x may change, within the row
        // and the slides of the cuts. This branch must come before the last one, which takes the
        // whole chilli.
        ok = st["local_position"][1] == 0 && st["local_position"][0] >= -1.2 &&
             st["local_position"][0] <= 1.5;
      } else if (object.find("pile") != std::string::npos) {
        ok = near(px, -0.29) && near(py, -1.06);
      } else {
        // Two places are allowed: the counter's line, from the parking place at -8 to the stop at
        // -1.56, each with a small margin, or the one spot on the board.
        ok = (near(py, 1.32) && px >= -8.0001 && px <= -1.5599) ||
             (near(px, -0.29) && near(py, -1.06));
      }
      EXPECT_TRUE(ok) << object << " at " << st["position"] << " after gesture " << k;
    }
  }
}

// Each seed is a test of its own, so a failure names the seed that plays the same presses again.
INSTANTIATE_TEST_SUITE_P(Seeds, BoardPresses, testing::Values(1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u));

}  // namespace

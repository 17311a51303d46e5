// The vada moulding station: its opening lock, the ladle's scoop and pour in the middle of a
// drag, the ring that grows to full size, the lid's two presses around the steaming, the
// clipper's hints and the vada it keeps, and the list sizes the scene must agree on.
#include <gtest/gtest.h>

#include "tests/game/harness.h"
#include "tests/game/random_input.h"
#include "tests/game/scenario_file.h"
#include "tests/game/vada_stations.h"

namespace {

using gametest::expectAt;
using gametest::Outcome;

// The ladle's middle, where its bowl lands over the batter, and over each ring once it is full.
const std::string kScoop = "drag spoon -2.45 -0.5 0.5\nwait 3.3\n";
// Entries follow the ring list order, so index 1 is the second ring and index 2 lies right below
// index 0. Each string is an "x y" pair pasted straight behind `move`.
const char* const kRingAim[] = {"0.96 -0.33", "2.2 -0.33", "0.96 -1.05", "2.2 -1.05"};
// Taken up and put straight down over the ring, so that no other ring is crossed on the way.
std::string pour(int ring) {
  // No release is written, because the pour begins while the ladle is still held. The 3.8 s wait
  // lets it finish before the next command touches the ladle.
  return std::string("press spoon\nmove ") + kRingAim[ring] + "\nwait 3.8\n";
}
// The string must begin with exactly "wait 2.2\n": the lid test strips those nine characters with
// substr(9), since it has already waited for the opening itself.
std::string fillAll() {
  std::string s = "wait 2.2\n";
  // A round is one scoop and one pour, so each ring needs a fresh ladleful. With its drag and
  // waits a round takes about 7.6 s, and all four take about 30 s.
  for (int i = 0; i < 4; ++i) s += kScoop + pour(i);
  return s;
}
// Brings the station to the clipper's turn: rings filled, lid closed, 6.3 s of steaming, lid
// opened. It is built from kScoop when the program starts, so kScoop must stay defined above it in
// this file.
const std::string kToClipper = fillAll() + "tap lid\nwait 6.3\ntap \"closed lid\"\nwait 0.3\n";
// The clipper's middle, where its tips land on each steamed vada, and on the plate.
const char* const kVadaAim[] = {"0.23 0.27", "1.47 0.27", "0.23 -0.27", "1.47 -0.27"};
// The held-still test comes back to this exact pair and then moves to 3.74, so a change here needs
// the same change there.
const std::string kOnPlate = "3.73 -0.91";

// Takes the script alone, with scene and services fixed, so that the random input test can hand
// this function on as its player.
Outcome playMould(const std::string& script) {
  gametest::Scenario s;
  s.start = "9. VadaMouldingScene";
  s.noServices = true;
  s.script = script;
  return gametest::play(s);
}

// JSON numbers are kept as doubles. Reading them as float lets EXPECT_FLOAT_EQ compare both sides
// in the same type, with its few-ulp tolerance.
float num(const nlohmann::json& j) { return j.get<float>(); }

// The three presses fall at about 0.5, 1.5 and 2.1 s. The first two must find the station locked
// and the third must take the ladle, which is why the other scripts here wait 2.2 s before they
// start.
TEST(VadaMouldMaking, NothingCanBeTakenUntilTheLadleAndBowlHaveArrived) {
  Outcome r = playMould(
      "wait 0.5\npress spoon\ndump @VadaMouldMaking.selectedItem\nrelease\n"
      "wait 1.0\npress spoon\ndump @VadaMouldMaking.selectedItem\nrelease\n"
      "wait 0.6\npress spoon\ndump @VadaMouldMaking.selectedItem\ndump indicator\n");
  ASSERT_EQ(r.status, 0) << r.err;
  auto held = r.values("@VadaMouldMaking.selectedItem");
  ASSERT_EQ(held.size(), 2u);  // the third dump names the ladle, as a state line
  EXPECT_TRUE(held[0].is_null());
  EXPECT_TRUE(held[1].is_null());
  // The drag layer and the active hint show that the third press did take the ladle, so the two
  // nulls above come from the lock and not from a missed aim.
  EXPECT_EQ(r.state("spoon")["layer"], "Drag_Layer");
  EXPECT_EQ(r.state("indicator")["active"], true);
}

// The drag ends over the batter. The first two dumps catch the moment the scoop has begun, and the
// rest come after 3.3 s, when it has run its course.
TEST(VadaMouldMaking, TheScoopStartsMidDragAndTheFullLadleWaitsAboveTheBowl) {
  Outcome r = playMould(
      "wait 2.2\ndrag spoon -2.45 -0.5 0.5\ndump @VadaMouldMaking.selectedItem\n"
      "dump indicator\nwait 3.3\ndump @VadaMouldMaking.occupied\n"
      "dump @VadaMouldMaking.val\ndump \"bowl batter\"\ndump \"ladle batter\"\n"
      "dump spoon\n");
  ASSERT_EQ(r.status, 0) << r.err;
  // The scoop takes the ladle out of the player's hand, so nothing is selected and the empty
  // ladle's hint is off.
  EXPECT_TRUE(r.value("@VadaMouldMaking.selectedItem").is_null());
  EXPECT_EQ(r.state("indicator")["active"], false);
  EXPECT_EQ(r.value("@VadaMouldMaking.occupied"), true);
  // One scoop takes a quarter of the batter: 1 - 0.25 = 0.75. The batter's scale in the bowl must
  // follow the same number.
  EXPECT_FLOAT_EQ(num(r.value("@VadaMouldMaking.val")), 0.75f);
  EXPECT_FLOAT_EQ(num(r.state("bowl batter")["scale"][0]), 0.75f);
  EXPECT_FLOAT_EQ(num(r.state("ladle batter")["scale"][0]), 1.0f);
  auto spoon = r.state("spoon");
  // This is the full ladle's waiting place above the bowl. It differs from the ladle's home at
  // (3.15, -1.13), to which it goes back after a pour.
  expectAt(spoon, -3, 0.3f);
  EXPECT_NEAR(num(spoon["rotation"]), 320, 1e-3);  // turned 40 degrees clockwise
  EXPECT_EQ(spoon["layer"], "Default_Layer");
  EXPECT_EQ(spoon["animation"], "JellyEffect1");
}

// The ladle is let go three ways: full over nothing, after a pour into ring 0, and full again over
// that same ring. It is dumped after each, so the three states come in that order.
TEST(VadaMouldMaking, TheFullLadleLetGoAnywhereReturnsAboveTheBowlAndAFilledRingTakesNoMore) {
  Outcome r = playMould("wait 2.2\n" + kScoop +
                        "drag spoon 2 2 0.3\nwait 0.2\ndump spoon\npress spoon\ndump indicator1\n"
                        "dump indicator\nrelease\nwait 0.1\n" +
                        pour(0) + "dump spoon\n" + kScoop +
                        // onto the ring just filled: it is no target any more
                        "drag spoon 0.96 -0.3 0.5\ndump @VadaMouldMaking.occupied\n"
                        "dump \"batter 1\"\nwait 0.2\ndump spoon\ndump \"batter 3\"\n");
  ASSERT_EQ(r.status, 0) << r.err;
  auto spoon = r.of("state", {{"object", "spoon"}});
  ASSERT_EQ(spoon.size(), 3u);
  expectAt(spoon[0], -3, 0.3f, "released full");
  expectAt(spoon[1], 3.15f, -1.13f, "home after the pour");
  expectAt(spoon[2], -3, 0.3f, "released over the filled ring");
  // The hint depends on what the ladle holds: indicator1 shows for a full ladle picked up again,
  // while `indicator`, the empty ladle's hint, stays off.
  EXPECT_EQ(r.state("indicator1")["active"], true);
  EXPECT_EQ(r.state("indicator")["active"], false);
  // Still occupied means that the batter stayed in the ladle. A second pour into the ring would
  // have emptied it.
  EXPECT_EQ(r.value("@VadaMouldMaking.occupied"), true);
  // A filled ring's batter rests at 0.85 and must not grow from the second visit. Batter 3 belongs
  // to the ring right below, the nearest one that could have caught the pour by mistake.
  EXPECT_FLOAT_EQ(num(r.state("batter 1")["scale"][0]), 0.85f);
  EXPECT_FLOAT_EQ(num(r.state("batter 3")["scale"][0]), 0.0f);  // the ring below stays empty
}

// The name becomes the last part of the test's name, so it has to be unique and made of letters,
// digits or underscores. The rings are indexes into kRingAim and must hold 0 to 3 once each, or
// the lid's turn never comes.
struct FillOrder {
  const char* name;
  std::vector<int> rings;
};

class RingsFillInAnyOrder : public testing::TestWithParam<FillOrder> {};

// The bowl is dumped between scoop and pour, so its entry i shows the batter after i + 1 scoops.
// The `stop` flag is dumped after each pour has ended.
TEST_P(RingsFillInAnyOrder, OneRingGrowsFullTheBowlEmptiesInQuartersAndTheLidIsNext) {
  std::string script = "wait 2.2\n";
  for (int ring : GetParam().rings)
    script += kScoop + "dump \"bowl batter\"\n" + pour(ring) + "dump @VadaMouldMaking.stop\n";
  script +=
      "dump \"batter 1\"\ndump \"batter 2\"\ndump \"batter 3\"\ndump \"batter 4\"\n"
      "dump spoon\ndump \"batter bowl\"\ndump indicator2\ndump @VadaMouldMaking.closeLid\n";
  Outcome r = playMould(script);
  ASSERT_EQ(r.status, 0) << r.err;
  auto bowl = r.of("state", {{"object", "bowl batter"}});
  ASSERT_EQ(bowl.size(), 4u);
  // Entry i is 1 - (i + 1) / 4, whatever ring the batter goes to. The fourth scoop leaves exactly
  // nothing.
  const float quarters[] = {0.75f, 0.5f, 0.25f, 0.0f};
  for (size_t i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(num(bowl[i]["scale"][0]), quarters[i]) << i;
  // "moul_vada (1)" is the second ring: its batter alone grows to full size
  const float grown[] = {0.85f, 1.0f, 0.85f, 0.85f};
  // Batters are numbered by ring and not by the order of pouring, so the same four sizes hold for
  // both fill orders.
  for (int i = 0; i < 4; ++i) {
    auto b = r.state("batter " + std::to_string(i + 1));
    EXPECT_FLOAT_EQ(num(b["scale"][0]), grown[i]) << i;
  }
  // Input must be free again after every pour, the last one included, or the next scoop or the lid
  // could not be pressed.
  for (const auto& stop : r.values("@VadaMouldMaking.stop")) EXPECT_EQ(stop, false);
  // With all rings full the ladle and the bowl leave the scene, and the hint and the flag both
  // point to the lid.
  EXPECT_EQ(r.state("spoon")["active"], false);
  EXPECT_EQ(r.state("batter bowl")["active"], false);
  EXPECT_EQ(r.state("indicator2")["active"], true);
  EXPECT_EQ(r.value("@VadaMouldMaking.closeLid"), true);
}

// GoogleTest would number the cases by default. The lambda puts the order's name there instead, so
// a failure tells which order broke.
INSTANTIATE_TEST_SUITE_P(Orders, RingsFillInAnyOrder,
                         testing::Values(FillOrder{"InListOrder", {0, 1, 2, 3}},
                                         FillOrder{"Shuffled", {3, 1, 0, 2}}),
                         [](const testing::TestParamInfo<FillOrder>& i) { return i.param.name; });

// The closed lid is tapped about 1 s and 5.5 s after it went on, and both taps must do nothing.
// After 0.8 s more, at about 6.3 s, the tap opens it.
TEST(VadaMouldMaking, TheLidClosesOnlyOnceFullAndOpensOnlyAfterThePlateHasArrived) {
  // The first tap comes before any ring is filled. The substr(9) then drops the opening wait from
  // fillAll(), as the script has already waited it out.
  Outcome r = playMould("wait 2.2\ntap lid\ndump \"closed lid\"\n" + fillAll().substr(9) +
                        "tap lid\nwait 1\ntap \"closed lid\"\nwait 4.5\ntap \"closed lid\"\n"
                        "dump \"closed lid\"\ndump @VadaMouldMaking.riceCooked\ndump indicator2\n"
                        "wait 0.8\ndump @VadaMouldMaking.riceCooked\ndump indicator2\n"
                        "tap \"closed lid\"\ndump lid\ndump @VadaMouldMaking.useClipper\n"
                        "dump clipper\ntap lid\n");
  ASSERT_EQ(r.status, 0) << r.err;
  auto closed = r.of("state", {{"object", "closed lid"}});
  ASSERT_EQ(closed.size(), 2u);
  EXPECT_EQ(closed[0]["active"], false);  // the rings were still empty
  EXPECT_EQ(closed[1]["active"], true);   // steaming, then the plate's slide: still shut
  auto cooked = r.values("@VadaMouldMaking.riceCooked");
  ASSERT_EQ(cooked.size(), 2u);
  // The two values lie on either side of the last 0.8 s: the first while the plate is still
  // sliding in, the second once it has arrived and the lid may be pressed.
  EXPECT_EQ(cooked[0], false);
  EXPECT_EQ(cooked[1], true);
  auto hint = r.of("state", {{"object", "indicator2"}});
  ASSERT_EQ(hint.size(), 2u);
  EXPECT_EQ(hint[0]["active"], false);
  expectAt(hint[1], 0.45f, -1.74f, "moved beside the closed lid");
  EXPECT_EQ(hint[1]["active"], true);
  EXPECT_EQ(r.state("lid")["active"], true);
  EXPECT_EQ(r.value("@VadaMouldMaking.useClipper"), true);
  EXPECT_EQ(r.state("clipper")["animation"], "JellyEffect1");
  // closing, opening; the last tap on the lid finds it cleared
  EXPECT_EQ(r.of("sound", {{"op", "effect"}, {"clip", "lid"}}).size(), 2u);
  // One start and one stop show that the early taps neither began the steaming again nor cut it
  // short.
  EXPECT_EQ(r.of("particle", {{"object", "steam"}, {"op", "play"}}).size(), 1u);
  EXPECT_EQ(r.of("particle", {{"object", "steam"}, {"op", "stop"}}).size(), 1u);
}

// The script picks a vada, lets go away from the plate, takes the clipper up again and serves. The
// lists below are read by index, so a dump added to the script shifts them.
TEST(VadaMouldMaking, TheClipperKeepsItsVadaWhenLetGoAndServesItOnThePlate) {
  Outcome r = playMould(kToClipper + "press clipper\ndump indicator1\nmove " + kVadaAim[0] +
                        "\ndump indicator1\ndump indicator3\ndump \"steamed vada 1\"\n"
                        "move -2 2\nrelease\nwait 0.1\ndump \"steamed vada 1\"\n"
                        "dump @VadaMouldMaking.vadaPicked\npress clipper\ndump indicator3\n"
                        "move " +
                        kOnPlate +
                        "\ndump indicator3\ndump \"plate vada 1\"\ndump \"steamed vada 1\"\n"
                        "dump @VadaMouldMaking.vadaPicked\ndump @VadaMouldMaking.stop\n"
                        "dump clipper\nrelease\nwait 0.1\ndump clipper\n");
  ASSERT_EQ(r.status, 0) << r.err;
  auto hint1 = r.of("state", {{"object", "indicator1"}});
  ASSERT_EQ(hint1.size(), 2u);
  EXPECT_EQ(hint1[0]["active"], true);  // the empty clipper's hint
  EXPECT_EQ(hint1[1]["active"], false);
  auto hint3 = r.of("state", {{"object", "indicator3"}});
  ASSERT_EQ(hint3.size(), 3u);
  EXPECT_EQ(hint3[0]["active"], true);
  EXPECT_EQ(hint3[1]["active"], true);  // picked again while it carries the vada
  EXPECT_EQ(hint3[2]["active"], false);
  auto vada = r.of("state", {{"object", "steamed vada 1"}});
  ASSERT_EQ(vada.size(), 3u);
  // A held vada hangs at a fixed offset of (-0.76, -0.7) from the clipper's middle. With the
  // clipper at (0.23, 0.27) that puts it at (-0.53, -0.43).
  expectAt(vada[0], 0.23f - 0.76f, 0.27f - 0.7f, "in the clipper's tips");
  EXPECT_EQ(vada[0]["layer"], "Drag_Layer");
  // Let go off the plate, the clipper goes home to (-3.35, -1.15) and the vada keeps its offset,
  // ending at (-4.11, -1.85).
  expectAt(vada[1], -3.35f - 0.76f, -1.15f - 0.7f, "carried back with the clipper");
  // Serving swaps pictures: the steamed vada is hidden and the one drawn on the plate is shown in
  // its place.
  EXPECT_EQ(vada[2]["active"], false);
  EXPECT_EQ(r.state("plate vada 1")["active"], true);
  auto picked = r.values("@VadaMouldMaking.vadaPicked");
  ASSERT_EQ(picked.size(), 2u);
  EXPECT_EQ(picked[0], true);
  EXPECT_EQ(picked[1], false);
  EXPECT_EQ(r.value("@VadaMouldMaking.stop"), false);
  auto clipper = r.of("state", {{"object", "clipper"}});
  ASSERT_EQ(clipper.size(), 2u);
  // This dump comes before the script's release, so the clipper went home because it served and
  // not because the finger was lifted.
  expectAt(clipper[0], -3.35f, -1.15f, "put back at once on serving");
  EXPECT_EQ(clipper[0]["layer"], "Default_Layer");
  EXPECT_TRUE(clipper[1]["animation"].is_null());  // it stays still until picked again
}

TEST(VadaMouldMaking, AClipperHeldStillOverThePlateServesNothing) {
  // The empty clipper's test over the plate finds no vada and records where it was; carried
  // back to exactly that place, the clipper has not moved since, so nothing is tested.
  Outcome r = playMould(kToClipper + "press clipper\nmove " + kOnPlate + "\nmove " + kVadaAim[0] +
                        "\nmove " + kOnPlate +
                        "\nhold 0.5\ndump @VadaMouldMaking.vadaPicked\n"
                        "dump \"plate vada 1\"\nmove 3.74 -0.91\ndump @VadaMouldMaking.vadaPicked\n"
                        "dump \"plate vada 2\"\ndump \"plate vada 1\"\n");
  ASSERT_EQ(r.status, 0) << r.err;
  auto picked = r.values("@VadaMouldMaking.vadaPicked");
  ASSERT_EQ(picked.size(), 2u);
  // After half a second at rest over the plate the vada is still in the clipper. The move from
  // 3.73 to 3.74 that follows is enough to serve it.
  EXPECT_EQ(picked[0], true);
  EXPECT_EQ(picked[1], false);
  auto first = r.of("state", {{"object", "plate vada 1"}});
  ASSERT_EQ(first.size(), 2u);
  EXPECT_EQ(first[0]["active"], false);
  EXPECT_EQ(first[1]["active"], true);
  // One vada fills one place. The small move must not fill the second place as well.
  EXPECT_EQ(r.state("plate vada 2")["active"], false);
}

// Reads the fields from the scene's data without playing it, so a wrong list shows up here before
// it upsets a play test.
TEST(VadaMouldMaking, TheSceneHoldsOnePictureOfEachKindPerRing) {
  auto f = gametest::sceneFields("vada_moulding.json", "VadaMouldMaking");
  ASSERT_FALSE(f.is_null());
  const size_t rings = f["idliArea"].size();
  EXPECT_EQ(rings, 4u);
  for (const char* list : {"idliRice", "idliRice2", "idliMould", "idliPlate"})
    EXPECT_EQ(f[list].size(), rings) << list;
  // The two lists must name the same objects in the same order, not merely have the same length.
  EXPECT_EQ(f["idliRice"], f["idliRice2"]);
  int full = 0;
  // Each comparison adds 0 or 1. Exactly one ring may bear this name, as it is the one whose
  // batter grows to 1.0 where the others stop at 0.85.
  for (const auto& ring : f["idliArea"]) full += ring == "moul_vada (1)";
  EXPECT_EQ(full, 1);
  EXPECT_EQ(f["spoon"], "spoon");
  EXPECT_EQ(f["clipper"], "clipper");
}

// Plays the stored scenario from opening to exit. The load requests must come in order, the
// loading scene first and then the next station.
TEST(VadaMouldMaking, TheScenarioServesEveryVadaAndLeadsToTheFryingPan) {
  std::string script = gametest::scenarioFile("vada_moulding.txt");
  ASSERT_FALSE(script.empty());
  Outcome r = playMould(script);
  ASSERT_EQ(r.status, 0) << r.err;
  auto requests = r.of("load_request");
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0]["name"], "LoadingScene");
  EXPECT_EQ(requests[1]["name"], "10. VadaFryingScene");
  auto ends = r.of("sound", {{"op", "effect"}, {"clip", "end"}});
  // The end sound and the confetti must each start once, so the station finishes a single time.
  ASSERT_EQ(ends.size(), 1u);
  EXPECT_EQ(r.of("particle", {{"object", "end confetti"}, {"op", "play"}}).size(), 1u);
}

class MouldRandomInput : public testing::TestWithParam<unsigned> {};

TEST_P(MouldRandomInput, AutomaticStepsIgnoreThePointerAndTheStationStillFinishes) {
  // `names` holds plain object names. `fields` holds dump arguments, so an entry with a space in
  // it carries its own quotes.
  gametest::RandomInputPlan plan;
  plan.names = {"spoon",      "batter bowl", "moul_vada", "moul_vada (3)", "lid",
                "closed lid", "steamer",     "plate",     "clipper"};
  plan.fields = {"@VadaMouldMaking.stop",
                 "@VadaMouldMaking.occupied",
                 "@VadaMouldMaking.useSpoon",
                 "@VadaMouldMaking.closeLid",
                 "@VadaMouldMaking.riceCooked",
                 "@VadaMouldMaking.useClipper",
                 "@VadaMouldMaking.val",
                 "@VadaMouldMaking.selectedItem",
                 "spoon",
                 "\"bowl batter\"",
                 "\"batter 2\"",
                 "\"closed lid\""};
  // the steaming after the lid goes on is an automatic step too
  plan.automaticAfter = [](const std::string& previous) { return previous == "tap lid"; };
  // The scenario supplies the moves that make progress, and the last argument is the scene the
  // station must still lead to in spite of the extra input.
  gametest::expectRandomInputIgnored(playMould, "vada_moulding.txt", plan, GetParam(), 9,
                                     "10. VadaFryingScene");
}

// Fixed seeds keep a failing run repeatable under the same test name.
INSTANTIATE_TEST_SUITE_P(Seeds, MouldRandomInput, testing::Values(1u, 2u, 3u));

}  // namespace

// The station skeleton, proved on a fixture station before any real one: the opening, the
// pointer dispatch, the pick and its priority chain, the drag's target tests, the release, the
// stove switch and the completion.
#include <gtest/gtest.h>

#include <set>

#include "tests/game/fixtures/TestStation.h"
#include "tests/game/harness.h"

namespace {

using gametest::json;
using gametest::Outcome;

// The fixture's layout: the pot's bounds are [-2, 0] x [-2, 0]; the jug (1 x 1) rests at
// (2, -1); the spoon's collider (1 x 1) at (3, 1); the switch at (-3, 2).
constexpr const char* kSwitchOn = "wait 1.1\ntap -3 2\n";
// Everything up to a poured jug, the pour's automatic step over.
constexpr const char* kPoured = "wait 1.1\ntap -3 2\npress 2 -1\nmove 0.4 -1\nrelease\nwait 1.2\n";

// Runs a script on the fixture scene, with the station's own types installed first. The scene can
// be swapped for a variant, and the seed matters only where something is drawn at random.
Outcome playStation(const std::string& script, unsigned seed = 1,
                    const std::string& scene = "TestStation") {
  return gametest::playFixture(scene, script, gametest::installTestStation, seed);
}

struct PressCase {
  const char* what;
  std::string script;  // ends with one press
  bool picked;         // the jug is held after it
};

class Press : public testing::TestWithParam<PressCase> {};

// What is dumped for the selected item depends on whether one is held: a held item is reported as
// an object state, and an empty hand as a null value. The click sound confirms the same result
// from a second side.
TEST_P(Press, PicksOnlyTheEligibleCandidate) {
  const PressCase& c = GetParam();
  Outcome r = playStation(c.script + "dump @TestStation.selectedItem\ndump @TestStation.stop\n");
  auto item = r.values("@TestStation.selectedItem");
  if (c.picked) {
    EXPECT_TRUE(item.empty()) << "a held item dumps as its state, not a null value";
    EXPECT_EQ(r.of("sound", {{"op", "effect"}, {"clip", "buttonClick"}}).size(), 1u);
  } else {
    ASSERT_EQ(item.size(), 1u);
    EXPECT_TRUE(item[0].is_null());
    EXPECT_TRUE(r.of("sound", {{"op", "effect"}, {"clip", "buttonClick"}}).empty());
  }
}

// The jug is next in the chain once the stove is on. A press at (3, 1) hits the spoon but misses
// the jug, so nothing is picked. The jug spans 1.5 to 2.5 in x and -1.5 to -0.5 in y, which makes
// (2.5, -0.5) its exact corner.
INSTANTIATE_TEST_SUITE_P(
    Skeleton, Press,
    testing::Values(
        PressCase{"before the station opens", "wait 0.5\ntap -3 2\nwait 0.6\npress 2 -1\n", false},
        PressCase{"the switch is the only candidate while in play", "wait 1.1\npress 2 -1\n",
                  false},
        PressCase{"a miss on the first of the chain ends the press",
                  "wait 1.1\ntap -3 2\n"
                  "press 3 1\n",
                  false},
        PressCase{"the first of the chain on a hit", "wait 1.1\ntap -3 2\npress 2 -1\n", true},
        PressCase{"borders of the bounds count", "wait 1.1\ntap -3 2\npress 2.5 -0.5\n", true}),
    [](const testing::TestParamInfo<PressCase>& i) { return "Case" + std::to_string(i.index); });

// The looks at 0.95 s and 1.05 s lie on both sides of the one-second wait. Until then stop is true
// and holds back the presses, and the hint is hidden.
TEST(Station, OpensAfterItsWaitWithTheFirstHint) {
  Outcome r = playStation(
      "wait 0.95\ndump indicator\ndump @TestStation.stop\nwait 0.1\n"
      "dump indicator\ndump @TestStation.stop\n");
  auto hint = r.of("state", {{"object", "indicator"}});
  ASSERT_EQ(hint.size(), 2u);
  EXPECT_EQ(hint[0]["active"], false);
  EXPECT_EQ(hint[1]["active"], true);
  EXPECT_EQ(r.values("@TestStation.stop"), (std::vector<json>{true, false}));
}

TEST(Station, SwitchingOnLightsTheFire) {
  Outcome r = playStation(std::string(kSwitchOn) +
                          "dump fire\ndump onlight\ndump offlight\ndump indicator\n"
                          "dump @TestStation.turnOn\ndump @TestStation.useSwitch\n");
  EXPECT_EQ(r.state("fire")["active"], true);
  EXPECT_EQ(r.state("fire")["animation"], "Flicker");
  EXPECT_EQ(r.state("onlight")["active"], true);
  EXPECT_EQ(r.state("offlight")["active"], false);
  EXPECT_EQ(r.state("indicator")["active"], false);
  EXPECT_EQ(r.value("@TestStation.turnOn"), true);
  EXPECT_EQ(r.value("@TestStation.useSwitch"), true);
  EXPECT_EQ(r.of("audio", {{"object", "fire sound"}, {"op", "enable"}}).size(), 1u);
  EXPECT_EQ(r.of("sound", {{"op", "effect"}, {"clip", "switchClick"}}).size(), 1u);
}

// The jug's child sprites have to change layer together with it, or parts of it would be drawn
// behind things that the jug itself passes in front of.
TEST(Station, APickLiftsEverySpriteOfTheItemAndStillsIt) {
  Outcome r = playStation(std::string(kSwitchOn) +
                          "press 2 -1\ndump jug\ndump \"jug handle\"\ndump \"jug shine\"\n"
                          "dump indicator1\n");
  EXPECT_EQ(r.state("jug")["layer"], "Drag_Layer");
  EXPECT_EQ(r.state("jug handle")["layer"], "Drag_Layer");
  EXPECT_EQ(r.state("jug shine")["layer"], "Drag_Layer");  // inactive ones too
  EXPECT_TRUE(r.state("jug")["animation"].is_null());
  EXPECT_EQ(r.state("indicator1")["active"], true);
}

// The target test runs only when the held item has moved. Holding still for 0.5 s, about 30
// frames, leaves the count at 1, and the next move raises it to 2.
TEST(Station, AHeldStillItemRunsNoTargetTest) {
  Outcome r = playStation(std::string(kSwitchOn) +
                          "press 2 -1\nmove 2 -1\ndump @TestStation.targetTests\nhold 0.5\n"
                          "dump @TestStation.targetTests\nmove 2.2 -1\n"
                          "dump @TestStation.targetTests\n");
  // The first move counts: the item left the remembered position (0, 0, 0).
  EXPECT_EQ(r.values("@TestStation.targetTests"), (std::vector<json>{1, 1, 2}));
}

// The jug is 1 wide, so at x = 0.51 its left edge is at 0.01, just clear of the pot's edge at 0.
// At x = 0.5 the edges touch, and touching counts as an overlap.
TEST(Station, ADropCompletesInTheFrameOfTheOverlapAndTheReleaseThenDoesNothing) {
  Outcome r = playStation(std::string(kSwitchOn) +
                          "press 2 -1\nmove 0.51 -1\ndump @TestStation.selectedItem\n"
                          "move 0.5 -1\ndump @TestStation.selectedItem\ndump @TestStation.stop\n"
                          "release\nwait 0.1\ndump jug\n");
  // Still held one frame before the edges touch; dropped in the frame they do, while held.
  auto jugStates = r.of("state", {{"object", "jug"}});
  auto none = r.values("@TestStation.selectedItem");
  // The first of these two states comes from the dump of the selected item, which was still the
  // jug. The second is the plain dump of the jug at the end.
  ASSERT_EQ(jugStates.size(), 2u);
  ASSERT_EQ(none.size(), 1u);
  EXPECT_TRUE(none[0].is_null());
  // The null value must come exactly one frame after the jug was last seen in the hand. A later
  // frame would mean that the drop waited for something other than the overlap.
  EXPECT_EQ(r.of("value", {{"field", "@TestStation.selectedItem"}})[0]["frame"].get<int>(),
            jugStates[0]["frame"].get<int>() + 1);
  // The station is locked while the pour runs, so the release that follows finds no item to put
  // back.
  EXPECT_EQ(r.value("@TestStation.stop"), true);
  EXPECT_EQ(r.of("sound", {{"op", "effect"}, {"clip", "complete"}}).size(), 1u);
  // Not put back where it was picked: the pour goes on where the drop left it.
  EXPECT_EQ(r.of("state", {{"object", "jug"}}).back()["position"], (json{0.5, -1, 0}));
}

// The jug is moved twice before the release, so the place it returns to must be the one remembered
// at the pick and not the one before the last move. Layer, animation and hint are restored with
// it.
TEST(Station, AReleaseBeforeTheTargetPutsTheItemBackAsItWas) {
  Outcome r = playStation(std::string(kSwitchOn) +
                          "press 2 -1\nmove 1 1\nmove 1.2 1.5\nrelease\ndump jug\n"
                          "dump \"jug shine\"\ndump indicator1\ndump @TestStation.stop\n"
                          "dump @TestStation.selectedItem\n");
  json jug = r.state("jug");
  EXPECT_EQ(jug["position"], (json{2, -1, 0}));
  EXPECT_EQ(jug["layer"], "Default_Layer");
  EXPECT_EQ(r.state("jug shine")["layer"], "Default_Layer");
  EXPECT_EQ(jug["animation"], "JellyEffect1");
  EXPECT_EQ(r.state("indicator1")["active"], false);
  EXPECT_EQ(r.value("@TestStation.stop"), false);
  EXPECT_TRUE(r.value("@TestStation.selectedItem").is_null());
  EXPECT_EQ(r.of("sound", {{"op", "stop"}}).size(), 1u);
}

// With the pot occupied, the spoon does not go back to (3, 1), where it was picked, but to its
// resting place at (0.9, 0.79). The second press is made there, and the hint it brings up shows
// that the spoon can be picked from its new place.
TEST(Station, ASpoonLetGoWhileThePotIsOccupiedRestsAtItsPlace) {
  Outcome r = playStation(std::string(kPoured) +
                          "dump spoon\npress 3 1\nmove 3 0\nrelease\ndump spoon\n"
                          "press 0.9 0.79\ndump indicator2\n");
  auto spoon = r.of("state", {{"object", "spoon"}});
  ASSERT_EQ(spoon.size(), 2u);
  EXPECT_EQ(spoon[0]["animation"], "JellyEffect1");  // the pour's end woke it up
  EXPECT_EQ(spoon[1]["position"], (json{0.9, 0.79, 0}));
  EXPECT_EQ(r.state("indicator2")["active"], true);
}

// The whole fixture: pour, stir, then the switch again turns the stove off and completes.
std::string finished(const std::string& after) {
  // The spoon is dropped at (-1, -1), the middle of the pot. The tap on the switch after it is the
  // completing action, so the times in the appended script count from about that moment.
  return std::string(kPoured) + "press 3 1\nmove -1 -1\nrelease\ntap -3 2\n" + after;
}

TEST(Station, TheCompletionCheersAndShowsTheNextButtonASecondLater) {
  // The button is looked at 0.9 s and 1.05 s after the completion, on both sides of its one-second
  // delay.
  Outcome r =
      playStation(finished("wait 0.9\ndump button\nwait 0.15\ndump button\n"
                           "dump fire\ndump offlight\n"));
  auto effects = r.of("sound", {{"op", "effect"}});
  // The last two effects are read from the back of the list, so there must be enough of them
  // before the index is formed: size() - 2 would wrap around on a shorter list.
  ASSERT_GE(effects.size(), 3u);
  const json& end = effects[effects.size() - 2];
  const json& cheer = effects.back();
  EXPECT_EQ(end["clip"], "end");
  EXPECT_EQ(cheer["frame"], end["frame"]);
  // A search that may only match at position 0 is a test for the prefix, so any of the cheers is
  // accepted.
  EXPECT_EQ(cheer["clip"].get<std::string>().rfind("cheer", 0), 0u);
  EXPECT_EQ(r.of("particle", {{"object", "end confetti"}, {"op", "play"}}).size(), 1u);
  auto button = r.of("state", {{"object", "button"}});
  ASSERT_EQ(button.size(), 2u);
  EXPECT_EQ(button[0]["active"], false);
  EXPECT_EQ(button[1]["active"], true);
  EXPECT_EQ(r.state("fire")["active"], false);
  EXPECT_EQ(r.state("offlight")["active"], true);
  EXPECT_EQ(r.of("audio", {{"object", "fire sound"}, {"op", "disable"}}).size(), 1u);
}

// Two seeds may well draw the same cheer, so the test asks only for more than one different clip
// over eight runs. A choice that ignored the seed would leave a single entry in the set.
TEST(Station, TheCheerIsDrawnAnewAtEachCompletion) {
  std::set<std::string> heard;
  for (unsigned seed = 1; seed <= 8; ++seed) {
    Outcome r = playStation(finished("wait 0.2\n"), seed);
    auto effects = r.of("sound", {{"op", "effect"}});
    ASSERT_FALSE(effects.empty());
    heard.insert(effects.back()["clip"].get<std::string>());
  }
  EXPECT_GT(heard.size(), 1u);
  for (const std::string& c : heard) EXPECT_EQ(c.rfind("cheer", 0), 0u) << c;
}

// The quiet scene has no cheer to draw from. The end sound is then the last effect, and the next
// button must still come after its second, so the completion can't depend on a cheer being there.
TEST(Station, WithNoCheersTheCompletionStillShowsTheNextButton) {
  Outcome r = playStation(finished("wait 1.1\ndump button\n"), 1, "TestStationQuiet");
  auto effects = r.of("sound", {{"op", "effect"}});
  ASSERT_FALSE(effects.empty());
  EXPECT_EQ(effects.back()["clip"], "end");
  EXPECT_EQ(r.state("button")["active"], true);
}

}  // namespace

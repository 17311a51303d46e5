// The kneading station: the switch only after both pours and only once, the kneading's length,
// items let go away from the bowl, and the dough that keeps wobbling while it is carried.
#include <gtest/gtest.h>

#include "tests/game/harness.h"
#include "tests/game/pot_stations.h"
#include "tests/game/random_input.h"
#include "tests/game/scenario_file.h"

namespace {

using gametest::Outcome;

// The scripts build on one another and each runs from the station's start, so a test uses one of
// them as a prefix, never two in a row. They are also initialised in this order, because kToSwitch
// copies kWater and kToDough copies kToSwitch. The opening wait must stay nine characters long
// with its newline, since the switch test cuts it off by length.
const std::string kWater = "wait 2.7\ndrag \"jug back\" \"machine bowl\" 0.5\nwait 5.5\n";
const std::string kToSwitch = kWater + "drag \"flour mug\" \"machine bowl\" 0.5\nwait 4.5\n";
const std::string kToDough = kToSwitch + "tap switch\nwait 9.2\n";

Outcome playDough(const std::string& script) {
  return gametest::playStation("13. DoughMakingScene", script);
}

// Reads the JSON number as a float, so that EXPECT_FLOAT_EQ compares it at the same precision as
// the literals.
float num(const nlohmann::json& j) { return j.get<float>(); }

TEST(doughMaking, TheSwitchWorksOnlyAfterBothPoursAndOnlyOnce) {
  // The first tap needs the opening wait before it, so the script spells out "wait 2.7" itself and
  // substr(9) drops that same line from kWater; otherwise the wait would run twice. Taps then come
  // before any pour, after the water alone, after both pours, and once more with the machine
  // already on.
  Outcome r = playDough("wait 2.7\ntap switch\nwait 0.1\n" + kWater.substr(9) +
                        "tap switch\nwait 0.1\ndump \"lamp on\"\n"
                        "drag \"flour mug\" \"machine bowl\" 0.5\nwait 4.5\ndump indicator1\n"
                        "tap switch\nwait 0.1\ndump \"lamp on\"\ndump indicator1\n"
                        "tap switch\ndump @doughMaking.switchButton\n");
  ASSERT_EQ(r.status, 0) << r.err;
  auto lamp = r.of("state", {{"object", "lamp on"}});
  ASSERT_EQ(lamp.size(), 2u);
  EXPECT_EQ(lamp[0]["active"], false);
  EXPECT_EQ(lamp[1]["active"], true);
  // The hint is dumped on either side of the accepted tap: showing once both pours are in, gone
  // 0.1 seconds after the press.
  auto hint = r.of("state", {{"object", "indicator1"}});
  ASSERT_EQ(hint.size(), 2u);
  EXPECT_EQ(hint[0]["active"], true);
  EXPECT_EQ(hint[1]["active"], false);
  // Four taps make one click sound, so the two early ones and the repeated one are silent as well
  // as without effect.
  EXPECT_EQ(r.of("sound", {{"op", "effect"}, {"clip", "switchClick"}}).size(), 1u);
  EXPECT_TRUE(r.value("@doughMaking.switchButton").is_null());
}

TEST(doughMaking, TheMachineKneadsForEightSecondsAndIgnoresPressesMeanwhile) {
  // The mug is pressed about 2.1 seconds into the kneading. The dough is tapped at about 8.6
  // seconds, after the kneading has stopped but before the dough may be taken, so that tap must
  // select nothing either. One more second and pickDough is true.
  Outcome r = playDough(kToSwitch +
                        "tap switch\nwait 0.1\ndump machine\nwait 2\npress \"flour mug\"\n"
                        "dump @doughMaking.selectedItem\nrelease\nwait 6.5\ntap dough\n"
                        "dump @doughMaking.selectedItem\ndump machine\ndump dough\n"
                        "dump \"machine bowl/flour in bowl/left flour\"\nwait 1\n"
                        "dump @doughMaking.pickDough\n");
  ASSERT_EQ(r.status, 0) << r.err;
  auto loops = r.of("sound", {{"op", "loop"}, {"clip", "kneadingLoop"}});
  ASSERT_EQ(loops.size(), 1u);
  // a release with nothing held stops nothing: the last stop is the kneading's own
  auto stops = r.of("sound", {{"op", "stop"}});
  ASSERT_FALSE(stops.empty());
  // Frames are counted instead of seconds: at 60 frames a second, 480 frames are the eight seconds
  // between the loop's start and its stop.
  EXPECT_EQ(stops.back()["frame"].get<long long>() - loops[0]["frame"].get<long long>(), 480);
  auto machine = r.of("state", {{"object", "machine"}});
  ASSERT_EQ(machine.size(), 2u);
  EXPECT_EQ(machine[0]["animation"], "Knead");
  EXPECT_TRUE(machine[1]["animation"].is_null());
  for (const auto& v : r.values("@doughMaking.selectedItem")) EXPECT_TRUE(v.is_null());
  EXPECT_EQ(r.state("dough")["active"], true);
  // The dump addresses this object by its path, but its state line is looked up by the last name
  // alone.
  EXPECT_EQ(r.state("left flour")["active"], false);
  EXPECT_EQ(r.value("@doughMaking.pickDough"), true);
}

struct LetGoCase {
  const char* name;
  std::string reach;
  // Written as the script needs it, so a name with a space carries its own quotes.
  std::string item;
  float x;  // where it slid in
};

// Lets GoogleTest print a failing case by its name. It is found through the type's namespace, so
// it has to stay beside LetGoCase.
void PrintTo(const LetGoCase& c, std::ostream* os) { *os << c.name; }

class LetGoAwayFromTheBowl : public testing::TestWithParam<LetGoCase> {};

TEST_P(LetGoAwayFromTheBowl, ReturnsWithItsAnimation) {
  const LetGoCase& c = GetParam();
  // The item is dragged through two points away from the bowl and released, and the dumps follow
  // with no wait. The checks therefore see it at the moment it returns, while its animation is
  // still set.
  Outcome r = playDough(c.reach + "press " + c.item +
                        "\nmove -1 2.5\nmove 1 2.5\nrelease\n"
                        "dump " +
                        c.item + "\ndump @doughMaking.stop\ndump indicator\n");
  ASSERT_EQ(r.status, 0) << r.err;
  // State lines hold the bare name, so the script's quotes are taken off first: "jug back" in
  // quotes has 10 characters, and substr(1, 8) leaves the 8 of the name.
  auto item = r.of(
      "state", {{"object", c.item.front() == '"' ? c.item.substr(1, c.item.size() - 2) : c.item}});
  ASSERT_EQ(item.size(), 1u);
  EXPECT_FLOAT_EQ(num(item[0]["position"][0]), c.x);
  EXPECT_FLOAT_EQ(num(item[0]["position"][1]), -1.0f);
  EXPECT_EQ(item[0]["layer"], "Default_Layer");
  EXPECT_EQ(item[0]["animation"], "JellyEffect1");
  EXPECT_EQ(r.value("@doughMaking.stop"), false);
  EXPECT_EQ(r.state("indicator")["active"], false);
}

// The mug's case runs the water pour first, while the jug needs just the opening wait. The names
// given by the lambda become part of the test names, so they must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(JugAndMug, LetGoAwayFromTheBowl,
                         testing::Values(LetGoCase{"Jug", "wait 2.7\n", "\"jug back\"", -3.0f},
                                         LetGoCase{"Mug", kWater, "\"flour mug\"", 3.0f}),
                         [](const testing::TestParamInfo<LetGoCase>& i) { return i.param.name; });

TEST(doughMaking, TheDoughKeepsWobblingWhileItIsCarried) {
  // There is no release in this script: the dough goes into its bowl on reaching it, while the
  // pointer is still down. The first dump catches it in the hand, the second 0.1 seconds after it
  // arrives, and the last ones follow once the bowl has had time to move.
  Outcome r = playDough(kToDough +
                        "press dough\nmove 1.5 1.5\ndump dough\ndump indicator2\n"
                        "dump @doughMaking.stop\nmove \"dough bowl\"\nwait 0.1\n"
                        "dump dough\ndump \"dough in bowl\"\ndump machine\n"
                        "wait 2.1\ndump \"dough bowl\"\ndump button\n");
  ASSERT_EQ(r.status, 0) << r.err;
  auto dough = r.of("state", {{"object", "dough"}});
  ASSERT_EQ(dough.size(), 2u);
  EXPECT_EQ(dough[0]["animation"], "JellyEffect1");
  EXPECT_EQ(dough[0]["layer"], "Drag_Layer");
  EXPECT_EQ(r.state("indicator2")["active"], true);
  EXPECT_EQ(r.value("@doughMaking.stop"), false);  // a held dough does not lock the station
  EXPECT_EQ(dough[1]["active"], false);
  EXPECT_EQ(r.state("dough in bowl")["active"], true);
  EXPECT_EQ(r.state("machine")["active"], false);
  // With the machine gone, the bowl ends in the middle at (0, -1), and by then the next button is
  // showing.
  auto bowl = r.state("dough bowl");
  EXPECT_FLOAT_EQ(num(bowl["position"][0]), 0.0f);
  EXPECT_FLOAT_EQ(num(bowl["position"][1]), -1.0f);
  EXPECT_EQ(r.state("button")["active"], true);
  EXPECT_EQ(r.of("sound", {{"op", "effect"}, {"clip", "end"}}).size(), 1u);
}

TEST(doughMaking, ThePoursFillTheBowlAndEmptyTheMug) {
  Outcome r = playDough(kToSwitch +
                        "dump \"machine bowl/water\"\ndump \"flour in bowl\"\n"
                        "dump \"mug flour\"\ndump @doughMaking.jug\n"
                        "dump @doughMaking.flourJug\n");
  ASSERT_EQ(r.status, 0) << r.err;
  // The x scale stands for how full a thing is: water and flour in the bowl have grown to 1, while
  // the flour in the mug has shrunk to 0.
  EXPECT_FLOAT_EQ(num(r.state("water")["scale"][0]), 1.0f);
  EXPECT_FLOAT_EQ(num(r.state("flour in bowl")["scale"][0]), 1.0f);
  EXPECT_FLOAT_EQ(num(r.state("mug flour")["scale"][0]), 0.0f);
  // Both fields are null once their pours are done, so neither vessel is left for the station to
  // use again.
  EXPECT_TRUE(r.value("@doughMaking.jug").is_null());
  EXPECT_TRUE(r.value("@doughMaking.flourJug").is_null());
  EXPECT_EQ(r.of("sound", {{"op", "effect"}, {"clip", "flourPour"}}).size(), 1u);
  EXPECT_EQ(r.of("sound", {{"op", "effect"}, {"clip", "waterPour"}}).size(), 1u);
}

TEST(doughMaking, TheScenarioFinishesTheStationAndLeadsToTheFlattening) {
  std::string script = gametest::scenarioFile("dough_kneading.txt");
  ASSERT_FALSE(script.empty());
  Outcome r = playDough(script);
  ASSERT_EQ(r.status, 0) << r.err;
  auto requests = r.of("load_request");
  // The count is asserted before indexing. Moving on takes two requests, the loading scene first
  // and the next station second.
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0]["name"], "LoadingScene");
  EXPECT_EQ(requests[1]["name"], "14. FlattenBreadScene");
}

class DoughRandomInput : public testing::TestWithParam<unsigned> {};

TEST_P(DoughRandomInput, AutomaticStepsIgnoreThePointerAndTheStationStillFinishes) {
  gametest::RandomInputPlan plan;
  plan.names = {"jug back", "flour mug", "switch", "dough", "machine bowl", "dough bowl"};
  // Fields starting with @ belong to the controller, and the others name scene objects; the inner
  // quotes are needed for names with spaces.
  plan.fields = {"@doughMaking.stop",         "@doughMaking.useJug",
                 "@doughMaking.useFlourJug",  "@doughMaking.pickDough",
                 "@doughMaking.selectedItem", "\"machine bowl/water\"",
                 "\"flour in bowl\"",         "\"dough bowl\""};
  // the kneading after the switch is automatic as well
  plan.automaticAfter = [](const std::string& previous) { return previous == "tap switch"; };
  gametest::expectRandomInputIgnored(playDough, "dough_kneading.txt", plan, GetParam(), 4,
                                     "14. FlattenBreadScene");
}

// Each seed is a test of its own, so a failure names the seed that caused it.
INSTANTIATE_TEST_SUITE_P(Seeds, DoughRandomInput, testing::Values(1u, 2u, 3u));

}  // namespace

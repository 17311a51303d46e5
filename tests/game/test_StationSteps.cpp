// The shared station steps that no kitchen station of the game plays yet, proved before the
// dish stations use them: the meters of stirring, rolling and rubbing in float, the reference
// point, the picture turns; and, on a fixture station, a slide's arrival under a step that began
// while its item slid, the pick from a list of like items, the shiver, the one-press machine
// switch with its loop, and the tongs that carry one piece at a time. Last, steps the kitchen
// stations share, each on its own: the pot's spoon, the fill's lists, the tool's trips,
// the meter's follow and the jar's lid.
#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "game/stations/Station.h"
#include "tests/game/fixtures/TestToolStation.h"
#include "tests/game/harness.h"

namespace {

using gametest::json;
using gametest::Outcome;

// The skeleton's per-frame measures, reached from a test.
struct Steps : game::Station {
  using Station::advance;
  using Station::movedSinceReference;
  using Station::takeTurns;
};

struct MeterCase {
  const char* what;
  game::Meter meter;
  float start;
  int fullAt;  // the counted step at which the meter is full
};

void PrintTo(const MeterCase& c, std::ostream* os) { *os << c.what; }

class MeterInFloat : public testing::TestWithParam<MeterCase> {};

TEST_P(MeterInFloat, EndsAtItsCountedStep) {
  const MeterCase& c = GetParam();
  float value = c.start;
  float mirror = 1 - c.start;
  int step = 0;
  for (; step < 1000; ++step) {
    game::MeterTick t = Steps::advance(c.meter, value, true, nullptr, &mirror);
    EXPECT_TRUE(t.counted);
    if (t.full) break;
  }
  EXPECT_EQ(step + 1, c.fullAt) << c.what << " ended at " << value;
  // The mirror moves the other way by the same steps (the dough shrinks as the bread grows).
  EXPECT_NEAR(mirror + value, 1, 1e-5);
}

INSTANTIATE_TEST_SUITE_P(
    Meters, MeterInFloat,
    testing::Values(
        MeterCase{"stirring", {.step = 0.01f, .full = 1, .thresholdRise = 0.2f}, 0, 101},
        MeterCase{"rolling", {.step = 0.05f, .full = 1}, 0, 20},
        MeterCase{"rubbing", {.step = -0.05f, .full = 0}, 1, 20}),
    [](const testing::TestParamInfo<MeterCase>& i) { return std::string(i.param.what); });

TEST(StationSteps, StirringThresholdsPassAtTheirStepsAndOnlyCountedFramesMoveTheMeter) {
  const game::Meter stirring{.step = 0.01f, .full = 1, .thresholdRise = 0.2f};
  float amount = 0, checkVal = 0.2f;
  std::vector<int> passedAt;
  std::vector<float> passed;
  for (int step = 1; step <= 101; ++step) {
    // An uncounted frame between the steps changes nothing, and passes no threshold twice.
    game::MeterTick idle = Steps::advance(stirring, amount, false, &checkVal);
    EXPECT_FALSE(idle.counted);
    EXPECT_FALSE(idle.threshold);
    const float before = amount;
    game::MeterTick t = Steps::advance(stirring, amount, true, &checkVal);
    EXPECT_EQ(amount, before + 0.01f);
    if (t.threshold) {
      passedAt.push_back(step);
      passed.push_back(t.passed);
    }
    EXPECT_EQ(t.full, step == 101) << step;
  }
  EXPECT_EQ(passedAt, (std::vector<int>{20, 41, 61, 81, 101}));
  ASSERT_EQ(passed.size(), 5u);
  EXPECT_EQ(passed[0], 0.2f);
  EXPECT_EQ(checkVal, passed[4] + 0.2f);
}

TEST(StationSteps, TheReferencePointCountsEverySecondFrameOfSteadyMovement) {
  int a = 0;
  eng::Vec3 cpos;
  std::vector<bool> moved;
  for (int f = 0; f < 6; ++f)
    moved.push_back(Steps::movedSinceReference(a, cpos, {0.1f * static_cast<float>(f), 1, 0}));
  EXPECT_EQ(moved, (std::vector<bool>{false, true, false, true, false, true}));
  // Held still, or moved less than the test can see, nothing counts.
  const eng::Vec3 still{0.5f, 1, 0};
  std::vector<bool> held;
  for (int f = 0; f < 3; ++f) held.push_back(Steps::movedSinceReference(a, cpos, still));
  held.push_back(Steps::movedSinceReference(a, cpos, {0.5f + 5e-6f, 1, 0}));
  EXPECT_EQ(held, (std::vector<bool>{false, false, false, false}));
}

TEST(StationSteps, PicturesTakeTurnsAroundTheOnesThatStay) {
  eng::World world;
  std::vector<eng::GameObject*> pics;
  for (const char* n : {"p0", "p1", "p2"}) {
    eng::GameObject& o = world.create(n);
    o.setActive(false);
    pics.push_back(&o);
  }
  auto shown = [&pics] {
    std::string s;
    for (eng::GameObject* p : pics) s += p->activeSelf() ? '1' : '0';
    return s;
  };
  // Two pictures alternate, the first turn showing item 0 (the daal).
  pics[1]->setActive(true);
  int n = 1;
  Steps::takeTurns(pics, n, 1, 0);
  EXPECT_EQ(shown(), "100");
  Steps::takeTurns(pics, n, 1, 0);
  EXPECT_EQ(shown(), "010");
  // Item 0 stays while items 2 and 1 alternate, item 2 first (the mutton).
  for (eng::GameObject* p : pics) p->setActive(false);
  pics[1]->setActive(true);
  n = 1;
  Steps::takeTurns(pics, n, 1, 2, {0});
  EXPECT_EQ(shown(), "101");
  EXPECT_EQ(n, 2);
  Steps::takeTurns(pics, n, 1, 2, {0});
  EXPECT_EQ(shown(), "110");
}

// A station's picks, reached from a test.
struct Picker : game::Station {
  Picker() : Station(game::StationConfig{}) {}
  const char* className() const override { return "Picker"; }
  using Station::pick;
  using Station::pickWobbling;
};

TEST(StationSteps, AnItemPickedWobblingGoesOnWithItsWobbleWhereItWas) {
  eng::World world;
  eng::GameObject& dough = world.create("dough");
  auto& wobble = dough.add<eng::AttentionAnimation>();
  wobble.states = {{"JellyEffect1", {{.kind = eng::AnimationChannel::Kind::Pulse, .period = 1}}}};
  wobble.setEnabled(false);
  wobble.setEnabled(true);  // from time 0
  world.time.time = 0.3;
  const float before = wobble.pose().scale;
  ASSERT_NE(before, 1.05f);  // not where a wobble starting now would be
  auto& station = world.create("station").add<Picker>();
  station.pickWobbling(&dough, false, nullptr);
  ASSERT_NE(wobble.current(), nullptr);
  EXPECT_EQ(wobble.pose().scale, before);
  EXPECT_EQ(station.selectedItem, &dough);
  EXPECT_FALSE(station.stop);
  // The ordinary pick stills it.
  station.pick(&dough);
  EXPECT_EQ(wobble.current(), nullptr);
  EXPECT_TRUE(station.stop);
}

// ---- On the fixture station -------------------------------------------------------------

Outcome playTools(const std::string& script, unsigned seed = 1) {
  return gametest::playFixture("TestTools", script, gametest::installTestTools, seed);
}

// The layout: the pot covers [-1, 1] x [-1, 1]; the bottle slides from (6, -3) to (2, -3) in the
// second after the opening; balls a and b overlap around x 3.3 (b comes first in the scene, a
// first in the list); the tongs rest at (-3, -2), their grip 0.6 below them and 1 wide, so with
// the tongs at (0, 0.6) it covers both boiled pieces; the plate is at (3, -2).
const std::string kBottleEmptied = "wait 1.2\npress bottle\nmove 0.2 0\nrelease\nwait 2.1\n";
const std::string kBallsIn =
    kBottleEmptied + "drag \"ball a\" pot 0.3\ndrag \"ball b\" pot 0.3\ndrag \"ball c\" pot 0.3\n";
const std::string kBoiled = kBallsIn + "tap switch\nwait 2.1\n";

TEST(StationSteps, ASlideArrivingUnderTheStepOfItsDroppedItemLeavesTheLockAlone) {
  Outcome dropped = playTools(
      "wait 1.2\npress bottle\nmove 0.2 0\nrelease\nwait 0.9\ndump @TestToolStation.stop\n"
      "dump bottle\nwait 1.2\ndump @TestToolStation.stop\n");
  // The arrival at 2 s still wakes the bottle but doesn't open input mid-step; the step does.
  EXPECT_EQ(dropped.values("@TestToolStation.stop"), (std::vector<json>{true, false}));
  EXPECT_EQ(dropped.state("bottle")["animation"], "JellyEffect1");

  Outcome slid = playTools(
      "wait 0.5\ndump @TestToolStation.stop\nwait 1.6\n"
      "dump @TestToolStation.stop\ndump bottle\n");
  EXPECT_EQ(slid.values("@TestToolStation.stop"), (std::vector<json>{true, false}));
  EXPECT_EQ(slid.state("bottle")["position"], (json{2, -3, 0}));
}

TEST(StationSteps, APressOnLikeItemsTakesTheFirstOfTheListAndStillsThemAll) {
  Outcome r = playTools(kBottleEmptied +
                        "press 3.3 3\ndump \"ball a\"\ndump \"ball b\"\ndump \"ball c\"\n"
                        "release\ndump \"ball a\"\ndump \"ball b\"\n"
                        "press 3.9 3\ndump \"ball b\"\ndump \"ball a\"\n");
  auto a = r.of("state", {{"object", "ball a"}});
  auto b = r.of("state", {{"object", "ball b"}});
  ASSERT_EQ(a.size(), 3u);
  ASSERT_EQ(b.size(), 3u);
  EXPECT_EQ(a[0]["layer"], "Drag_Layer");
  EXPECT_EQ(b[0]["layer"], "Default_Layer");
  for (const json& s : {a[0], b[0], r.state("ball c")}) EXPECT_TRUE(s["animation"].is_null());
  EXPECT_EQ(a[1]["animation"], "JellyEffect1");  // the release wakes the list again
  EXPECT_EQ(b[1]["animation"], "JellyEffect1");
  EXPECT_EQ(b[2]["layer"], "Drag_Layer");  // where only b lies, b is taken
  EXPECT_EQ(a[2]["layer"], "Default_Layer");
}

TEST(StationSteps, ItemsDroppedInAnyOrderFillTheContainerInItsOwnOrder) {
  Outcome r = playTools(kBottleEmptied +
                        "drag \"ball c\" pot 0.3\ndump \"ball c\"\ndump \"in pot 1\"\n"
                        "dump \"in pot 2\"\ndump \"ball a\"\ndump @TestToolStation.stop\n"
                        "dump @TestToolStation.selectedItem\ndump indicator1\n"
                        "dump @TestToolStation.ready\ndrag \"ball a\" pot 0.3\n"
                        "drag \"ball b\" pot 0.3\ndump \"in pot 1\"\ndump \"in pot 2\"\n"
                        "dump \"in pot 3\"\ndump @TestToolStation.ready\n");
  ASSERT_EQ(r.status, 0) << r.err;
  // The last ball of the list went in first: the pot shows its first own ball, not its third.
  EXPECT_EQ(r.state("ball c")["active"], false);
  auto first = r.of("state", {{"object", "in pot 1"}});
  auto second = r.of("state", {{"object", "in pot 2"}});
  ASSERT_EQ(first.size(), 2u);
  ASSERT_EQ(second.size(), 2u);
  EXPECT_EQ(first[0]["active"], true);
  EXPECT_EQ(second[0]["active"], false);
  // The ones left wobble again; the hold has ended and input is open for the next.
  EXPECT_EQ(r.state("ball a")["animation"], "JellyEffect1");
  EXPECT_EQ(r.values("@TestToolStation.stop")[0], false);
  EXPECT_TRUE(r.values("@TestToolStation.selectedItem")[0].is_null());
  EXPECT_EQ(r.state("indicator1")["active"], false);
  // Only the last one fills the pot.
  EXPECT_EQ(r.values("@TestToolStation.ready"), (std::vector<json>{false, true}));
  EXPECT_EQ(second[1]["active"], true);
  EXPECT_EQ(r.state("in pot 3")["active"], true);
  EXPECT_EQ(r.of("sound", {{"op", "effect"}, {"clip", "complete"}}).size(), 3u);
}

TEST(StationSteps, TheSwitchRunsTheMachineWithItsLoopOnceAndItsEndStillsTheShiver) {
  Outcome r = playTools(kBallsIn +
                        "dump \"boiled a\"\nwait 0.2\ndump \"boiled a\"\n"
                        "tap switch\ndump onlight\ndump offlight\ndump \"off mark\"\ndump pot\n"
                        "tap switch\nwait 2.1\ndump onlight\ndump offlight\ndump \"off mark\"\n"
                        "dump pot\ndump \"boiled a\"\nwait 0.3\ndump \"boiled a\"\n");
  auto clicks = r.of("sound", {{"op", "effect"}, {"clip", "switchClick"}});
  auto loops = r.of("sound", {{"op", "loop"}});
  auto stops = r.of("sound", {{"op", "stop"}});
  ASSERT_EQ(clicks.size(), 1u);  // the switch works once
  ASSERT_EQ(loops.size(), 1u);
  EXPECT_EQ(loops[0]["clip"], "blenderLoop");
  EXPECT_EQ(loops[0]["frame"], clicks[0]["frame"]);
  ASSERT_FALSE(stops.empty());
  EXPECT_EQ(stops.back()["frame"].get<int>() - loops[0]["frame"].get<int>(), 120);  // 2 s at 60

  auto lit = r.of("state", {{"object", "onlight"}});
  auto unlit = r.of("state", {{"object", "offlight"}});
  auto mark = r.of("state", {{"object", "off mark"}});
  auto pot = r.of("state", {{"object", "pot"}});
  ASSERT_EQ(lit.size(), 2u);
  EXPECT_EQ(lit[0]["active"], true);
  EXPECT_EQ(unlit[0]["active"], false);
  EXPECT_EQ(mark[0]["active"], false);
  EXPECT_EQ(pot[0]["animation"], "Flicker");
  EXPECT_EQ(lit[1]["active"], false);
  EXPECT_EQ(unlit[1]["active"], true);
  EXPECT_EQ(mark[1]["active"], true);
  EXPECT_TRUE(pot[1]["animation"].is_null());

  // Boiling shivers the piece a little to the right and back; the machine's end stills it.
  auto boiled = r.of("state", {{"object", "boiled a"}});
  ASSERT_EQ(boiled.size(), 4u);
  for (const json& s : boiled) {
    EXPECT_GE(s["position"][0].get<double>(), -0.4 - 1e-6);
    EXPECT_LE(s["position"][0].get<double>(), -0.35 + 1e-6);
  }
  EXPECT_NE(boiled[0]["position"], boiled[1]["position"]);
  EXPECT_EQ(boiled[2]["position"], boiled[3]["position"]);
}

TEST(StationSteps, TheSwitchWaitsUntilEveryBallIsIn) {
  Outcome r = playTools(kBottleEmptied + "drag \"ball a\" pot 0.3\ntap switch\nwait 0.1\n");
  EXPECT_TRUE(r.of("sound", {{"op", "effect"}, {"clip", "switchClick"}}).empty());
  EXPECT_TRUE(r.of("sound", {{"op", "loop"}}).empty());
}

TEST(StationSteps, TheTongsCarryTheFirstPieceTheyGripAndHandItOverAtOnce) {
  Outcome r = playTools(kBoiled +
                        "press tongs\nmove 0 0.6\ndump \"boiled a\"\ndump \"boiled b\"\n"
                        "dump indicator2\ndump indicator3\n"
                        "move 3 -1.4\ndump tongs\ndump \"boiled a\"\ndump \"placed 1\"\n"
                        "dump \"placed 2\"\nrelease\n");
  auto a = r.of("state", {{"object", "boiled a"}});
  ASSERT_EQ(a.size(), 2u);
  // Both pieces lie under the grip: the list's first rides on the tongs, on top of the drag.
  EXPECT_EQ(a[0]["position"], (json{0, 0, 0}));
  EXPECT_EQ(a[0]["layer"], "Drag_Layer");
  EXPECT_EQ(a[0]["order"], 3);
  EXPECT_EQ(r.state("boiled b")["layer"], "Default_Layer");
  EXPECT_EQ(r.state("indicator2")["active"], false);
  EXPECT_EQ(r.state("indicator3")["active"], true);
  // Over the plate: the piece goes, its place on the plate shows, the tongs are home at once.
  EXPECT_EQ(a[1]["active"], false);
  EXPECT_EQ(r.state("placed 1")["active"], true);
  EXPECT_EQ(r.state("placed 2")["active"], false);
  json tongs = r.state("tongs");
  EXPECT_EQ(tongs["position"], (json{-3, -2, 0}));
  EXPECT_EQ(tongs["layer"], "Default_Layer");
  // The lift and the hand-over, after the three balls went in.
  std::vector<json> completes;
  for (const json& c : r.of("sound", {{"op", "effect"}, {"clip", "complete"}}))
    if (c["frame"].get<long long>() >= a[0]["frame"].get<long long>()) completes.push_back(c);
  ASSERT_EQ(completes.size(), 2u);
  EXPECT_EQ(r.of("particle", {{"object", "done sparkles"}, {"op", "play"}}).size(), 1u);
}

TEST(StationSteps, TongsLetGoWhileCarryingTakeThePieceHomeAndTheLastHandOverEndsTheStation) {
  Outcome r = playTools(kBoiled +
                        "press tongs\nmove 0 0.6\nrelease\ndump tongs\ndump \"boiled a\"\n"
                        "press tongs\nmove 3 -1.4\nrelease\n"
                        "press tongs\nmove 0.4 0.6\nmove 3 -1.4\nrelease\nwait 1.1\n"
                        "dump \"placed 2\"\ndump button\n");
  json a = r.state("boiled a");
  EXPECT_EQ(a["position"], (json{-3, -2.6, 0}));  // it rode home on the tongs
  EXPECT_EQ(a["active"], true);
  EXPECT_EQ(r.state("placed 2")["active"], true);
  EXPECT_EQ(r.state("button")["active"], true);
  auto effects = r.of("sound", {{"op", "effect"}});
  ASSERT_FALSE(effects.empty());
  EXPECT_EQ(r.of("sound", {{"op", "effect"}, {"clip", "end"}}).size(), 1u);
}

// ---- The pot's spoon, its meter's follow and the jar's lid ------------------------------

struct PotSpoonStation : game::Station {
  PotSpoonStation() : Station(game::StationConfig{}) {}
  const char* className() const override { return "PotSpoonStation"; }
  using Station::carryOne;
  using Station::fill;
  using Station::followMeter;
  using Station::potSpoon;
  using Station::startRoutine;
};

eng::GameObject& boxAt(eng::World& world, const char* name, eng::Vec3 at, eng::Vec2 size) {
  eng::GameObject& o = world.create(name);
  o.setPosition(at);
  o.add<eng::BoxCollider>().size = size;
  return o;
}

void runFor(eng::World& world, float seconds) {
  for (int f = 0; f < static_cast<int>(seconds * 60); ++f) world.step({}, 1.0f / 60);
}

// The pot covers [-1, 1] x [-1, 1], the bowl [4, 6] x [-1, 1]; the spoon's end is a small box
// moved from test to test.
TEST(StationSteps, ThePotSpoonStirsUntilMixedThenScoopsAndServesOnlyOverTheBowl) {
  eng::World world;
  eng::GameObject& pot = boxAt(world, "pot", {0, 0, 0}, {2, 2});
  eng::GameObject& bowl = boxAt(world, "bowl", {5, 0, 0}, {2, 2});
  eng::GameObject& end = boxAt(world, "spoon end", {-3, 0, 0}, {0.2f, 0.2f});
  eng::GameObject& spoon = world.create("spoon");
  eng::GameObject& hint = world.create("hint");
  eng::GameObject& mix = world.create("mix");
  eng::GameObject& served = world.create("served");
  served.setLocalScale({0, 0, 0});
  auto& station = world.create("station").add<PotSpoonStation>();
  float potLevel = 1, bowlLevel = 0;
  int counter = 0;
  bool useSpoon = true;
  eng::GameObject* spoonField = &spoon;
  auto spoonAt = [&](eng::Vec3 at, bool mixed) {
    end.setPosition(at);
    return station.potSpoon({.collider = &end,
                             .hint = &hint,
                             .pot = &pot,
                             .bowl = &bowl,
                             .mixed = mixed,
                             .scoop = {.spoon = &spoon,
                                       .above = {0, 2, 0},
                                       .in = {0, 0.5f, 0},
                                       .level = &potLevel,
                                       .take = 0.25f,
                                       .pot = &mix},
                             .serve = {.spoon = &spoon,
                                       .above = {5, 2, 0},
                                       .level = &bowlLevel,
                                       .bowl = &served,
                                       .counter = &counter,
                                       .useSpoon = &useSpoon,
                                       .spoonField = &spoonField}});
  };
  runFor(world, 1.5f);  // the station has opened

  // Empty and beside the pot: nothing; over the bowl, empty, nothing either.
  EXPECT_FALSE(spoonAt({-3, 0, 0}, false));
  EXPECT_FALSE(spoonAt({5, 0, 0}, true));
  EXPECT_TRUE(hint.activeSelf());
  // Empty in the pot before the mix: the station stirs, and the hint goes.
  EXPECT_TRUE(spoonAt({0.5f, 0, 0}, false));
  EXPECT_FALSE(hint.activeSelf());
  runFor(world, 4);
  EXPECT_EQ(potLevel, 1);
  EXPECT_FALSE(station.occupied);

  // Mixed: the empty spoon scoops instead, and rests full above the pot.
  EXPECT_FALSE(spoonAt({0.5f, 0, 0}, true));
  runFor(world, 4);
  EXPECT_EQ(potLevel, 0.75f);
  EXPECT_TRUE(station.occupied);
  EXPECT_NEAR(spoon.position().y, 2, 1e-4);

  // Full: the pot no longer answers; the bowl does, once.
  EXPECT_FALSE(spoonAt({0.5f, 0, 0}, true));
  runFor(world, 4);
  EXPECT_EQ(potLevel, 0.75f);
  EXPECT_EQ(bowlLevel, 0);
  EXPECT_FALSE(spoonAt({5, 0, 0}, true));
  runFor(world, 4);
  EXPECT_EQ(bowlLevel, 0.5f);
  EXPECT_EQ(counter, 1);
  EXPECT_FALSE(station.occupied);
}

// The spoon turns over the place for 2 s (1 s there, 1 s turning); then the filling grows for
// 1 s and the spoon takes 0.5 s home.
TEST(StationSteps, AFilledPlaceLeavesItsListsAsTheFillingBeginsAndTheSpoonComesHomeEmpty) {
  eng::World world;
  eng::GameObject& spoon = world.create("spoon");
  eng::GameObject& load = world.create("load");
  eng::GameObject& a = world.create("place a");
  eng::GameObject& b = world.create("place b");
  eng::GameObject& batterA = world.create("batter a");
  eng::GameObject& batterB = world.create("batter b");
  batterA.setLocalScale({0, 0, 0});
  auto& station = world.create("station").add<PotSpoonStation>();
  runFor(world, 1.5f);
  std::vector<eng::GameObject*> places{&a, &b}, batters{&batterA, &batterB};
  station.occupied = true;
  station.previousPosition = {-4, 0, 0};
  station.startRoutine(
      station.fill({.spoon = &spoon,
                    .over = {2, 2, 0},
                    .filled = {&batterA, {0.85f, 0.85f, 0.85f}},
                    .unload = {&load, {0, 0, 0}},
                    .leaveAsFilled = {{&places, &a}, {&batters, &batterA}, {&batters, nullptr}}}));
  runFor(world, 1.9f);
  EXPECT_EQ(places.size(), 2u);
  EXPECT_EQ(batters.size(), 2u);
  runFor(world, 0.2f);
  ASSERT_EQ(places, std::vector<eng::GameObject*>{&b});
  ASSERT_EQ(batters, std::vector<eng::GameObject*>{&batterB});
  EXPECT_TRUE(station.occupied);
  runFor(world, 1.5f);
  EXPECT_FALSE(station.occupied);
  EXPECT_NEAR(spoon.position().x, -4, 1e-4);
  EXPECT_NEAR(batterA.localScale().x, 0.85f, 1e-4);
  EXPECT_NEAR(load.localScale().x, 0, 1e-4);
}

// The grip is a 1-wide box; the items are 1-wide pictures, the first far from the second.
TEST(StationSteps, TheToolCarriesOneItemATimeAndTheLastHandOverPutsItAwayAndEndsTheStation) {
  eng::World world;
  const eng::Picture square{"square", "", 100, 100};
  auto pictured = [&](const char* name, eng::Vec3 at) -> eng::GameObject& {
    eng::GameObject& o = world.create(name);
    o.add<eng::Sprite>().picture = &square;
    o.setPosition(at);
    return o;
  };
  eng::GameObject& tool = world.create("tool");
  eng::GameObject& grip = boxAt(world, "grip", {0, 0, 0}, {1, 1});
  eng::GameObject& first = pictured("first", {-6, 4, 0});
  eng::GameObject& second = pictured("second", {0.3f, 0, 0});
  eng::GameObject& plate = pictured("plate", {5, -3, 0});
  eng::GameObject& pot = world.create("pot");
  eng::GameObject& onPlate1 = world.create("on plate 1");
  eng::GameObject& onPlate2 = world.create("on plate 2");
  onPlate1.setActive(false);
  onPlate2.setActive(false);
  auto& station = world.create("station").add<PotSpoonStation>();
  runFor(world, 1.5f);
  std::vector<eng::GameObject*> items{&first, &second}, placed{&onPlate1, &onPlate2};
  eng::GameObject* carried = nullptr;
  bool carrying = false;
  auto trip = [&](eng::Vec3 gripAt) {
    grip.setPosition(gripAt);
    return station.carryOne({.grip = {.grip = &grip},
                             .items = &items,
                             .carried = &carried,
                             .carrying = &carrying,
                             .target = &plate,
                             .placed = &placed,
                             .putAway = {&tool, &pot},
                             .toMiddle = {&plate, {0, -1, 0}}});
  };
  auto hold = [&] {
    station.selectedItem = &tool;
    station.previousPosition = {-3, 0, 0};
    station.stop = true;
  };

  hold();
  EXPECT_FALSE(trip({3, 3, 0}));  // over nothing
  EXPECT_TRUE(trip({0, 0, 0}));   // the second item, the one under the grip
  EXPECT_TRUE(carrying);
  EXPECT_EQ(carried, &second);
  EXPECT_EQ(second.parent(), &tool);
  EXPECT_FALSE(trip({0, 0, 0}));  // carrying, away from the plate: nothing
  EXPECT_TRUE(trip({5, -3, 0}));
  EXPECT_FALSE(carrying);
  EXPECT_EQ(items, std::vector<eng::GameObject*>{&first});
  EXPECT_TRUE(onPlate1.activeSelf());
  EXPECT_FALSE(onPlate2.activeSelf());
  EXPECT_EQ(station.selectedItem, nullptr);
  EXPECT_FALSE(station.stop);
  EXPECT_TRUE(tool.activeSelf());

  hold();
  EXPECT_TRUE(trip({-6, 4, 0}));
  EXPECT_TRUE(trip({5, -3, 0}));
  EXPECT_TRUE(items.empty());
  EXPECT_TRUE(onPlate2.activeSelf());
  EXPECT_TRUE(station.stop);  // input stays shut to the end
  EXPECT_FALSE(tool.activeSelf());
  EXPECT_FALSE(pot.activeSelf());
  runFor(world, 1.1f);
  EXPECT_NEAR(plate.position().x, 0, 1e-4);
  EXPECT_NEAR(plate.position().y, -1, 1e-4);
  EXPECT_TRUE(station.stop);
}

TEST(StationSteps, TheMeterFollowNotesTheMoveThenKeepsTheToolInItsBoxOnlyWhileAsked) {
  eng::World world;
  eng::GameObject& tool = world.create("tool");
  auto& station = world.create("station").add<PotSpoonStation>();
  const game::ClampBox box{0, 1, 0, 1};
  int a = 0;
  eng::Vec3 cpos{};
  station.selectedItem = &tool;
  tool.setPosition({0.5f, 0.5f, 0});
  station.location = {3, -2, 0};
  station.followMeter(a, cpos, true, box);
  // The reference is where the tool was before this frame's move.
  EXPECT_EQ(a, 1);
  EXPECT_EQ(cpos.x, 0.5f);
  EXPECT_EQ(tool.position().x, 1);
  EXPECT_EQ(tool.position().y, 0);
  // Moved since: the next frame counts (a back to 0); out of the box the pointer rules.
  station.followMeter(a, cpos, false, box);
  EXPECT_EQ(a, 0);
  EXPECT_EQ(tool.position().x, 3);
  EXPECT_EQ(tool.position().y, -2);
}

TEST(StationSteps, AJarLidGoesUpToItsHeightAsideAndDownBesideTheJar) {
  bool off = false;
  const game::LidLift l = game::jarLid(nullptr, nullptr, -0.2f, {.set = {&off}});
  ASSERT_EQ(l.path.size(), 3u);
  EXPECT_EQ(l.path[0].x, -3);
  EXPECT_EQ(l.path[0].y, -0.2f);
  EXPECT_EQ(l.path[1].x, -2.5f);
  EXPECT_EQ(l.path[1].y, -0.2f);
  EXPECT_EQ(l.path[2].y, -1.5f);
  ASSERT_EQ(l.end.set.size(), 1u);
  EXPECT_EQ(l.end.set[0], &off);
}

}  // namespace

// The serving table: each dish shows alone, with its own steam, and its controls lead on.
#include <gtest/gtest.h>

#include "tests/game/harness.h"
#include "tests/game/scenario_file.h"

namespace {

using gametest::Outcome;
using gametest::Scenario;

// Starts runs directly at the table with a chosen dish number, drives them by a short script and
// checks the recorded trace: object states, particle plays, load requests and time-scale changes.
// The waits in a script matter, since the assertions see only what was recorded before it ended.
// The last test replays a stored scenario with and without the rate prompt in its way.
const char* const kDishes[] = {"daal chawal", "idli vada", "aloo paratha", "mutton paneer"};
const char* const kSteams[] = {"rice steam", "daal steam", "dish steam"};

struct DishCase {
  int choice;
  const char* dish;                   // null: the table stays empty
  std::vector<std::string> steaming;  // the steam effects that play
};

class ServingTable : public testing::TestWithParam<DishCase> {};

TEST_P(ServingTable, ShowsTheChosenDishAloneWithItsSteam) {
  const DishCase& c = GetParam();
  Scenario s;
  s.start = "18. DecorationScene";
  s.choice = c.choice;
  s.noServices = true;
  s.script = "wait 0.5\n";
  for (const char* d : kDishes) s.script += std::string("dump \"") + d + "\"\n";
  Outcome r = gametest::play(s);
  ASSERT_EQ(r.status, 0) << r.err;
  // A null dish makes the expected value false before any string is compared, so choices 4 and -1
  // expect all four dishes inactive.
  for (const char* d : kDishes)
    EXPECT_EQ(r.state(d)["active"], c.dish && std::string(d) == c.dish) << d;
  for (const char* steam : kSteams) {
    bool wanted = std::find(c.steaming.begin(), c.steaming.end(), steam) != c.steaming.end();
    // A listed steam plays exactly once and an unlisted one not at all: choice 0 expects 1, 1, 0
    // over kSteams.
    EXPECT_EQ(r.of("particle", {{"object", steam}, {"op", "play"}}).size(), wanted ? 1u : 0u)
        << steam;
  }
}

INSTANTIATE_TEST_SUITE_P(Dishes, ServingTable,
                         testing::Values(DishCase{0, "daal chawal", {"rice steam", "daal steam"}},
                                         DishCase{1, "idli vada", {"dish steam"}},
                                         DishCase{2, "aloo paratha", {"dish steam"}},
                                         DishCase{3, "mutton paneer", {"dish steam"}},
                                         DishCase{4, nullptr, {}}, DishCase{-1, nullptr, {}}));

struct ControlCase {
  const char* control;
  const char* next;
};

class ServingControls : public testing::TestWithParam<ControlCase> {};

TEST_P(ServingControls, LeadThroughTheLoadingScreen) {
  Scenario s;
  s.start = "18. DecorationScene";
  s.choice = 0;
  s.noServices = true;
  // The 4.6 s must outlast the loading screen's fill of about 3.33 s, because the second request
  // comes only when its bar is full.
  s.script = std::string("wait 1.5\ntap \"") + GetParam().control + "\"\nwait 4.6\n";
  Outcome r = gametest::play(s);
  ASSERT_EQ(r.status, 0) << r.err;
  auto requests = r.of("load_request");
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0]["name"], "LoadingScene");
  EXPECT_EQ(requests[1]["name"], GetParam().next);
  EXPECT_EQ(r.of("particle", {{"object", GetParam().control}, {"op", "play"}}).size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Table, ServingControls,
                         testing::Values(ControlCase{"cook another dish", "2. SelectionScene"},
                                         ControlCase{"home", "1. MainMenuScene"}));

TEST(Decoration, TheScenarioLeavesTheTableForTheSelection) {
  // Played as the second dish of a run, the rate prompt opens and the scenario puts it off.
  for (bool secondDish : {false, true}) {
    Scenario s;
    s.start = "18. DecorationScene";
    s.choice = 0;
    s.noServices = true;
    std::string script = gametest::scenarioFile("serving.txt");
    // scenarioFile returns an empty string for a file it cannot open, so this stops a run that
    // would have no steps.
    ASSERT_FALSE(script.empty());
    // The prefix serves dish 1 after dish 0; two different dishes bring the rate count to 2, which
    // opens the prompt.
    s.script = secondDish ? "wait 0.5\nchoice 1\nload 17\nwait 3.5\n" + script : script;
    Outcome r = gametest::play(s);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.of("timescale", {{"value", 0}}).size(), secondDish ? 1u : 0u);
    auto requests = r.of("load_request");
    ASSERT_FALSE(requests.empty());
    EXPECT_EQ(requests.back()["name"], "2. SelectionScene") << secondDish;
  }
}

}  // namespace

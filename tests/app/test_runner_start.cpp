// Where a run starts (--start): a scene by name or catalogue number, and the exit status and
// message of every start that can't be made.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/core/world.h"
#include "game/game.h"
#include "tests/engine/fixture_controllers.h"
#include "tests/game/harness.h"

namespace {

struct StartCase {
  const char* start;
  int status;
  const char* mentions;  // in the error output; empty when the run is fine
};

void PrintTo(const StartCase& c, std::ostream* os) { *os << c.start; }

class RunnerStart : public testing::TestWithParam<StartCase> {};

TEST_P(RunnerStart, ExitsWithItsStatusAndNamesTheFault) {
  const StartCase& c = GetParam();
  gametest::Scenario s;
  s.assets = TADKA_TEST_FIXTURES;
  s.start = c.start;
  s.noServices = true;
  s.seconds = 0.1;
  s.install = [](eng::World& w) {
    w.controllers.add("Probe", [] { return std::make_unique<eng::fixture::Probe>(); });
    w.addScene("good", "good.json");
    w.addScene("bad ref", "bad_ref.json");
    w.addScene("ghost", "no_such_scene.json");
  };
  const gametest::Outcome r = gametest::play(s);
  EXPECT_EQ(r.status, c.status) << r.err;
  if (c.status == 0) {
    EXPECT_EQ(r.scenes(), std::vector<std::string>{c.start});
    EXPECT_EQ(r.err, "");
  } else {
    EXPECT_NE(r.err.find(c.mentions), std::string::npos) << r.err;
    EXPECT_TRUE(r.scenes().empty());
  }
}

INSTANTIATE_TEST_SUITE_P(
    Starts, RunnerStart,
    testing::Values(StartCase{"good", 0, ""}, StartCase{"18", 2, "catalogue numbers are 0 to 17"},
                    StartCase{"-1", 2, "catalogue numbers are 0 to 17"},
                    StartCase{"Nowhere", 2, "no scene named 'Nowhere'"},
                    StartCase{"load:", 2, "bad --start 'load:'"},
                    StartCase{"load:4x", 2, "bad --start 'load:4x'"},
                    StartCase{"bad ref", 1, "bad_ref.json: object 'probe': field 'target'"},
                    StartCase{"ghost", 1, "no_such_scene.json"}),
    [](const testing::TestParamInfo<StartCase>& i) { return "case" + std::to_string(i.index); });

// The services' settings are in the world before the first scene is built, whichever way the
// run starts (the splash makes the services itself, the other starts make them directly).
class RunnerServiceSettings : public testing::TestWithParam<const char*> {};

TEST_P(RunnerServiceSettings, ReachTheWorldFromEveryStart) {
  for (bool offline : {false, true}) {
    gametest::Scenario s;
    s.start = GetParam();
    s.offline = offline;
    s.noServices = !offline;
    s.seconds = 0.05;
    std::optional<game::ServiceSettings> seen;
    s.install = [&seen](eng::World& w) { seen = game::serviceSettings(w); };
    const gametest::Outcome r = gametest::play(s);
    ASSERT_EQ(r.status, 0) << r.err;
    ASSERT_TRUE(seen);
    EXPECT_EQ(seen->offline, offline);
    EXPECT_EQ(seen->enabled, offline) << "--no-services";
  }
}

INSTANTIATE_TEST_SUITE_P(Starts, RunnerServiceSettings,
                         testing::Values("splash", "3", "load:2", "1. MainMenuScene"));

}  // namespace

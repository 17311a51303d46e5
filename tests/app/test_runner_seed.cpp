// The seed of a run's random numbers: a headless run, or one given --seed, draws the same numbers
// every time; a game played in a window draws new ones each session (where the market's bought
// items land, which cheer plays).
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/runner.h"
#include "engine/core/world.h"
#include "tests/engine/fixture_controllers.h"

namespace {

struct SeedCase {
  const char* what;
  bool headless;
  std::optional<unsigned> seed;
  bool repeats;  // every run draws the same first number
};

void PrintTo(const SeedCase& c, std::ostream* os) { *os << c.what; }

// The first number the game would draw, in a fresh run of one frame.
int firstDraw(const SeedCase& c) {
  runner::Options o;
  o.headless = c.headless;
  o.seed = c.seed;
  o.frames = 1;
  o.start = "good";
  o.noServices = true;
  o.assets = TADKA_TEST_FIXTURES;
  o.prefs = testing::TempDir() + "seed_prefs.json";
  int drawn = -1;
  std::ostringstream out, err;
  const int status = runner::run(o, out, err, [&drawn](eng::World& w) {
    w.controllers.add("Probe", [] { return std::make_unique<eng::fixture::Probe>(); });
    w.addScene("good", "good.json");
    drawn = w.platform.randomRange(0, 1 << 30);
  });
  EXPECT_EQ(status, 0) << err.str();
  return drawn;
}

class RunSeed : public testing::TestWithParam<SeedCase> {
 protected:
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
  }
};

TEST_P(RunSeed, RepeatsOnlyWhereItShould) {
  const SeedCase& c = GetParam();
  std::vector<int> draws;
  for (int i = 0; i < 4; ++i) draws.push_back(firstDraw(c));
  bool same = true;
  for (int d : draws) same = same && d == draws[0];
  EXPECT_EQ(same, c.repeats) << draws[0] << " " << draws[1] << " " << draws[2] << " " << draws[3];
}

INSTANTIATE_TEST_SUITE_P(Runs, RunSeed,
                         testing::Values(SeedCase{"headless", true, std::nullopt, true},
                                         SeedCase{"headless with a seed", true, 7u, true},
                                         SeedCase{"in a window with a seed", false, 7u, true},
                                         SeedCase{"in a window", false, std::nullopt, false}),
                         [](const testing::TestParamInfo<SeedCase>& i) {
                           return "case" + std::to_string(i.index);
                         });

}  // namespace

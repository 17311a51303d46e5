// The two frying stations' oil bottles, taken and dropped on the pan during the second before
// they slide in: the bottle pours from its pour point, the slide doesn't pull it away, and its
// arrival neither wobbles it nor opens input under the pour.
#include <gtest/gtest.h>

#include <string>

#include "tests/game/harness.h"
#include "tests/game/vada_stations.h"

namespace {

struct FryingCase {
  const char* name;
  const char* scene;
  const char* pan;
  const char* controller;
  float pourX, pourY;
};

void PrintTo(const FryingCase& c, std::ostream* os) { *os << c.name; }

class ABottleDroppedBeforeItsSlide : public testing::TestWithParam<FryingCase> {};

TEST_P(ABottleDroppedBeforeItsSlide, PoursWhereItTipsAndKeepsTheLock) {
  const FryingCase& c = GetParam();
  gametest::Scenario s;
  s.start = c.scene;
  s.noServices = true;
  const std::string stop = std::string("@") + c.controller + ".stop";
  // The switch at 2 s lights the stove; the bottle waits a second off to the right before it
  // slides in, and is taken and dropped on the pan in that second.
  s.script = std::string("wait 2.0\ntap switch\nwait 0.2\ndrag bottle ") + c.pan +
             " 0.3\nwait 2.2\ndump bottle\ndump " + stop + "\n";
  gametest::Outcome r = gametest::play(s);
  ASSERT_EQ(r.status, 0) << r.err;
  auto bottle = r.state("bottle");
  gametest::expectAt(bottle, c.pourX, c.pourY, "tipped at its pour point, not slid away");
  EXPECT_TRUE(bottle["animation"].is_null()) << "its arrival wobbles it mid-pour";
  EXPECT_EQ(r.value(stop), true) << "its arrival opened input under the pour";
}

INSTANTIATE_TEST_SUITE_P(
    Stations, ABottleDroppedBeforeItsSlide,
    testing::Values(FryingCase{"VadaFrying", "10. VadaFryingScene", "pan", "FryVada", 1.51f, 1.72f},
                    FryingCase{"ParathaFrying", "16. MakingParathaScene", "tawa", "MakeParatha",
                               1.5f, 1.25f}),
    [](const testing::TestParamInfo<FryingCase>& i) { return std::string(i.param.name); });

}  // namespace

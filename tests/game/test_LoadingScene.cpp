// The loading screen: its timing, its log lines, its text and its one load per visit.
#include <gtest/gtest.h>

#include "tests/game/harness.h"

namespace {

using gametest::Outcome;
using gametest::Scenario;

constexpr const char* kInterstitialLine =
    ".....................Google Interstitial Showed.....................";
constexpr const char* kLoadingLine =
    ".....................Loading The Desired Scene.....................";

struct LoadCase {
  int number;
  const char* target;  // null: nothing loads
  bool interstitialLine;
};

class LoadingVisit : public testing::TestWithParam<LoadCase> {};

TEST_P(LoadingVisit, FillsThenRequestsTheTargetOnce) {
  const LoadCase& c = GetParam();
  Scenario s;
  s.start = "playground";
  s.noServices = true;
  // A target that exists replaces the loading screen as soon as the bar is full, so only a
  // visit that loads nothing can be looked at afterwards.
  s.script = "load " + std::to_string(c.number) + "\nwait 4.5\n";
  if (!c.target) s.script += "dump @LoadingScene.barFilled\ndump percentageText\n";
  Outcome r = gametest::play(s);
  ASSERT_EQ(r.status, 0) << r.err;
  ASSERT_FALSE(r.of("scene", {{"name", "LoadingScene"}}).empty());
  EXPECT_EQ(r.logFrames(kInterstitialLine).size(), c.interstitialLine ? 1u : 0u);
  ASSERT_EQ(r.logFrames(kLoadingLine).size(), 1u);
  auto requests = r.of("load_request");
  std::vector<std::string> names;
  for (auto& l : requests) names.push_back(l["name"]);
  std::vector<std::string> want = {"LoadingScene"};
  if (c.target) want.push_back(c.target);
  EXPECT_EQ(names, want);
  // about 3.33 s of game time after the loading screen starts
  long long started = r.of("scene", {{"name", "LoadingScene"}})[0]["frame"];
  long long loaded = r.logFrames(kLoadingLine)[0];
  EXPECT_NEAR(static_cast<double>(loaded - started) / 60.0, 3.33, 0.05);
  if (!c.target) {
    EXPECT_EQ(r.value("@LoadingScene.barFilled"), true);
    EXPECT_EQ(r.state("percentageText")["text"], "Loading: 100%");
  }
}

INSTANTIATE_TEST_SUITE_P(Catalogue, LoadingVisit,
                         testing::Values(LoadCase{0, "1. MainMenuScene", false},
                                         LoadCase{3, "4. VegetableCuttingScene", true},
                                         LoadCase{4, "5. RiceBoilingScene", true},
                                         LoadCase{17, "18. DecorationScene", true},
                                         LoadCase{18, nullptr, false},
                                         LoadCase{-1, nullptr, false}));

}  // namespace

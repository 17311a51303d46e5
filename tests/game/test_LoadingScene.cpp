// The loading screen: its timing, its log lines, its text and its one load per visit.
#include <gtest/gtest.h>

#include <filesystem>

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

// The game's assets without the catalogue scenes: the loading screen then stays up once full,
// so its bar and text can be read after the target load is asked for.
std::string loadingScreenOnly() {
  namespace fs = std::filesystem;
  const fs::path dir = gametest::scratchDir() + "-assets";
  const fs::path built = gametest::buildAssets();
  fs::remove_all(dir);
  fs::create_directories(dir / "scenes");
  for (const char* sub : {"art", "sounds"}) fs::create_directory_symlink(built / sub, dir / sub);
  fs::create_directory_symlink(built / "scenes" / "shared", dir / "scenes" / "shared");
  for (const char* f : {"loading.json", "playground.json", "animations.json"})
    fs::create_symlink(built / "scenes" / f, dir / "scenes" / f);
  return dir.string();
}

class LoadingVisit : public testing::TestWithParam<LoadCase> {};

TEST_P(LoadingVisit, FillsThenRequestsTheTargetOnce) {
  const LoadCase& c = GetParam();
  Scenario s;
  s.start = "playground";
  s.noServices = true;
  s.assets = loadingScreenOnly();
  s.script = "load " + std::to_string(c.number) + "\nwait 4.5\ndump @LoadingScene.barFilled\n" +
             "dump percentageText\n";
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
  EXPECT_EQ(r.value("@LoadingScene.barFilled"), true);
  EXPECT_EQ(r.state("percentageText")["text"], "Loading: 100%");
}

INSTANTIATE_TEST_SUITE_P(Catalogue, LoadingVisit,
                         testing::Values(LoadCase{0, "1. MainMenuScene", false},
                                         LoadCase{3, "4. VegetableCuttingScene", true},
                                         LoadCase{4, "5. RiceBoilingScene", true},
                                         LoadCase{17, "18. DecorationScene", true},
                                         LoadCase{18, nullptr, false},
                                         LoadCase{-1, nullptr, false}));

}  // namespace

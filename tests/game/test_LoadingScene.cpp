// The loading screen: its timing, its log lines, its text and its one load per visit.
#include <gtest/gtest.h>

#include "game/shell/GameManager.h"
#include "tests/game/fake_services.h"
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
  bool interstitial;  // an interstitial is asked for with the placement "Loading"
};

class LoadingVisit : public testing::TestWithParam<LoadCase> {};

TEST_P(LoadingVisit, FillsThenRequestsTheTargetOnce) {
  const LoadCase& c = GetParam();
  gametest::FakeAds ads;
  game::GameManager::isBannerHide = false;  // the menu, as a target, leaves the banner be
  Scenario s;
  s.start = "playground";
  s.noServices = true;
  s.script = "load " + std::to_string(c.number) + "\nwait 4.5\n";
  // With no target the screen stays: its state can be read at the end.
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
  // Banner and medium rectangle at the start, the interstitial after them, the rectangle
  // hidden once the bar is full; a target scene may ask for more after that.
  std::vector<std::string> ad = {"ShowBanner", "ShowMREC"};
  if (c.interstitial) ad.push_back("ShowInterstitial Loading");
  ad.push_back("HideMREC");
  ASSERT_GE(ads.calls.size(), ad.size());
  EXPECT_EQ(std::vector<std::string>(ads.calls.begin(), ads.calls.begin() + ad.size()), ad);
  // about 3.33 s of game time after the loading screen starts
  long long started = r.of("scene", {{"name", "LoadingScene"}})[0]["frame"];
  long long loaded = r.logFrames(kLoadingLine)[0];
  EXPECT_NEAR(static_cast<double>(loaded - started) / 60.0, 3.33, 0.05);
  if (c.target) {
    // The target replaces the loading screen at the end of the frame that asked for it.
    ASSERT_EQ(r.scenes().size(), 3u);
    EXPECT_EQ(r.scenes()[2], c.target);
    EXPECT_EQ(r.of("scene", {{"name", c.target}})[0]["frame"], loaded);
  } else {
    EXPECT_EQ(r.scenes().size(), 2u);
    EXPECT_EQ(r.value("@LoadingScene.barFilled"), true);
    EXPECT_EQ(r.state("percentageText")["text"], "Loading: 100%");
  }
}

INSTANTIATE_TEST_SUITE_P(Catalogue, LoadingVisit,
                         testing::Values(LoadCase{0, "1. MainMenuScene", false, false},
                                         LoadCase{1, "2. SelectionScene", true, false},
                                         LoadCase{2, "3. ShoppingScene", true, true},
                                         LoadCase{3, "4. VegetableCuttingScene", true, false},
                                         LoadCase{4, "5. RiceBoilingScene", true, true},
                                         LoadCase{5, "6. DaalMakingScene", true, false},
                                         LoadCase{17, "18. DecorationScene", true, true},
                                         LoadCase{18, nullptr, false, false},
                                         LoadCase{-1, nullptr, false, false}),
                         [](const testing::TestParamInfo<LoadCase>& i) {
                           int n = i.param.number;
                           return n < 0 ? "Minus" + std::to_string(-n)
                                        : "Number" + std::to_string(n);
                         });

}  // namespace

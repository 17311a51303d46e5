// The dish selection: the choice it records, the video locks read from the preferences, the
// rewarded unlock and its failure, and Escape back to the menu.
#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "game/game.h"
#include "game/services/AdService.h"
#include "tests/game/fake_services.h"
#include "tests/game/harness.h"

namespace {

using gametest::json;
using gametest::Outcome;
using gametest::Scenario;

constexpr const char* kSelection = "2. SelectionScene";
const char* const kDishes[] = {"DaalButton", "IdliButton", "ParathaButton", "MuttonButton"};

// The script lines that dump the four dish buttons, to be placed straight after a press so that
// the states show its immediate effect.
std::string dumpAll() {
  std::string s;
  for (const char* d : kDishes) s += std::string("dump ") + d + "\n";
  return s;
}

TEST(SelectFood, EnteringResetsTheChoiceAndReportsTheScene) {
  gametest::FakeAnalytics analytics;
  Scenario s;
  s.start = kSelection;
  // Starting from a choice other than 0 is what makes the later check for 0 prove a reset.
  s.choice = 3;
  s.script = "wait 0.2\n";
  Outcome r = gametest::play(s);
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(game::choice(), 0);
  EXPECT_EQ(analytics.events, std::vector<std::string>{"scene Selection_Scene"});
}

class DishPress : public testing::TestWithParam<int> {};

TEST_P(DishPress, RecordsTheDishAndStopsEveryDishAnimating) {
  const int dish = GetParam();
  Scenario s;
  s.start = kSelection;
  s.prefs = {{"Video1", 1}, {"Video2", 1}};  // every dish open
  // The dishes are dumped before the wait, while the selection is still the running scene. The 1.2
  // s after that give the loading screen time to appear, since its field can only be read once it
  // is there.
  s.script = "wait 0.3\ntap " + std::string(kDishes[dish]) + "\n" + dumpAll() +
             "wait 1.2\ndump @LoadingScene.SceneNumber\n";
  Outcome r = gametest::play(s);
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(game::choice(), dish);
  for (int i = 0; i < 4; ++i) {
    json st = r.state(kDishes[i]);
    // Only the pressed dish stops taking presses. With dish 2, ParathaButton is the one that is
    // not interactable and the other three still are.
    EXPECT_EQ(st["interactable"].get<bool>(), i != dish) << kDishes[i];
    EXPECT_TRUE(st["animation"].is_null()) << kDishes[i];
  }
  // on to the market through the loading screen
  EXPECT_EQ(r.value("@LoadingScene.SceneNumber"), 2);
}

INSTANTIATE_TEST_SUITE_P(EveryDish, DishPress, testing::Values(0, 1, 2, 3));

// One set of stored keys and whether each video button should then be visible. A visible button
// means the dish is still locked: 1 hides it, while 0 or an absent key shows it.
struct LockCase {
  json prefs;
  bool firstShown, secondShown;
};

class VideoLocks : public testing::TestWithParam<LockCase> {};

TEST_P(VideoLocks, FollowTheStoredKeys) {
  const LockCase& c = GetParam();
  Scenario s;
  s.start = kSelection;
  s.prefs = c.prefs;
  s.script = "wait 0.1\ndump FirstVideoBtn\ndump SecondVideoBtn\n";
  Outcome r = gametest::play(s);
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.state("FirstVideoBtn")["active"], c.firstShown);
  EXPECT_EQ(r.state("SecondVideoBtn")["active"], c.secondShown);
  EXPECT_TRUE(r.logs("error").empty());
}

INSTANTIATE_TEST_SUITE_P(
    Keys, VideoLocks,
    testing::Values(LockCase{json::object(), true, true}, LockCase{{{"Video1", 1}}, false, true},
                    LockCase{{{"Video1", 0}, {"Video2", 1}}, true, false},
                    LockCase{{{"Video1", 1}, {"Video2", 1}}, false, false},
                    // other values leave the buttons as the scene has them (shown)
                    LockCase{{{"Video1", 7}, {"Video2", -1}}, true, true}));

// The press is aimed at the dish, but the video button lies over it and takes it. The three dumps
// fall about 0, 1.5 and 2.2 s after the press, on both sides of the moment the message goes away.
TEST(SelectFood, LockedDishCantBeChosenAndWithoutVideosSaysSo) {
  Scenario s;
  s.start = kSelection;
  s.noServices = true;
  s.script =
      "wait 0.3\ntap ParathaButton\ndump NoVideoMessage\nwait 1.5\ndump NoVideoMessage\n"
      "wait 0.7\ndump NoVideoMessage\n";
  Outcome r = gametest::play(s);
  ASSERT_EQ(r.status, 0) << r.err;
  auto st = r.of("state", {{"object", "NoVideoMessage"}});
  ASSERT_EQ(st.size(), 3u);
  EXPECT_TRUE(st[0]["active"].get<bool>());
  EXPECT_EQ(st[0]["text"], "No video right now, try again");
  EXPECT_TRUE(st[1]["active"].get<bool>());
  EXPECT_FALSE(st[2]["active"].get<bool>());  // gone after 2 s
  // No particles, no stored key and no load request together show that the press neither chose the
  // dish nor unlocked it.
  EXPECT_TRUE(r.of("particle", {{"object", "ParathaButton"}}).empty());
  EXPECT_TRUE(r.of("prefs", {{"key", "Video1"}}).empty());
  EXPECT_TRUE(r.of("load_request").empty());
  EXPECT_EQ(game::choice(), 0);
}

struct RewardCase {
  // Whether the fake ad service has a video to give. It decides the outcome of the whole case:
  // true unlocks the dish, false shows the message.
  bool fill;
  const char* videoButton;
  const char* dish;
  const char* key;
  // The value the choice takes once the unlocked dish is pressed, which is the dish's index in
  // kDishes.
  int dishIndex;
};

class RewardedUnlock : public testing::TestWithParam<RewardCase> {};

TEST_P(RewardedUnlock, UnlocksOnlyWhenTheVideoRewards) {
  const RewardCase& c = GetParam();
  gametest::FakeAds ads(c.fill);
  Scenario s;
  s.start = kSelection;
  // Two presses follow each other: one on the video button, then one on the dish beneath it. The
  // dumps sit between them, so they show what the first press alone did.
  s.script = "wait 0.3\ntap " + std::string(c.videoButton) + "\ndump " + c.videoButton +
             "\ndump NoVideoMessage\ntap " + c.dish + "\nwait 0.1\n";
  Outcome r = gametest::play(s);
  ASSERT_EQ(r.status, 0) << r.err;
  // while locked, the second press meets the video button again
  EXPECT_EQ(ads.rewardedLocations.size(), c.fill ? 1u : 2u);
  EXPECT_EQ(r.state(c.videoButton)["active"], !c.fill);
  EXPECT_EQ(r.state("NoVideoMessage")["active"], !c.fill);
  // The unlock has to be stored exactly once when the video rewards, and not at all when it fails.
  // Otherwise a failed video would open the dish at the next visit.
  EXPECT_EQ(r.of("prefs", {{"key", c.key}, {"value", 1}}).size(), c.fill ? 1u : 0u);
  // once unlocked the dish itself takes the press
  EXPECT_EQ(game::choice(), c.fill ? c.dishIndex : 0);
}

INSTANTIATE_TEST_SUITE_P(
    Videos, RewardedUnlock,
    testing::Values(RewardCase{true, "FirstVideoBtn", "ParathaButton", "Video1", 2},
                    RewardCase{true, "SecondVideoBtn", "MuttonButton", "Video2", 3},
                    RewardCase{false, "FirstVideoBtn", "ParathaButton", "Video1", 2}));

TEST(SelectFood, EscapeGoesBackToTheMenuThroughTheLoadingScreen) {
  Scenario s;
  s.start = kSelection;
  s.prefs = {{"Consent", 1}};
  // The dump comes soon after the key, while the loading screen is up. The last 3.6 s let the load
  // finish, so that the menu appears in the list of scenes.
  s.script = "wait 0.3\nkey escape 0.2\nwait 0.1\ndump @LoadingScene.SceneNumber\nwait 3.6\n";
  Outcome r = gametest::play(s);
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.value("@LoadingScene.SceneNumber"), 0);
  EXPECT_EQ(r.scenes(), (std::vector<std::string>{kSelection, "LoadingScene", "1. MainMenuScene"}));
}

}  // namespace

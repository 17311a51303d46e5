// Leaving a station: the fader's pass, the next button's real-time wait, and what happens
// when a scene lacks the fader, the sound service or the scene it leads to.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "engine/core/world.h"
#include "game/game.h"
#include "game/shell/ScreenFader.h"
#include "tests/game/fixtures/TestStation.h"
#include "tests/game/harness.h"

namespace {

namespace fs = std::filesystem;
using gametest::json;
using gametest::Outcome;
using gametest::Scenario;

// Everything the fixture station needs to complete; the next button shows a second later.
constexpr const char* kFinish =
    "wait 1.1\ntap -3 2\npress 2 -1\nmove 0.4 -1\nrelease\nwait 1.2\npress 3 1\nmove -1 -1\n"
    "release\ntap -3 2\nwait 1.1\n";

Outcome playFixture(const std::string& scene, const std::string& script) {
  return gametest::playFixture(scene, script, gametest::installTestStation);
}

TEST(ScreenFader, ClearsInAboutOneAndAQuarterSecondsAndTurnsOpaqueAgain) {
  Outcome r = playFixture("TestStation",
                          "wait 0.5\ndump @ScreenFader.a\nwait 1\ndump @ScreenFader.a\n"
                          "dump @ScreenFader.FadingDirection\n");
  auto a = r.values("@ScreenFader.a");
  ASSERT_EQ(a.size(), 2u);
  // One pass a frame: 30 frames of 0.8 / 60 each.
  EXPECT_NEAR(a[0].get<double>(), 1 - 0.4, 1e-4);
  EXPECT_EQ(a[1], 0);
  EXPECT_EQ(r.value("@ScreenFader.FadingDirection"), -1);

  Outcome back = playFixture("TestStation",
                             std::string(kFinish) + "tap button\nwait 0.5\ndump @ScreenFader.a\n");
  EXPECT_NEAR(back.value("@ScreenFader.a").get<double>(), 0.5 * 0.8, 0.02);
}

// The button of a scene, loaded into a world of our own so that the time scale can be 0.
TEST(NextButton, LoadsTheLoadingScreenAfterTheFaderSpeedInRealTimeEvenWhilePaused) {
  eng::World world;
  std::ostringstream trace;
  world.trace.open(&trace);
  world.assets.setRoot(gametest::fixtureAssets());
  world.setOutputSize(1200, 800);
  game::install(world);
  gametest::installTestStation(world);
  ASSERT_TRUE(world.loadSceneNow("TestStation"));
  world.step(eng::InputState{}, 1.0f / 60);
  world.setTimeScale(0);
  eng::GameObject* button = world.find("button");
  ASSERT_NE(button, nullptr);
  button->setActive(true);
  world.step(eng::InputState{}, 1.0f / 60);  // the button's behaviour starts once it is shown
  button->get<eng::UIButton>()->click();
  int frames = 0;
  while (world.activeSceneName() != "LoadingScene" && frames < 200) {
    world.step(eng::InputState{}, 1.0f / 60);
    ++frames;
  }
  EXPECT_EQ(frames, 48);  // 0.8 s at 60 frames a second, game time standing still
  EXPECT_NE(trace.str().find("\"type\":\"particle\",\"object\":\"button\",\"op\":\"play\""),
            std::string::npos);
}

TEST(NextButton, StaysPressableAndTheFirstLoadWins) {
  Outcome r = playFixture("TestStation", std::string(kFinish) + "tap button\ntap button\nwait 1\n");
  EXPECT_EQ(r.of("particle", {{"object", "button"}, {"op", "play"}}).size(), 2u);
  // The first press's load replaces the scene, and the second's wait goes with it.
  EXPECT_EQ(r.of("load_request", {{"name", "LoadingScene"}}).size(), 1u);
  EXPECT_EQ(r.scenes().back(), "LoadingScene");
}

TEST(BadScenes, WithoutFaderOrSoundServiceTheStationStillCompletesAndLeaves) {
  Outcome r =
      playFixture("TestStationBare", std::string(kFinish) + "dump button\ntap button\nwait 1\n");
  EXPECT_EQ(r.state("button")["active"], true);
  EXPECT_EQ(r.of("load_request", {{"name", "LoadingScene"}}).size(), 1u);
  auto warnings = r.logs("warning");
  auto has = [&](const std::string& text) {
    return std::find(warnings.begin(), warnings.end(), text) != warnings.end();
  };
  EXPECT_TRUE(has("no sound service in this scene; the sound is skipped"));
  EXPECT_TRUE(has("no screen fader in this scene; the fade is skipped"));
}

// A catalogue scene whose file is missing: an error line, and the loading screen stays.
TEST(BadScenes, AMissingCatalogueSceneLoadsNothing) {
  const fs::path root = gametest::scratchDir("assets");
  const fs::path from = gametest::buildAssets();
  fs::create_directories(root / "scenes");
  fs::create_symlink(fs::canonical(from / "art"), root / "art");
  fs::create_symlink(fs::canonical(from / "sounds"), root / "sounds");
  for (const char* keep : {"loading.json", "playground.json", "animations.json", "shared"})
    fs::create_symlink(fs::canonical(from / "scenes" / keep), root / "scenes" / keep);
  Scenario s;
  s.start = "playground";
  s.noServices = true;
  s.assets = root.string();
  s.script = "load 4\nwait 4\ndump percentageText\n";
  Outcome r = gametest::play(s);
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.scenes(), (std::vector<std::string>{"playground", "LoadingScene"}));
  auto errors = r.logs("error");
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("5. RiceBoilingScene"), std::string::npos) << errors[0];
  EXPECT_EQ(r.state("percentageText")["text"], "Loading: 100%");
}

}  // namespace

// The splash: its bar fills with game time, never past full, and the menu loads once the time
// is up, directly by name.
#include <gtest/gtest.h>

#include "tests/game/harness.h"

namespace {

using gametest::Outcome;
using gametest::Scenario;

TEST(SplashScene, FillsItsBarAndLoadsTheMenuAfterSixSeconds) {
  Scenario s;
  s.prefs = {{"Consent", 1}};
  s.script =
      "wait 3\ndump loadingBar\ndump @SplashScene.timer\n"
      "wait 2.95\ndump loadingBar\nwait 0.3\n";
  Outcome r = gametest::play(s);
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.scenes(), (std::vector<std::string>{"SplashScene", "1. MainMenuScene"}));
  auto requests = r.of("load_request");
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0]["name"], "1. MainMenuScene");
  EXPECT_EQ(requests[0]["mode"], "sync");  // not through the loading screen
  long long loaded = r.of("scene", {{"name", "1. MainMenuScene"}})[0]["frame"];
  EXPECT_NEAR(static_cast<double>(loaded) / 60.0, 6.0, 2.0 / 60);

  auto fills = r.of("state", {{"object", "loadingBar"}});
  ASSERT_EQ(fills.size(), 2u);
  EXPECT_NEAR(fills[0]["fill"].get<double>(), 0.5, 0.01);
  EXPECT_NEAR(r.values("@SplashScene.timer")[0].get<double>(), 3.0, 0.01);
  // just before the load the bar is nearly full and never beyond it
  EXPECT_GT(fills[1]["fill"].get<double>(), 0.98);
  EXPECT_LE(fills[1]["fill"].get<double>(), 1.0);
}

TEST(SplashScene, PulsesTheTitleWhileItWaits) {
  Scenario s;
  s.script = "wait 0.6\ndump gameTxt\nwait 0.6\ndump gameTxt\n";
  Outcome r = gametest::play(s);
  ASSERT_EQ(r.status, 0) << r.err;
  auto st = r.of("state", {{"object", "gameTxt"}});
  ASSERT_EQ(st.size(), 2u);
  // up to 1.15 in 0.6 s, then back down again (yoyo)
  EXPECT_NEAR(st[0]["scale"][0].get<double>(), 1.15, 0.01);
  EXPECT_NEAR(st[1]["scale"][0].get<double>(), 1.0, 0.01);
}

}  // namespace

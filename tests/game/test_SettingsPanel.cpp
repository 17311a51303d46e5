// The main menu's settings: the panel hides the menu's controls and gives them back, each step
// of a volume is stored at once and shown again on the next start, and stored values no panel
// could have written are clamped or ignored with one warning.
#include <gtest/gtest.h>

#include <string>

#include "tests/game/harness.h"

namespace {

using gametest::json;

gametest::Outcome menu(const std::string& script, json prefs = json::object()) {
  gametest::Scenario s;
  s.start = "1. MainMenuScene";
  s.noServices = true;
  prefs["Consent"] = 1;
  prefs["ConsentSet"] = 1;
  s.prefs = prefs;
  s.script = "wait 6\n" + script;
  return gametest::play(s);
}

TEST(SettingsPanel, OpensOverHiddenControlsStoresEachStepAndGivesTheControlsBack) {
  const auto r = menu(
      "tap SettingsButton\nwait 0.2\ndump PlayButton\ndump SettingsButton\n"
      "tap \"music down\"\ntap \"music down\"\ntap \"effects up\"\ntap \"effects down\"\n"
      "wait 0.1\ndump \"music level\"\ndump \"effects level\"\n"
      "tap SettingsClose\nwait 0.2\ndump PlayButton\ndump SettingsButton\ndump \"settings "
      "window\"\n");
  ASSERT_EQ(r.status, 0) << r.err;
  auto states = r.of("state");
  ASSERT_EQ(states.size(), 7u);
  EXPECT_FALSE(states[0]["active"]);  // play hidden while the panel is open
  EXPECT_FALSE(states[1]["active"]);
  EXPECT_NEAR(states[2]["fill"].get<double>(), 0.8, 1e-6);
  EXPECT_NEAR(states[3]["fill"].get<double>(), 0.9, 1e-6);  // full can't go up; then one down
  EXPECT_TRUE(states[4]["active"]);
  EXPECT_TRUE(states[5]["active"]);
  EXPECT_FALSE(states[6]["active"]);
  std::vector<std::pair<std::string, int>> stored;
  for (const json& p : r.of("prefs"))
    if (p["key"].get<std::string>().rfind("tadka.", 0) == 0)
      stored.push_back({p["key"], p["value"]});
  EXPECT_EQ(stored, (std::vector<std::pair<std::string, int>>{{"tadka.musicVolume", 90},
                                                              {"tadka.musicVolume", 80},
                                                              {"tadka.effectsVolume", 90}}));
  EXPECT_TRUE(r.logs("warning").empty());
}

TEST(SettingsPanel, StoredVolumesShowOnTheNextStartAndBadOnesAreClampedOrIgnoredOnce) {
  struct Case {
    const char* what;
    json music, effects;
    double musicFill, effectsFill;
    size_t warnings;
  };
  const Case cases[] = {
      {"kept", 30, 70, 0.3, 0.7, 0},
      {"too loud", 250, 50, 1.0, 0.5, 1},
      {"below nothing", -5, 40, 0.0, 0.4, 1},
      {"not a number", "loud", 20, 1.0, 0.2, 1},
      {"both bad, one warning", 1000, 2.5, 1.0, 1.0, 1},
  };
  for (const Case& c : cases) {
    const auto r =
        menu("tap SettingsButton\nwait 0.2\ndump \"music level\"\ndump \"effects level\"\n",
             {{"tadka.musicVolume", c.music}, {"tadka.effectsVolume", c.effects}});
    ASSERT_EQ(r.status, 0) << c.what << r.err;
    auto states = r.of("state");
    ASSERT_EQ(states.size(), 2u) << c.what;
    EXPECT_NEAR(states[0]["fill"].get<double>(), c.musicFill, 1e-6) << c.what;
    EXPECT_NEAR(states[1]["fill"].get<double>(), c.effectsFill, 1e-6) << c.what;
    size_t volumeWarnings = 0;
    for (const std::string& w : r.logs("warning"))
      volumeWarnings += w.find("stored volume") != std::string::npos;
    EXPECT_EQ(volumeWarnings, c.warnings) << c.what;
  }
}

}  // namespace

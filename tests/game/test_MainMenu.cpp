// The main menu: the intro's order and timing, the play control, the privacy-policy page and
// the music that is replaced on every visit.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/world.h"
#include "tests/game/fake_services.h"
#include "tests/game/harness.h"

namespace {

using gametest::json;
using gametest::Outcome;
using gametest::Scenario;

constexpr const char* kMenu = "1. MainMenuScene";

// One piece of the intro and where it must come to rest. The field name is the key looked up in
// the dumped state, since the title is checked in local coordinates and the others in world ones.
struct IntroObject {
  const char* name;
  const char* positionField;  // world or local position
  float x, y;
  // When false, the test makes no check of the animation at all.
  bool animates;
};

// In the order the intro brings them in.
const IntroObject kIntro[] = {
    {"character", "position", 0, -0.07f, true},
    {"title", "local_position", -1.81f, 0.69f, false},
    {"daal", "position", 0.1f, -1.33f, true},
    {"muttonPaneer", "position", -1.81f, -1.33f, true},
    {"idlaVada", "position", -3.7f, -1.33f, true},
};

struct Checkpoint {
  float seconds;  // since the menu started
  int arrived;    // how many of kIntro are in place
  bool buttonShown;
  bool playable;
};

// Steps: 1.5 s, 1 s, three of 0.6 s, then two fades of 0.5 s.
const Checkpoint kCheckpoints[] = {
    {1.4f, 0, false, false}, {1.6f, 1, false, false}, {2.6f, 2, false, false},
    {3.2f, 3, false, false}, {3.8f, 4, false, false}, {4.4f, 5, false, false},
    {4.9f, 5, true, false},  {5.4f, 5, true, true},
};

// Compares x and y only, with a tolerance that absorbs rounding but not a piece still on its way.
bool near(const json& v, float x, float y) {
  return std::abs(v[0].get<double>() - x) < 1e-3 && std::abs(v[1].get<double>() - y) < 1e-3;
}

// The whole script is built first and played in one run; the logged states are then matched to the
// checkpoints by position.
TEST(MainMenu, IntroBringsEachPieceInTurnAndEnablesPlayOnlyAtTheEnd) {
  Scenario s;
  s.start = kMenu;
  s.prefs = {{"Consent", 1}};
  float now = 0;
  for (const Checkpoint& c : kCheckpoints) {
    // Waits are relative, so each covers just the gap since the last checkpoint: 1.6 after 1.4
    // waits 0.2 s.
    s.script += "wait " + std::to_string(c.seconds - now) + "\n";
    now = c.seconds;
    for (const IntroObject& o : kIntro) s.script += std::string("dump ") + o.name + "\n";
    s.script += "dump PlayButton\ndump spark\ndump curtain1\ndump curtain3\n";
  }
  Outcome r = gametest::play(s);
  ASSERT_EQ(r.status, 0) << r.err;
  ASSERT_EQ(r.logFrames("under").size(), 1u);

  for (size_t k = 0; k < std::size(kCheckpoints); ++k) {
    const Checkpoint& c = kCheckpoints[k];
    SCOPED_TRACE("at " + std::to_string(c.seconds) + " s");
    for (int i = 0; i < static_cast<int>(std::size(kIntro)); ++i) {
      const IntroObject& o = kIntro[i];
      // Each checkpoint dumps every object once, so the k-th state of an object belongs to
      // checkpoint k.
      json st = r.of("state", {{"object", o.name}})[k];
      const bool in = i < c.arrived;
      // Compared with a flag rather than simply required, so a piece in place too early fails as
      // well as one that is late.
      EXPECT_EQ(near(st[o.positionField], o.x, o.y), in) << o.name;
      if (o.animates) {
        EXPECT_EQ(!st["animation"].is_null(), in) << o.name;
      }
    }
    json play = r.of("state", {{"object", "PlayButton"}})[k];
    // A button still fading in counts as not shown. At 4.9 s it is fully visible and animated, yet
    // must not accept a press until the second fade is over.
    EXPECT_EQ(play["alpha"].get<double>() > 0.999, c.buttonShown);
    EXPECT_EQ(!play["animation"].is_null(), c.buttonShown);
    EXPECT_EQ(play["interactable"].get<bool>(), c.playable);
    json spark = r.of("state", {{"object", "spark"}})[k];
    EXPECT_EQ(spark["alpha"].get<double>() > 0.999, c.playable);
    for (const char* curtain : {"curtain1", "curtain3"})
      EXPECT_EQ(!r.of("state", {{"object", curtain}})[k]["animation"].is_null(), c.playable);
  }
}

TEST(MainMenu, SparkSpinsOnceTheIntroHasEnded) {
  Scenario s;
  s.start = kMenu;
  s.prefs = {{"Consent", 1}};
  // The first sample is taken 0.1 s after the intro ends at 5.3 s.
  s.script = "wait 5.4\ndump spark\nwait 2\ndump spark\n";
  Outcome r = gametest::play(s);
  ASSERT_EQ(r.status, 0) << r.err;
  auto st = r.of("state", {{"object", "spark"}});
  ASSERT_EQ(st.size(), 2u);
  EXPECT_NE(st[0]["rotation"], st[1]["rotation"]);
}

TEST(MainMenu, PlayCanBePressedOnceAndLeadsToTheSelection) {
  gametest::FakeAnalytics analytics;
  Scenario s;
  s.start = kMenu;
  s.noServices = true;  // no app-open ad over the menu at 5 s
  s.prefs = {{"Consent", 1}};
  // The tap waits until the button is interactable. Both dumps follow it directly, while the menu
  // is still there to be inspected, and the last wait leaves time for the scene change.
  s.script = "wait 5.5\ntap PlayButton\ndump PlayButton\ndump PrivacyButton\nwait 5\n";
  Outcome r = gametest::play(s);
  ASSERT_EQ(r.status, 0) << r.err;
  json play = r.state("PlayButton"), pp = r.state("PrivacyButton");
  EXPECT_FALSE(play["interactable"].get<bool>());
  EXPECT_TRUE(play["animation"].is_null());
  EXPECT_FALSE(pp["interactable"].get<bool>());
  EXPECT_TRUE(pp["animation"].is_null());
  EXPECT_EQ(r.of("particle", {{"object", "PlayButton"}, {"op", "play"}}).size(), 1u);
  // The order counts too: the press is reported before the scene it leads to.
  EXPECT_EQ(analytics.events, (std::vector<std::string>{"play", "scene Selection_Scene"}));
  EXPECT_EQ(r.scenes(), (std::vector<std::string>{kMenu, "LoadingScene", "2. SelectionScene"}));
}

TEST(MainMenu, PrivacyPageSwapsPlacesWithTheControls) {
  Scenario s;
  s.start = kMenu;
  s.prefs = {{"Consent", 1}};
  const char* looks = "dump PrivacyPolicy\ndump PrivacyButton\ndump PlayButton\ndump ExitButton\n";
  // The same four dumps follow the opening and the closing tap, so index 0 below is the open page
  // and index 1 the closed one. At 0.5 s the intro is still running, so the page must be reachable
  // before play is.
  s.script = std::string("wait 0.5\ntap PrivacyButton\n") + looks + "tap PrivacyClose\n" + looks;
  Outcome r = gametest::play(s);
  ASSERT_EQ(r.status, 0) << r.err;
  for (int k = 0; k < 2; ++k) {
    const bool pageOpen = k == 0;
    EXPECT_EQ(r.of("state", {{"object", "PrivacyPolicy"}})[k]["active"], pageOpen);
    for (const char* control : {"PrivacyButton", "PlayButton", "ExitButton"})
      EXPECT_EQ(r.of("state", {{"object", control}})[k]["active"], !pageOpen) << control;
  }
}

// Counts the music objects each time a scene has been built.
struct MusicCount {
  std::vector<std::pair<std::string, int>> atLoad;
  // The hook keeps a pointer to this object, so the counter must outlive the run it is installed
  // in.
  runner::InstallHook hook() {
    return [this](eng::World& w) {
      // The handler already set is kept and called first; replacing it outright would cut off
      // whatever relied on it.
      auto before = w.onSceneLoaded;
      w.onSceneLoaded = [this, &w, before](const std::string& name) {
        if (before) before(name);
        int n = 0;
        // Music already marked for destruction is skipped, so the count shows only objects meant
        // to stay.
        for (auto& o : w.objects())
          if (o->name == "BGMusic" && !o->destroyPending()) ++n;
        atLoad.emplace_back(name, n);
      };
    };
  }
};

TEST(MainMenu, EachVisitReplacesTheMusicInsteadOfAddingOne) {
  MusicCount count;
  Scenario s;
  s.start = kMenu;
  s.noServices = true;  // no app-open ad over the menu at 5 s
  s.prefs = {{"Consent", 1}};
  s.install = count.hook();
  // The second press of play is needed to load one more scene after the return, where the count
  // must be back to 1.
  s.script =
      "wait 5.5\ntap PlayButton\nwait 5\n"  // to the selection
      "key escape\nwait 4\n"                // back to the menu
      "wait 5.5\ntap PlayButton\nwait 2\n";
  Outcome r = gametest::play(s);
  ASSERT_EQ(r.status, 0) << r.err;
  using Seen = std::vector<std::pair<std::string, int>>;
  // Only while the new menu is being built do the old and the new music meet.
  EXPECT_EQ(count.atLoad, (Seen{{kMenu, 1},
                                {"LoadingScene", 1},
                                {"2. SelectionScene", 1},
                                {"LoadingScene", 1},
                                {kMenu, 2},
                                {"LoadingScene", 1}}));
  // One start for each of the two menu visits: the scenes in between let the music run on without
  // starting it again.
  EXPECT_EQ(r.of("audio", {{"object", "BGMusic"}, {"op", "play"}, {"clip", "menuMusic"}}).size(),
            2u);
}

}  // namespace

// The consent prompt and the menu's controls: asked once with the game paused and scene sounds
// silenced, accepted with sounds back at half volume; the stored answer decides later starts;
// the website control opens only web addresses.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "game/shell/GameManager.h"
#include "tests/game/fake_services.h"
#include "tests/game/harness.h"

namespace {

namespace fs = std::filesystem;
using gametest::json;
using gametest::Outcome;
using gametest::Scenario;

constexpr const char* kMenu = "1. MainMenuScene";
// The order matters to one test: ReopenedPromptKeepsHiddenWhatWasHiddenBefore expects the hidden
// buttons as positions 0, 1 and 3, which here are play, privacy and exit, with the website control
// at 2.
const char* const kControls[] = {"PlayButton", "PrivacyButton", "WebsiteButton", "ExitButton"};

// Builds script text, one dump line for each name. A dump comes back in the outcome as a "state"
// record, so the order of the dumps in a script fixes the index that `active` needs.
std::string dumps(std::initializer_list<const char*> names) {
  std::string s;
  for (const char* n : names) s += std::string("dump ") + n + "\n";
  return s;
}
std::string dumpControls() {
  std::string s;
  for (const char* c : kControls) s += std::string("dump ") + c + "\n";
  return s;
}
// `k` counts the dumps of this one object from 0, whatever else was dumped between them. Asking
// for a dump that the script didn't make throws from `at`, which fails the test instead of passing
// unnoticed.
bool active(const Outcome& r, const char* name, size_t k) {
  return r.of("state", {{"object", name}}).at(k)["active"].get<bool>();
}

// The script dumps at about 0.5 s, before the prompt, then at 1.1 s with the prompt up, at 2.1 s
// still paused, and 1 s after the answer. So the prompt has states 0, 1 and 2, the exit prompt 0
// and 1, and the character 0, 1 and 2. The script's waits run on through the pause, or the tap on
// ConsentAccept would never come.
TEST(UIEffectAndAdsScript, FirstStartAsksOncePausedAndSilentThenRestores) {
  Scenario s;
  s.start = kMenu;
  s.script = "wait 0.5\n" + dumpControls() + dumps({"ConsentPopUp"}) +  // 0: before the prompt
             "wait 0.6\n" + dumps({"ConsentPopUp", "ExitPopUp", "character"}) + "wait 1\n" +
             dumps({"character"}) +  // the intro stands still
             "tap ConsentAccept\n" + dumpControls() + dumps({"ConsentPopUp", "ExitPopUp"}) +
             "wait 1\n" + dumps({"character"});
  Outcome r = gametest::play(s);
  ASSERT_EQ(r.status, 0) << r.err;

  for (const char* c : kControls) EXPECT_FALSE(active(r, c, 0)) << c;
  EXPECT_FALSE(active(r, "ConsentPopUp", 0));
  EXPECT_TRUE(active(r, "ConsentPopUp", 1));
  EXPECT_FALSE(active(r, "ExitPopUp", 0));

  auto scales = r.of("timescale");
  // Exactly two changes of the time scale: the pause, then the release. This has to be an ASSERT
  // because both entries are indexed below.
  ASSERT_EQ(scales.size(), 2u);
  EXPECT_EQ(scales[0]["value"], 0);
  // Frames are turned into seconds at 60 a second, so with two frames of slack the pause may fall
  // on frames 58 to 62.
  EXPECT_NEAR(scales[0]["frame"].get<double>() / 60, 1.0, 2.0 / 60);  // 1 s after the start
  EXPECT_EQ(scales[1]["value"], 1);
  auto character = r.of("state", {{"object", "character"}});
  EXPECT_EQ(character[1]["position"], character[0]["position"]);
  EXPECT_NE(character[2]["position"], character[1]["position"]);

  // the exit prompt's source goes silent, then comes back at half volume; the music is left be
  std::vector<double> volumes;
  for (const json& l : r.of("audio", {{"op", "volume"}})) {
    EXPECT_NE(l["object"], "BGMusic");
    EXPECT_NE(l["object"], "SoundManager");
    if (l["object"] == "ExitPopUp") volumes.push_back(l["value"].get<double>());
  }
  // Comparing whole vectors checks the number of changes and their order as well as the values.
  // Both 0 and 0.5 are exact in binary, so plain equality is enough.
  EXPECT_EQ(volumes, (std::vector<double>{0, 0.5}));
  EXPECT_EQ(r.of("prefs", {{"key", "Consent"}, {"value", 1}}).size(), 1u);
  EXPECT_EQ(r.of("prefs", {{"key", "ConsentSet"}, {"value", 1}}).size(), 1u);

  for (const char* c : kControls) EXPECT_TRUE(active(r, c, 1)) << c;
  EXPECT_FALSE(active(r, "ConsentPopUp", 2));
  EXPECT_TRUE(active(r, "ExitPopUp", 1));
}

struct StoredCase {
  json consent;  // null: absent
  bool offline;
  bool prompt;
  bool controlsShown;
};

class StoredConsent : public testing::TestWithParam<StoredCase> {};

// The 1.5 s wait goes past the first second, after which the prompt appears, so a prompt that is
// due is already up when the dumps are taken. Nobody answers it here.
TEST_P(StoredConsent, DecidesThePromptAndTheControls) {
  const StoredCase& c = GetParam();
  Scenario s;
  s.start = kMenu;
  s.offline = c.offline;
  // A null answer leaves the stored preferences empty, so the key is really absent and not present
  // with a null value.
  if (!c.consent.is_null()) s.prefs = {{"Consent", c.consent}};
  s.script = "wait 1.5\n" + dumpControls() + dumps({"ConsentPopUp"});
  Outcome r = gametest::play(s);
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(active(r, "ConsentPopUp", 0), c.prompt);
  // One change at most: the prompt pauses the game and, with no answer given, nothing sets the
  // scale back to 1.
  EXPECT_EQ(r.of("timescale").size(), c.prompt ? 1u : 0u);
  for (const char* ctl : kControls) EXPECT_EQ(active(r, ctl, 0), c.controlsShown) << ctl;
  // No value is asked for, so this counts any write of the key. One is expected online even where
  // the prompt is still unanswered, and none offline.
  EXPECT_EQ(r.of("prefs", {{"key", "ConsentSet"}}).size(), c.offline ? 0u : 1u);
  EXPECT_TRUE(r.logs("error").empty());
}

// An absent answer and a stored 0 both bring the prompt. A stored 1 shows the controls with or
// without a connection; the offline row differs just in leaving ConsentSet unwritten.
INSTANTIATE_TEST_SUITE_P(
    Answers, StoredConsent,
    testing::Values(StoredCase{json(), false, true, false}, StoredCase{0, false, true, false},
                    StoredCase{1, false, false, true}, StoredCase{1, true, false, true},
                    // an unknown answer: no prompt, controls stay hidden
                    StoredCase{2, false, false, false}, StoredCase{-1, false, false, false}));

// With consent stored, the menu starts with its controls shown. The privacy page hides three of
// them, and the reopened prompt hides the website control too. Accepting must bring back that last
// one alone, so the prompt has to remember what was already hidden when it opened.
TEST(UIEffectAndAdsScript, ReopenedPromptKeepsHiddenWhatWasHiddenBefore) {
  Scenario s;
  s.start = kMenu;
  s.prefs = {{"Consent", 1}};
  // the privacy page hides play, privacy and exit; from it the prompt is opened again
  s.script = "wait 0.5\ntap PrivacyButton\ntap PrivacyChoices\n" +
             dumps({"ConsentPopUp", "ExitPopUp", "WebsiteButton"}) + "tap ConsentAccept\n" +
             dumpControls() + dumps({"ConsentPopUp", "@UIEffectAndAdsScript.buttonsWhichAreFalse"});
  Outcome r = gametest::play(s);
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(active(r, "ConsentPopUp", 0));
  EXPECT_FALSE(active(r, "ExitPopUp", 0));
  EXPECT_FALSE(active(r, "WebsiteButton", 0));
  EXPECT_TRUE(r.of("timescale").empty());  // reopening doesn't pause
  EXPECT_FALSE(active(r, "ConsentPopUp", 1));
  EXPECT_TRUE(active(r, "WebsiteButton", 1));
  for (const char* c : {"PlayButton", "PrivacyButton", "ExitButton"})
    EXPECT_FALSE(active(r, c, 0)) << c;
  // The remembered positions are still readable after the prompt has closed: 0, 1 and 3 are the
  // three controls checked just above.
  EXPECT_EQ(r.value("@UIEffectAndAdsScript.buttonsWhichAreFalse"), json::array({0, 1, 3}));
}

// The real scenes with fields of the menu's UIEffectAndAdsScript replaced.
std::string assetsWithMenuFields(const json& fields) {
  fs::path dir = gametest::scratchDir("assets");
  fs::path real = gametest::buildAssets();
  fs::create_directories(dir);
  // Art and sounds are linked because nothing here writes to them, while the scenes are copied
  // since one is rewritten below; through a link that would change the build's own assets. The
  // canonical paths are absolute, as a relative link target would be looked up from the scratch
  // directory.
  fs::create_directory_symlink(fs::canonical(real / "art"), dir / "art");
  fs::create_directory_symlink(fs::canonical(real / "sounds"), dir / "sounds");
  fs::copy(fs::canonical(real / "scenes"), dir / "scenes", fs::copy_options::recursive);
  // The temporary stream closes at the end of this statement, before the same file is opened for
  // writing. The update below replaces or adds the given fields and keeps the others.
  json menu = json::parse(std::ifstream(dir / "scenes" / "main_menu.json"));
  for (json& o : menu["objects"])
    if (o.value("name", "") == "menu")
      for (json& c : o["controllers"])
        if (c["class"] == "UIEffectAndAdsScript") c["fields"].update(fields);
  // This stream is a temporary as well, so the text is flushed and the file closed before the path
  // is returned.
  std::ofstream(dir / "scenes" / "main_menu.json") << menu.dump();
  return dir.string();
}

struct LinkCase {
  const char* link;
  bool opens;
};

class WebsiteLink : public testing::TestWithParam<LinkCase> {};

// A refused link must leave a trace: no "url" record, but exactly one warning. An accepted one
// gives one record and no warning.
TEST_P(WebsiteLink, OpensOnlyWebAddresses) {
  const LinkCase& c = GetParam();
  Scenario s;
  s.start = kMenu;
  s.prefs = {{"Consent", 1}};
  s.assets = assetsWithMenuFields({{"websiteLink", c.link}});
  s.script = "wait 0.3\ntap WebsiteButton\n";
  Outcome r = gametest::play(s);
  ASSERT_EQ(r.status, 0) << r.err;
  auto urls = r.of("url");
  ASSERT_EQ(urls.size(), c.opens ? 1u : 0u);
  if (c.opens) {
    // The address is passed on as written, so the upper-case scheme of the second row must not
    // come back in lower case.
    EXPECT_EQ(urls[0]["url"], c.link);
  }
  EXPECT_EQ(r.logs("warning").size(), c.opens ? 0u : 1u);
}

// The scheme is matched without regard to case, and a web scheme with nothing after it doesn't
// count as an address.
INSTANTIATE_TEST_SUITE_P(Links, WebsiteLink,
                         testing::Values(LinkCase{"https://tadkakitchen.example.com/", true},
                                         LinkCase{"HTTP://tadkakitchen.example.com/menu", true},
                                         LinkCase{"market://details?id=com.tadkakitchen", false},
                                         LinkCase{"file:///etc/passwd", false},
                                         LinkCase{"javascript:alert(1)", false},
                                         LinkCase{"https://", false}, LinkCase{"", false}));

struct BannerCase {
  bool online;
  bool initializedBefore, hiddenBefore;
  bool showBannerAd;
  std::vector<std::string> calls;
  bool hiddenAfter;
};

class BannerDecision : public testing::TestWithParam<BannerCase> {};

// The fake has to live through the whole run, because it gathers the calls compared at the end, in
// order.
TEST_P(BannerDecision, HidesOrShowsTheBannerOnlyOnceAdsAreUp) {
  const BannerCase& c = GetParam();
  gametest::FakeAds ads;
  // Both flags are static and outlast a run, so each case sets them itself; otherwise the result
  // would depend on which test ran before.
  game::GameManager::mobAdsInitialized = c.initializedBefore;
  game::GameManager::isBannerHide = c.hiddenBefore;
  Scenario s;
  s.start = kMenu;
  s.prefs = {{"Consent", 1}};
  s.offline = !c.online;
  s.assets = assetsWithMenuFields({{"showBannerAd", c.showBannerAd}});
  s.script = "wait 0.2\n";
  Outcome r = gametest::play(s);
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(ads.calls, c.calls);
  EXPECT_EQ(game::GameManager::isBannerHide, c.hiddenAfter);
  // Going offline doesn't clear the flag: it ends true if it was true before or if this start was
  // online.
  EXPECT_EQ(game::GameManager::mobAdsInitialized, c.online || c.initializedBefore);
}

// In the online rows a call is made where the wish and the flag disagree. Wanting the banner while
// it isn't hidden calls nothing; not wanting it then calls HideBanner and sets the flag; wanting
// it while hidden calls ShowBanner and clears the flag.
INSTANTIATE_TEST_SUITE_P(
    Flags, BannerDecision,
    testing::Values(BannerCase{true, false, false, true, {}, false},
                    BannerCase{true, false, false, false, {"HideBanner"}, true},
                    BannerCase{true, false, true, true, {"ShowBanner"}, false},
                    // offline at the first visit: nothing is decided
                    BannerCase{false, false, true, true, {}, true},
                    // offline later: the earlier start still counts
                    BannerCase{false, true, false, false, {"HideBanner"}, true}));

}  // namespace

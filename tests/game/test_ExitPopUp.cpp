// The exit prompt: Escape or the exit control opens it once, yes quits, no puts the menu back.
#include <gtest/gtest.h>

#include "tests/game/harness.h"

namespace {

using gametest::Outcome;
using gametest::Scenario;

// Plays the main menu by script and checks the dumped prompt, dark backdrop and menu controls
// together with the logged openings, quits and click sounds. A dump records the state at its place
// in the script, so its position among the presses decides what is being checked. Most runs store
// a consent answer first, because the consent prompt would otherwise hold Escape back.
const char* const kControls[] = {"PlayButton", "PrivacyButton", "WebsiteButton", "ExitButton"};

// Dumps each object once, so a script that includes this once leaves a single record per name for
// state() to find.
std::string dumpPrompt() {
  std::string s = "dump ExitPopBg\ndump blackTexture\n";
  for (const char* c : kControls) s += std::string("dump ") + c + "\n";
  return s;
}

struct OpenCase {
  const char* how;  // script lines that open the prompt
};

class ExitOpens : public testing::TestWithParam<OpenCase> {};

TEST_P(ExitOpens, OnceOverTheHiddenControls) {
  Scenario s;
  s.start = "1. MainMenuScene";
  s.prefs = {{"Consent", 1}};
  // The added Escape arrives when the prompt is already open; the single log line expected below
  // shows that it does not open it again.
  s.script = std::string("wait 0.3\n") + GetParam().how + "key escape 0.5\n" + dumpPrompt();
  Outcome r = gametest::play(s);
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.logFrames("Exit Button Pressed").size(), 1u);
  EXPECT_TRUE(r.state("ExitPopBg")["active"].get<bool>());
  EXPECT_TRUE(r.state("blackTexture")["active"].get<bool>());
  for (const char* c : kControls) EXPECT_FALSE(r.state(c)["active"].get<bool>()) << c;
  EXPECT_TRUE(r.of("quit").empty());
}

INSTANTIATE_TEST_SUITE_P(Ways, ExitOpens,
                         testing::Values(OpenCase{"key escape 0.5\n"},
                                         OpenCase{"tap ExitButton\n"}));

TEST(ExitPopUp, HiddenUntilAsked) {
  Scenario s;
  s.start = "1. MainMenuScene";
  s.prefs = {{"Consent", 1}};
  s.script = "wait 0.5\n" + dumpPrompt();
  Outcome r = gametest::play(s);
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_FALSE(r.state("ExitPopBg")["active"].get<bool>());
  EXPECT_FALSE(r.state("blackTexture")["active"].get<bool>());
  EXPECT_TRUE(r.logFrames("Exit Button Pressed").empty());
}

TEST(ExitPopUp, YesQuitsTheGame) {
  Scenario s;
  s.start = "1. MainMenuScene";
  s.prefs = {{"Consent", 1}};
  s.script = "wait 0.3\nkey escape\ntap ExitYes\nwait 1\n";
  Outcome r = gametest::play(s);
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.of("quit").size(), 1u);
  // Exactly one click: the answer sounds on this object, the opening by Escape does not.
  EXPECT_EQ(
      r.of("audio", {{"object", "ExitPopUp"}, {"op", "play"}, {"clip", "buttonClick"}}).size(), 1u);
}

TEST(ExitPopUp, NoPutsTheMenuBackAndEscapeCanAskAgain) {
  Scenario s;
  s.start = "1. MainMenuScene";
  s.prefs = {{"Consent", 1}};
  // The dump sits between the answer and the second Escape. Moved to the end, it would record the
  // reopened prompt instead of the restored menu.
  s.script = "wait 0.3\nkey escape\ntap ExitNo\n" + dumpPrompt() + "wait 0.2\nkey escape\n";
  Outcome r = gametest::play(s);
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(r.of("quit").empty());
  EXPECT_FALSE(r.state("ExitPopBg")["active"].get<bool>());
  EXPECT_FALSE(r.state("blackTexture")["active"].get<bool>());
  for (const char* c : kControls) EXPECT_TRUE(r.state(c)["active"].get<bool>()) << c;
  EXPECT_EQ(
      r.of("audio", {{"object", "ExitPopUp"}, {"op", "play"}, {"clip", "buttonClick"}}).size(), 1u);
  EXPECT_EQ(r.logFrames("Exit Button Pressed").size(), 2u);
}

TEST(ExitPopUp, EscapeWaitsWhileTheConsentPromptShows) {
  Scenario s;
  s.start = "1. MainMenuScene";  // no answer stored: the prompt opens after 1 s
  // The first Escape falls at 1.2 s, after the consent prompt has opened; the dump must come
  // before the answer to catch the exit prompt still shut.
  s.script = "wait 1.2\nkey escape 0.3\ndump ExitPopBg\ntap ConsentAccept\nkey escape\n";
  Outcome r = gametest::play(s);
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_FALSE(r.state("ExitPopBg")["active"].get<bool>());
  auto asked = r.logFrames("Exit Button Pressed");
  // Two Escapes are sent but one is logged. The size is asserted first because the frame
  // comparison reads element 0.
  ASSERT_EQ(asked.size(), 1u);
  // only the Escape after the answer counts
  EXPECT_GT(asked[0], r.of("prefs", {{"key", "Consent"}})[0]["frame"].get<long long>());
}

}  // namespace

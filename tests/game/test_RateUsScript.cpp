// The rate prompt on the serving table: its count across dishes, its log lines, its pause, its
// two controls, and the conditions that keep it shut.
#include <gtest/gtest.h>

#include <fstream>
#include <optional>

#include "tests/game/harness.h"

namespace {

using gametest::Outcome;
using gametest::Scenario;

// Dish 0 served, dish 0 again, then dish 2; the table is visited three times in one run.
const std::string kThreeDishes =
    "wait 0.5\nload 17\nwait 4.5\nchoice 2\nload 17\nwait 3.5\nwait 2.5\n";

// Runs a script that begins at the table with dish 0, so the first visit needs no load and is
// already counted. The status is not checked here; each caller asserts it before reading the
// outcome.
Outcome playTable(const std::string& script, bool offline = false,
                  nlohmann::json prefs = nlohmann::json::object()) {
  Scenario s;
  s.start = "18. DecorationScene";
  s.choice = 0;
  s.noServices = true;
  s.offline = offline;
  s.prefs = std::move(prefs);
  s.script = script;
  return gametest::play(s);
}

// Matches by substring, so the numbered variants such as checkRateUs2 are collected too, in the
// order they were logged.
std::vector<std::string> countLines(const Outcome& r) {
  std::vector<std::string> out;
  for (const std::string& l : r.logs("info"))
    if (l.find("checkRateUs") != std::string::npos) out.push_back(l);
  return out;
}

// Each line holds the remembered dish, the dish now served and the count. Visit one goes from 0 to
// 1; visit two brings dish 0 again and adds nothing; visit three brings dish 2, raises the count
// to 2 and resets it to 0.
const std::vector<std::string> kCounted = {"0  0  0  checkRateUs",  "0  0  1  checkRateUs1",
                                           "0  0  1  checkRateUs",  "0  2  1  checkRateUs",
                                           "0  2  2  checkRateUs2", "0  2  0  checkRateUs3"};

TEST(RateUsScript, CountsDifferentDishesAndOpensAtTheSecond) {
  Outcome r =
      playTable(kThreeDishes + "dump \"rate prompt\"\ndump @RateUsScript.iterationCounter\n");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(countLines(r), kCounted);
  EXPECT_EQ(r.state("rate prompt")["active"], true);
  EXPECT_EQ(r.value("@RateUsScript.iterationCounter"), 0);
  auto paused = r.of("timescale");
  // One change, to 0: the prompt pauses the game and nothing has resumed it yet.
  ASSERT_EQ(paused.size(), 1u);
  EXPECT_EQ(paused[0]["value"], 0);
}

// A condition that keeps the prompt shut. The name becomes part of the test's name, so it must be
// unique and free of spaces.
struct ShutCase {
  const char* name;
  bool offline;
  nlohmann::json prefs;
};

class PromptStaysShut : public testing::TestWithParam<ShutCase> {};

TEST_P(PromptStaysShut, ButTheCountStillResets) {
  const ShutCase& c = GetParam();
  Outcome r =
      playTable(kThreeDishes + "dump \"rate prompt\"\ndump @RateUsScript.iterationCounter\n",
                c.offline, c.prefs);
  ASSERT_EQ(r.status, 0) << r.err;
  // The log equals that of a run where the prompt opens, reset included: being offline or already
  // rated affects the opening, not the counting.
  EXPECT_EQ(countLines(r), kCounted);
  EXPECT_EQ(r.state("rate prompt")["active"], false);
  EXPECT_EQ(r.value("@RateUsScript.iterationCounter"), 0);
  EXPECT_TRUE(r.of("timescale").empty());
}

INSTANTIATE_TEST_SUITE_P(Conditions, PromptStaysShut,
                         testing::Values(ShutCase{"Offline", true, nlohmann::json::object()},
                                         ShutCase{"AlreadyRated", false, {{"IsWeRated", 1}}}),
                         [](const testing::TestParamInfo<ShutCase>& i) { return i.param.name; });

// Reads the scene file itself instead of playing it, and compares rectangles. A layer smaller than
// a control would leave part of it uncovered while the prompt is open.
TEST(RateUsScript, TheDarkLayerCoversTheViewAndEveryControlOfTheTable) {
  std::ifstream in(gametest::buildAssets() + "/scenes/decoration.json");
  nlohmann::json scene = nlohmann::json::parse(in);
  struct Box {
    float x0, y0, x1, y1;
  };
  // Takes the position as the centre, or the origin if there is none, and goes half the size each
  // way: 9 x 6 at the origin spans -4.5 to 4.5 and -3 to 3. The object must have an image with a
  // size.
  auto box = [](const nlohmann::json& o) {
    float x = o.contains("position") ? o["position"][0].get<float>() : 0;
    float y = o.contains("position") ? o["position"][1].get<float>() : 0;
    const auto& size = o["image"]["size"];
    float w = size[0].get<float>() / 2, h = size[1].get<float>() / 2;
    return Box{x - w, y - h, x + w, y + h};
  };
  // Stays empty if the layer is not found, which the assertion after the loop catches before the
  // box is read.
  std::optional<Box> dark;
  std::vector<std::pair<std::string, Box>> controls;
  for (const auto& o : scene["objects"]) {
    if (!o.contains("name")) continue;
    if (o["name"] == "rate dark")
      dark = box(o);
    else if (o.contains("button"))
      controls.emplace_back(o["name"], box(o));
  }
  ASSERT_TRUE(dark.has_value());
  // Without a minimum, a scene with no controls found would pass the loop below without comparing
  // anything.
  ASSERT_GE(controls.size(), 2u);
  // the camera shows 9 x 6 units around the middle
  EXPECT_LE(dark->x0, -4.5f);
  EXPECT_LE(dark->y0, -3.0f);
  EXPECT_GE(dark->x1, 4.5f);
  EXPECT_GE(dark->y1, 3.0f);
  for (const auto& [name, b] : controls) {
    EXPECT_LE(dark->x0, b.x0) << name;
    EXPECT_LE(dark->y0, b.y0) << name;
    EXPECT_GE(dark->x1, b.x1) << name;
    EXPECT_GE(dark->y1, b.y1) << name;
  }
}

TEST(RateUsScript, TheOpenPromptTakesEveryPressButItsOwn) {
  // The final wait gives a press that got through time to show up as a third request for the
  // loading screen.
  Outcome r = playTable(kThreeDishes + "tap \"cook another dish\"\ntap home\nwait 1.5\n");
  ASSERT_EQ(r.status, 0) << r.err;
  // the two loads of the visits only: the covered controls did nothing
  EXPECT_EQ(r.of("load_request", {{"name", "LoadingScene"}}).size(), 2u);
  EXPECT_TRUE(r.of("particle", {{"object", "home"}}).empty());
  EXPECT_TRUE(r.of("particle", {{"object", "cook another dish"}}).empty());
}

TEST(RateUsScript, RateOpensTheStorePageAndNeverAsksAgain) {
  // After rating, dish 0 and then dish 2 are served, which takes the count to 1 and then 2. The
  // stored rating is what keeps the prompt shut on that last visit.
  Outcome r = playTable(kThreeDishes +
                        "tap rate\nwait 1\ndump \"rate prompt\"\nchoice 0\nload 17\nwait 4\n"
                        "choice 2\nload 17\nwait 6\ndump \"rate prompt\"\n");
  ASSERT_EQ(r.status, 0) << r.err;
  auto scale = r.of("timescale");
  // Exactly two changes in the whole run, pause and resume, so the later visits never paused the
  // game.
  ASSERT_EQ(scale.size(), 2u);
  EXPECT_EQ(scale[0]["value"], 0);
  EXPECT_EQ(scale[1]["value"], 1);
  auto rated = r.of("prefs", {{"key", "IsWeRated"}});
  ASSERT_EQ(rated.size(), 1u);
  EXPECT_EQ(rated[0]["value"], 1);
  auto urls = r.of("url");
  ASSERT_EQ(urls.size(), 1u);
  EXPECT_NE(urls[0]["url"].get<std::string>().find("com.tadkakitchen.cooking"), std::string::npos);
  auto prompt = r.of("state", {{"object", "rate prompt"}});
  ASSERT_EQ(prompt.size(), 2u);
  EXPECT_EQ(prompt[0]["active"], false);
  EXPECT_EQ(prompt[1]["active"], false);  // the count reached 2 again, the prompt stays shut
}

TEST(RateUsScript, LaterResumesTheGameAndCountsAfresh) {
  Outcome r = playTable(kThreeDishes +
                        "tap later\nwait 1\ndump \"rate prompt\"\ndump \"rate dark\"\n"
                        "choice 3\nload 17\nwait 4\ndump @RateUsScript.iterationCounter\n");
  ASSERT_EQ(r.status, 0) << r.err;
  auto scale = r.of("timescale");
  ASSERT_EQ(scale.size(), 2u);
  EXPECT_EQ(scale[1]["value"], 1);
  EXPECT_EQ(r.state("rate prompt")["active"], false);
  // The dark layer has to fade out along with the prompt, not just the prompt itself close.
  EXPECT_FLOAT_EQ(r.state("rate dark")["alpha"].get<float>(), 0.0f);
  EXPECT_TRUE(r.of("url").empty());
  // the next visit is counted as a first one again, against the dish it brings
  auto lines = countLines(r);
  // Six lines from the three dishes plus two from the new visit. Dish 0 is still remembered in the
  // first of them; the second shows dish 3 in its place and the count at 1.
  ASSERT_EQ(lines.size(), kCounted.size() + 2);
  EXPECT_EQ(lines[kCounted.size()], "0  3  0  checkRateUs");
  EXPECT_EQ(lines[kCounted.size() + 1], "3  3  1  checkRateUs1");
  EXPECT_EQ(r.value("@RateUsScript.iterationCounter"), 1);
}

}  // namespace

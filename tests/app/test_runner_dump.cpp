// The runner's `dump` of `@Class.field[index]`: values of numbers, bools and strings, state lines
// of the objects a field holds, and a named error for every way of getting the name wrong.
#include <gtest/gtest.h>

#include <string>

#include "tests/engine/fixture_controllers.h"
#include "tests/game/harness.h"

namespace {

using gametest::json;

// Runs one script from the fixture scene `good`. The install hook registers the Probe class and
// adds the scene under the name that s.start asks for, so the script finds the fields the tests
// dump.
gametest::Outcome playGood(const std::string& script) {
  gametest::Scenario s;
  s.assets = TADKA_TEST_FIXTURES;
  s.start = "good";
  s.noServices = true;
  s.script = script;
  s.install = [](eng::World& w) {
    w.controllers.add("Probe", [] { return std::make_unique<eng::fixture::Probe>(); });
    w.addScene("good", "good.json");
  };
  return gametest::play(s);
}

struct ValueCase {
  const char* field;
  json want;
};

// Null counts as a value: items[1] is a list entry that holds nothing and speaker an unset
// reference, so both write null and the run still ends with status 0. The private `secret` can be
// dumped too and shows 0, its initial value in Probe.
TEST(RunnerDump, FieldsThatHoldValuesWriteThem) {
  const ValueCase cases[] = {
      {"@Probe.speed", 2.5},       {"@Probe.count", 3},          {"@Probe.label", "hello"},
      {"@Probe.on", true},         {"@Probe.offset", {1, 2, 0}}, {"@Probe.secret", 0},
      {"@Probe.sound", "beep"},    {"@Probe.icon", "square"},    {"@Probe.items[1]", nullptr},
      {"@Probe.speaker", nullptr},
  };
  std::string script;
  for (const ValueCase& c : cases) script += std::string("dump ") + c.field + "\n";
  const gametest::Outcome r = playGood(script);
  ASSERT_EQ(r.status, 0) << r.err;
  for (const ValueCase& c : cases) {
    // Checked before value() reads the line, so a missing or doubled line is reported under the
    // field's name.
    ASSERT_EQ(r.values(c.field).size(), 1u) << c.field;
    EXPECT_EQ(r.value(c.field), c.want) << c.field;
  }
}

TEST(RunnerDump, FieldsThatHoldObjectsWriteTheirState) {
  struct Case {
    const char* field;
    const char* object;
    bool active;
  };
  const Case cases[] = {{"@Probe.items[0]", "pan", true},
                        {"@Probe.items[2]", "fader", true},
                        {"@Probe.target", "handle", false},
                        {"@Probe.sprite", "play", true}};
  std::string script;
  for (const Case& c : cases) script += std::string("dump ") + c.field + "\n";
  const gametest::Outcome r = playGood(script);
  ASSERT_EQ(r.status, 0) << r.err;
  auto states = r.of("state");
  // States are matched to cases by position, in script order, so the count has to hold before the
  // loop indexes them.
  ASSERT_EQ(states.size(), std::size(cases));
  for (size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_EQ(states[i]["object"], cases[i].object) << cases[i].field;
    EXPECT_EQ(states[i]["active"], cases[i].active) << cases[i].field;
  }
  // The pan as the game's point tests see it: its collider, the size of its picture.
  const json pan = r.state("pan");
  // Left, bottom, right, top: the pan stands at x = -1 and is 2 wide, so it reaches from -1 - 1 =
  // -2 to -1 + 1 = 0.
  EXPECT_EQ(pan["bounds"], json({-2, -0.5, 0, 0.5}));
  EXPECT_EQ(pan["picture"], "wide");
  EXPECT_EQ(pan["position"], json({-1, 0, 0}));
  EXPECT_EQ(states[2]["active_in_hierarchy"], false);
  EXPECT_FALSE(states[2].contains("bounds")) << "an object without a shape has none";
}

TEST(RunnerDump, ADumpCarriesTheFrameJustCompleted) {
  // The first dump comes before any wait and carries 0. At 60 frames a second 0.05 s is 3 frames,
  // so the second carries 3.
  const gametest::Outcome r = playGood("dump @Probe.count\nwait 0.05\ndump @Probe.count\n");
  ASSERT_EQ(r.status, 0) << r.err;
  auto lines = r.of("value");
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0]["frame"], 0);
  EXPECT_EQ(lines[1]["frame"], 3);
}

struct BadName {
  const char* command;
  const char* mentions;
};

void PrintTo(const BadName& c, std::ostream* os) { *os << c.command; }

class RunnerDumpError : public testing::TestWithParam<BadName> {};

TEST_P(RunnerDumpError, StopsTheRunWithTheLineAndTheFault) {
  const gametest::Outcome r = playGood(std::string("# first line\n") + GetParam().command + "\n");
  EXPECT_EQ(r.status, 2);
  auto errors = r.of("error");
  ASSERT_EQ(errors.size(), 1u) << r.err;
  const std::string text = errors[0]["text"];
  // rfind from position 0 can match only at the start, which makes this a starts-with test.
  EXPECT_EQ(text.rfind("line 2: ", 0), 0u) << text;
  EXPECT_NE(text.find(GetParam().mentions), std::string::npos) << text;
  EXPECT_NE(r.err.find(text), std::string::npos);
}

// items has 3 entries, so index 3 is the first past the end. The press cases need more than a dump
// does: items[1] and speed can both be dumped, but neither gives an object to press.
INSTANTIATE_TEST_SUITE_P(
    EveryWayWrong, RunnerDumpError,
    testing::Values(BadName{"dump @Probe.items[3]", "has no entry 3 (it has 3)"},
                    BadName{"dump @Probe.items", "is a list"},
                    BadName{"dump @Probe.target[0]", "is not a list"},
                    BadName{"dump @Probe.items[x]", "bad index"},
                    BadName{"dump @Probe.items[-1]", "bad index"},
                    BadName{"dump @Probe", "bad field name"},
                    BadName{"dump @.speed", "bad field name"},
                    BadName{"dump @Nobody.speed", "no controller of class 'Nobody'"},
                    BadName{"dump @Probe.nothing", "Probe has no field 'nothing'"},
                    BadName{"dump nobody", "no object named 'nobody'"},
                    BadName{"press @Probe.items[1]", "is not an object"},
                    BadName{"press @Probe.speed", "is not an object"}));

}  // namespace

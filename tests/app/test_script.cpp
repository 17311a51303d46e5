/*
 * Checks how script text becomes commands and how many frames a command takes. A valid line goes
 * through parseScript, and its single command is compared, as text made by show, with a Command
 * built by hand; an invalid script has to give its exact message, its line and no commands. The
 * frame cases parse a line first and pass the result to framesFor, so they rest on the parser too.
 * Includes come through a callback, here backed by a map, which calls parseScript again for the
 * nested text.
 */
#include "../../app/script.h"

#include <gtest/gtest.h>

#include <charconv>
#include <climits>
#include <map>
#include <ostream>
#include <string>
#include <vector>

namespace runner {
namespace {

Target pt(float x, float y) {
  Target t;
  t.isPoint = true;
  t.x = x;
  t.y = y;
  return t;
}

Target nm(std::string name) {
  Target t;
  t.name = std::move(name);
  return t;
}

// Commands keep seconds as a float, and widening it to double lays bare its rounding: 0.2f prints
// as 0.20000000298023224. This does no harm, as both sides of a comparison pass through the same
// float.
std::string num(double v) {
  char buf[32];
  return std::string(buf, std::to_chars(buf, buf + sizeof buf, v).ptr);
}

// Round brackets mark a point and single quotes a name, so a target named 12 can't pass for a
// coordinate. Only the form that isPoint selects is printed.
std::string show(const Target& t) {
  std::string out = t.isPoint ? "(" : "'";
  out += t.isPoint ? num(t.x) + " " + num(t.y) : t.name;
  out += t.isPoint ? ")" : "'";
  return out;
}

// Every field, so a comparison of two of these misses nothing the parser could get wrong.
std::string show(const Command& c) {
  // Fields a command doesn't use are printed too, so a parser that fills in one of them by
  // mistake, such as a radius for wait, fails the comparison.
  return std::string(opName(c.op)) + " line=" + std::to_string(c.line) + " a=" + show(c.a) +
         " b=" + show(c.b) + " s=" + num(c.seconds) + " r=" + num(c.radius) +
         " p=" + num(c.number) + " n=" + std::to_string(c.integer) + " text='" + c.text + "'";
}

struct ValidCase {
  const char* line;
  // Fields not named keep the defaults of Command, and C++20 wants the named ones in declaration
  // order. The test sets the line itself.
  Command want;
};

void PrintTo(const ValidCase& c, std::ostream* os) { *os << '"' << c.line << '"'; }

class ValidLine : public testing::TestWithParam<ValidCase> {};

// The cases fix how words are read: an unquoted number starts a point, while 12 in quotes or a
// bare 1abc is a name. A # starts a comment even straight after a word, as in pot#note, but not
// inside quotes. A drag without a duration gets 0.5 s, and one with 0 keeps 0.
TEST_P(ValidLine, ParsesToOneCommand) {
  const ParseResult r = parseScript(GetParam().line);
  ASSERT_TRUE(r.ok()) << r.error;
  ASSERT_EQ(r.commands.size(), 1u);
  Command want = GetParam().want;
  want.line = 1;
  EXPECT_EQ(show(r.commands[0]), show(want));
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Script, ValidLine, testing::Values(
    ValidCase{"wait 1.5", {.op = Op::Wait, .seconds = 1.5f}},
    ValidCase{"wait 0", {.op = Op::Wait}},
    ValidCase{"hold .5", {.op = Op::Hold, .seconds = 0.5f}},
    ValidCase{"wait 2e-1", {.op = Op::Wait, .seconds = 0.2f}},
    ValidCase{"press 1 -0.5", {.op = Op::Press, .a = pt(1, -0.5f)}},
    ValidCase{"press pot", {.op = Op::Press, .a = nm("pot")}},
    ValidCase{"press \"jug back\"", {.op = Op::Press, .a = nm("jug back")}},
    ValidCase{"tap \"bowl (1)\"", {.op = Op::Tap, .a = nm("bowl (1)")}},
    ValidCase{"press \"has # inside\"", {.op = Op::Press, .a = nm("has # inside")}},
    ValidCase{"press \"12\"", {.op = Op::Press, .a = nm("12")}},
    ValidCase{"press Stove/pan", {.op = Op::Press, .a = nm("Stove/pan")}},
    ValidCase{"tap \"Stove/pan handle\"", {.op = Op::Tap, .a = nm("Stove/pan handle")}},
    ValidCase{"move @riceBoiling.jug", {.op = Op::Move, .a = nm("@riceBoiling.jug")}},
    ValidCase{"tap @Shopping.arrayOfItems[3]",
              {.op = Op::Tap, .a = nm("@Shopping.arrayOfItems[3]")}},
    ValidCase{"press 1abc", {.op = Op::Press, .a = nm("1abc")}},
    ValidCase{"release", {.op = Op::Release}},
    ValidCase{"drag 1 2 3 4", {.op = Op::Drag, .a = pt(1, 2), .b = pt(3, 4), .seconds = 0.5f}},
    ValidCase{"drag 1 2 3 4 0", {.op = Op::Drag, .a = pt(1, 2), .b = pt(3, 4)}},
    ValidCase{"drag 1 2 \"pot\" 0.25",
              {.op = Op::Drag, .a = pt(1, 2), .b = nm("pot"), .seconds = 0.25f}},
    ValidCase{"drag pot 3 4", {.op = Op::Drag, .a = nm("pot"), .b = pt(3, 4), .seconds = 0.5f}},
    ValidCase{"drag pot 3 4 2", {.op = Op::Drag, .a = nm("pot"), .b = pt(3, 4), .seconds = 2}},
    ValidCase{"drag pot stove 1", {.op = Op::Drag, .a = nm("pot"), .b = nm("stove"), .seconds = 1}},
    ValidCase{"drag \"1\" 2 3", {.op = Op::Drag, .a = nm("1"), .b = pt(2, 3), .seconds = 0.5f}},
    ValidCase{"circle 1 2 0.5 1",
              {.op = Op::Circle, .a = pt(1, 2), .seconds = 1, .radius = 0.5f}},
    ValidCase{"circle pot 2 1.5", {.op = Op::Circle, .a = nm("pot"), .seconds = 1.5f, .radius = 2}},
    ValidCase{"key escape", {.op = Op::Key, .text = "escape"}},
    ValidCase{"key escape 0.25", {.op = Op::Key, .seconds = 0.25f, .text = "escape"}},
    ValidCase{"online", {.op = Op::Online}},
    ValidCase{"offline", {.op = Op::Offline}},
    ValidCase{"adfill 0", {.op = Op::AdFill}},
    ValidCase{"adfill 1", {.op = Op::AdFill, .number = 1}},
    ValidCase{"adfill 0.3", {.op = Op::AdFill, .number = 0.3}},
    ValidCase{"choice 3", {.op = Op::Choice, .integer = 3}},
    ValidCase{"load 17", {.op = Op::Load, .integer = 17}},
    ValidCase{"dump @riceBoiling.jug", {.op = Op::Dump, .a = nm("@riceBoiling.jug")}},
    ValidCase{"dump \"jug back\"", {.op = Op::Dump, .a = nm("jug back")}},
    ValidCase{"shot out/final.png", {.op = Op::Shot, .text = "out/final.png"}},
    ValidCase{"shot \"my shot.png\"", {.op = Op::Shot, .text = "my shot.png"}},
    ValidCase{"  press\t1   2  # pour here", {.op = Op::Press, .a = pt(1, 2)}},
    ValidCase{"press pot#note", {.op = Op::Press, .a = nm("pot")}},
    ValidCase{"wait 1\r", {.op = Op::Wait, .seconds = 1}}));
// clang-format on

struct InvalidCase {
  std::string_view script;  // may hold a NUL byte
  int line;
  const char* message;
};

void PrintTo(const InvalidCase& c, std::ostream* os) { *os << '"' << c.script << '"'; }

class InvalidScript : public testing::TestWithParam<InvalidCase> {};

// The message is compared whole, so a new wording has to be entered in the cases too. In drag pot
// 1 2 3 4 the point takes 1 2 and the duration 3, which leaves 4 as the extra argument; in drag 1
// 2 3 the 3 opens a second point that has no y, hence a missing argument.
TEST_P(InvalidScript, NamesTheLineAndTheFault) {
  const ParseResult r = parseScript(GetParam().script);
  EXPECT_FALSE(r.ok());
  EXPECT_EQ(r.errorLine, GetParam().line);
  EXPECT_EQ(r.error, GetParam().message);
  EXPECT_TRUE(r.commands.empty()) << "a failed script must not run in part";
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Script, InvalidScript, testing::Values(
    InvalidCase{"presss 1 2", 1, "line 1: unknown command 'presss'"},
    InvalidCase{"Wait 1", 1, "line 1: unknown command 'Wait'"},
    InvalidCase{"# warm-up\n\nwait abc", 3, "line 3: bad number 'abc' for wait"},
    InvalidCase{"wait 1\npress", 2, "line 2: missing argument for press"},
    InvalidCase{"wait", 1, "line 1: missing argument for wait"},
    InvalidCase{"wait -1", 1, "line 1: bad number '-1' for wait"},
    InvalidCase{"wait nan", 1, "line 1: bad number 'nan' for wait"},
    InvalidCase{"wait inf", 1, "line 1: bad number 'inf' for wait"},
    InvalidCase{"wait 1e99", 1, "line 1: bad number '1e99' for wait"},
    InvalidCase{"wait 1.5s", 1, "line 1: bad number '1.5s' for wait"},
    InvalidCase{"hold 1 2", 1, "line 1: extra argument '2' for hold"},
    InvalidCase{"press 1", 1, "line 1: missing argument for press"},
    InvalidCase{"press 1 y", 1, "line 1: bad number 'y' for press"},
    InvalidCase{"tap inf 2", 1, "line 1: bad number 'inf' for tap"},
    InvalidCase{"move pot 2", 1, "line 1: extra argument '2' for move"},
    InvalidCase{"press \"\"", 1, "line 1: empty name for press"},
    InvalidCase{"wait 1\npress \"jug back", 2, "line 2: unterminated quote"},
    InvalidCase{"drag 1 2", 1, "line 1: missing argument for drag"},
    InvalidCase{"drag 1 2 3", 1, "line 1: missing argument for drag"},
    InvalidCase{"drag pot 1 2 3 4", 1, "line 1: extra argument '4' for drag"},
    InvalidCase{"drag pot stove -1", 1, "line 1: bad number '-1' for drag"},
    InvalidCase{"circle pot 2", 1, "line 1: missing argument for circle"},
    InvalidCase{"circle pot -2 1", 1, "line 1: bad number '-2' for circle"},
    InvalidCase{"key", 1, "line 1: missing argument for key"},
    InvalidCase{"key enter", 1, "line 1: unknown key 'enter' for key"},
    InvalidCase{"key escape -1", 1, "line 1: bad number '-1' for key"},
    InvalidCase{"release now", 1, "line 1: extra argument 'now' for release"},
    InvalidCase{"online 1", 1, "line 1: extra argument '1' for online"},
    InvalidCase{"adfill", 1, "line 1: missing argument for adfill"},
    InvalidCase{"adfill 1.5", 1, "line 1: bad number '1.5' for adfill"},
    InvalidCase{"adfill -0.1", 1, "line 1: bad number '-0.1' for adfill"},
    InvalidCase{"choice 1.5", 1, "line 1: bad number '1.5' for choice"},
    InvalidCase{"load x", 1, "line 1: bad number 'x' for load"},
    InvalidCase{"load 99999999999", 1, "line 1: bad number '99999999999' for load"},
    InvalidCase{"dump", 1, "line 1: missing argument for dump"},
    InvalidCase{"dump 3", 1, "line 1: bad name '3' for dump"},
    InvalidCase{"shot", 1, "line 1: missing argument for shot"},
    InvalidCase{"shot \"\"", 1, "line 1: empty name for shot"},
    // A NUL byte (a binary file given as a script) is named as such, not as a bad command.
    InvalidCase{std::string_view("wait 1\ntap po\0t\n", 14), 2,
                "line 2: a NUL byte at column 7 (a script is text)"},
    InvalidCase{std::string_view("\0\x89PNG", 5), 1,
                "line 1: a NUL byte at column 1 (a script is text)"}));
// clang-format on

TEST(Script, KeepsLineNumbersAcrossCommentsBlankLinesAndCrlf) {
  const ParseResult r = parseScript(
      "\xEF\xBB\xBF# warm-up\r\n\r\nwait 1\r\n   # indented note\n  tap pot  \npress 1 2");
  ASSERT_TRUE(r.ok()) << r.error;
  ASSERT_EQ(r.commands.size(), 3u);
  EXPECT_EQ(r.commands[0].op, Op::Wait);
  EXPECT_EQ(r.commands[0].line, 3);
  EXPECT_EQ(r.commands[1].op, Op::Tap);
  EXPECT_EQ(r.commands[1].line, 5);
  EXPECT_EQ(r.commands[2].op, Op::Press);
  EXPECT_EQ(r.commands[2].line, 6);
}

// Having no commands is no sign of failure; a caller has to ask ok().
TEST(Script, EmptyOrCommentOnlyScriptIsValidAndEmpty) {
  for (const char* text : {"", "\n\n", "# nothing to do\n   \t\n"}) {
    const ParseResult r = parseScript(text);
    EXPECT_TRUE(r.ok()) << r.error;
    EXPECT_TRUE(r.commands.empty()) << text;
  }
}

struct FramesCase {
  const char* line;
  int fps;
  int frames;
};

void PrintTo(const FramesCase& c, std::ostream* os) { *os << '"' << c.line << "\" at " << c.fps; }

class Frames : public testing::TestWithParam<FramesCase> {};

// Time is rounded to the nearest frame, halves upwards: at 60 fps 0.008 s is 0.48 frames and gives
// 0, 0.01 s is 0.6 and gives 1, 0.025 s is 1.5 and gives 2. A drag takes one frame more than its
// time, so 0.5 s gives 31. A tap takes 2 frames at either rate, and a key at least 1, even for
// 0.001 s.
TEST_P(Frames, AsTheRunnerSteps) {
  const ParseResult r = parseScript(GetParam().line);
  ASSERT_TRUE(r.ok()) << r.error;
  ASSERT_EQ(r.commands.size(), 1u);
  // An int can't hold the frames of 1e30 s, so the result stops at INT_MAX; for a drag the one
  // extra frame must not push it past that.
  EXPECT_EQ(framesFor(r.commands[0], GetParam().fps), GetParam().frames);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Script, Frames, testing::Values(
    FramesCase{"wait 1", 60, 60},
    FramesCase{"wait 1", 30, 30},
    FramesCase{"wait 0.01", 60, 1},
    FramesCase{"wait 0.008", 60, 0},
    FramesCase{"wait 0", 60, 0},
    FramesCase{"wait 0.025", 60, 2},
    // Halves the float stores just below: 0.175f * 60 and 0.35f * 30 are 10.4999998.
    FramesCase{"wait 0.175", 60, 11},
    FramesCase{"hold 0.35", 30, 11},
    FramesCase{"hold 0.5", 30, 15},
    FramesCase{"press 1 2", 60, 1},
    FramesCase{"move pot", 30, 1},
    FramesCase{"release", 60, 1},
    FramesCase{"tap pot", 60, 2},
    FramesCase{"tap pot", 30, 2},
    FramesCase{"drag pot stove", 60, 31},
    FramesCase{"drag pot stove", 30, 16},
    FramesCase{"drag 1 2 3 4 0", 60, 1},
    FramesCase{"drag pot 3 4 0.01", 60, 2},
    FramesCase{"circle pot 1 2", 60, 120},
    FramesCase{"circle pot 1 0.05", 30, 2},
    FramesCase{"key escape", 60, 1},
    FramesCase{"key escape 0.001", 60, 1},
    FramesCase{"key escape 0.5", 60, 30},
    FramesCase{"key escape 0.5", 30, 15},
    FramesCase{"online", 60, 0},
    FramesCase{"offline", 60, 0},
    FramesCase{"adfill 0.5", 60, 0},
    FramesCase{"choice 2", 60, 0},
    FramesCase{"load 3", 60, 0},
    FramesCase{"dump pot", 60, 0},
    FramesCase{"shot a.png", 60, 0},
    // A long wait saturates instead of wrapping into a negative frame count.
    FramesCase{"wait 1e30", 60, INT_MAX},
    FramesCase{"drag pot stove 1e30", 60, INT_MAX}));
// clang-format on

// `include` splices another file's commands in its place; their errors and places name it.
TEST(ScriptInclude, SplicesTheFileAndNamesItInErrors) {
  std::map<std::string, std::string> files = {
      {"a.txt", "tap pot\ninclude b.txt\n"}, {"b.txt", "wait 1\n"}, {"bad.txt", "wait\n"}};
  // The reader hands itself to parseScript, so an include inside an included file is read the same
  // way. It holds files and read by reference, so both have to outlive the parsing calls.
  IncludeReader read = [&](const std::string& f) {
    ParseResult r;
    // Without this check files[f] below would add an empty entry for an unknown name, and an empty
    // script parses without error.
    if (!files.count(f)) {
      r.errorLine = 1;
      r.error = "can't read " + f;
      return r;
    }
    r = parseScript(files[f], read);
    if (!r.ok()) r.error = f + " " + r.error;
    return r;
  };
  ParseResult ok = parseScript("wait 0.5\ninclude a.txt\nrelease\n", read);
  ASSERT_TRUE(ok.ok()) << ok.error;
  std::vector<std::string> got;
  for (const Command& c : ok.commands) got.push_back(std::string(opName(c.op)) + "@" + whereIs(c));
  EXPECT_EQ(got, (std::vector<std::string>{"wait@line 1", "tap@a.txt line 1", "wait@b.txt line 1",
                                           "release@line 3"}));

  ParseResult bad = parseScript("wait 1\ninclude bad.txt\n", read);
  // This is the line of the include in the outer script; the place inside bad.txt is in the
  // message.
  EXPECT_EQ(bad.errorLine, 2);
  EXPECT_NE(bad.error.find("bad.txt line 1"), std::string::npos) << bad.error;
  EXPECT_TRUE(bad.commands.empty());
  EXPECT_FALSE(parseScript("include missing.txt\n", read).ok());
  EXPECT_FALSE(parseScript("include a.txt\n").ok()) << "no file to read includes from";
  EXPECT_FALSE(parseScript("include\n", read).ok());
}

}  // namespace
}  // namespace runner

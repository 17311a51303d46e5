// The command line: every option sets its own value and nothing else; a bad value or an unknown
// option is an error that names it.
#include "app/options.h"

#include <gtest/gtest.h>

#include <charconv>
#include <functional>
#include <string>
#include <vector>

namespace runner {
namespace {

// With no precision given, std::to_chars writes the fewest digits that read back as the same
// double, so different values never print alike; std::to_string would cut them to six decimals.
// The longest such text has 24 characters, so 32 bytes suffice and the error code goes unread.
std::string num(double v) {
  char buf[32];
  // std::to_chars adds no terminating NUL; the returned ptr marks the end of the text.
  return std::string(buf, std::to_chars(buf, buf + sizeof buf, v).ptr);
}

// An unset optional prints as none, so it can't be mistaken for one that holds 0, as after
// --seconds 0. The cast loses nothing for the integers used here: a double holds 4294967295
// exactly.
template <typename T>
std::string opt(const std::optional<T>& v) {
  return v ? num(static_cast<double>(*v)) : "none";
}

// Every field, so that an option that also changes another one is caught.
std::string show(const Options& o) {
  // Strings stand in quotes so that an empty one is still visible, and the labels let a reader
  // find the differing field in the two lines that a failed comparison prints.
  return "headless=" + std::to_string(o.headless) + " fps=" + std::to_string(o.fps) + " start='" +
         o.start + "' choice=" + opt(o.choice) + " prefs='" + o.prefs + "' script='" + o.script +
         "' trace='" + o.trace + "' seconds=" + opt(o.seconds) + " frames=" + opt(o.frames) +
         " seed=" + opt(o.seed) + " offline=" + std::to_string(o.offline) +
         " noServices=" + std::to_string(o.noServices) + " remote='" + o.remoteConfig +
         "' sdkInit=" + num(o.sdkInitDelay) + " adFill=" + num(o.adFill) +
         " adLoad=" + num(o.adLoadSeconds) + " adShow=" + num(o.adShowSeconds) + " shot='" +
         o.screenshot + "' assets='" + o.assets + "' help=" + std::to_string(o.help) +
         " version=" + std::to_string(o.version) + " queue=" + std::to_string(o.analyticsQueue) +
         " clear=" + std::to_string(o.clearQueue);
}

struct GoodCase {
  std::vector<std::string> args;
  // A function instead of a finished Options, so a case states only what its arguments change and
  // the defaults stay in one place.
  std::function<void(Options&)> want;  // applied to the defaults
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// GoodCase. Without it a failure would show the parameter as raw bytes instead of the command
// line.
void PrintTo(const GoodCase& c, std::ostream* os) {
  for (auto& a : c.args) *os << a << ' ';
}

class GoodOptions : public testing::TestWithParam<GoodCase> {};

// The expected side starts from a default-built Options and gets the case's own change; then both
// sides are compared as text. If --fps 30 also set headless, the two texts would differ.
TEST_P(GoodOptions, SetTheirOwnValueOnly) {
  const ParsedOptions p = parseOptions(GetParam().args);
  ASSERT_EQ(p.error, "");
  Options want;
  GetParam().want(want);
  EXPECT_EQ(show(p.options), show(want));
}

// GoodOptions takes its defaults from Options itself, so a changed default would move both sides
// there and still pass. Here the values are pinned.
TEST(Options, DefaultsAreAWindowAtTheSplash) {
  const ParsedOptions p = parseOptions({});
  ASSERT_EQ(p.error, "");
  const Options& o = p.options;
  EXPECT_FALSE(o.headless);
  EXPECT_EQ(o.fps, 60);
  EXPECT_EQ(o.start, "splash");
  EXPECT_FALSE(o.choice);
  EXPECT_DOUBLE_EQ(o.sdkInitDelay, 0.5);
  EXPECT_DOUBLE_EQ(o.adFill, 1);
  EXPECT_DOUBLE_EQ(o.adLoadSeconds, 0.5);
  EXPECT_DOUBLE_EQ(o.adShowSeconds, 2);
}

using S = std::vector<std::string>;

// Several values sit at the edge of what is accepted: 1 is the lowest frame rate, as BadOptions
// refuses 0, and 4294967295 the largest seed, as 4294967296 is refused. A 0 for --seconds or
// --seed has to count as given, not as unset. The cases are numbered by position, so one put in
// the middle renumbers those after it.
INSTANTIATE_TEST_SUITE_P(
    EveryOption, GoodOptions,
    testing::Values(
        GoodCase{S{"--headless"}, [](Options& o) { o.headless = true; }},
        GoodCase{S{"--fps", "30"}, [](Options& o) { o.fps = 30; }},
        GoodCase{S{"--fps", "1"}, [](Options& o) { o.fps = 1; }},
        GoodCase{S{"--start", "load:4"}, [](Options& o) { o.start = "load:4"; }},
        GoodCase{S{"--start", "7. IdlaMakingScene"},
                 [](Options& o) { o.start = "7. IdlaMakingScene"; }},
        GoodCase{S{"--choice", "2"}, [](Options& o) { o.choice = 2; }},
        GoodCase{S{"--prefs", "p.json"}, [](Options& o) { o.prefs = "p.json"; }},
        GoodCase{S{"--script", "-"}, [](Options& o) { o.script = "-"; }},
        GoodCase{S{"--trace", "-"}, [](Options& o) { o.trace = "-"; }},
        GoodCase{S{"--seconds", "12.5"}, [](Options& o) { o.seconds = 12.5; }},
        GoodCase{S{"--seconds", "0"}, [](Options& o) { o.seconds = 0; }},
        GoodCase{S{"--frames", "300"}, [](Options& o) { o.frames = 300; }},
        GoodCase{S{"--seed", "4294967295"}, [](Options& o) { o.seed = 4294967295u; }},
        GoodCase{S{"--seed", "0"}, [](Options& o) { o.seed = 0u; }},
        GoodCase{S{"--offline"}, [](Options& o) { o.offline = true; }},
        GoodCase{S{"--no-services"}, [](Options& o) { o.noServices = true; }},
        GoodCase{S{"--remote-config", "rc.json"}, [](Options& o) { o.remoteConfig = "rc.json"; }},
        GoodCase{S{"--sdk-init-delay", "0"}, [](Options& o) { o.sdkInitDelay = 0; }},
        GoodCase{S{"--ad-fill", "0.25"}, [](Options& o) { o.adFill = 0.25; }},
        GoodCase{S{"--ad-fill", "0"}, [](Options& o) { o.adFill = 0; }},
        GoodCase{S{"--ad-load-seconds", "1.5"}, [](Options& o) { o.adLoadSeconds = 1.5; }},
        GoodCase{S{"--ad-show-seconds", "3"}, [](Options& o) { o.adShowSeconds = 3; }},
        GoodCase{S{"--screenshot", "out.png"}, [](Options& o) { o.screenshot = "out.png"; }},
        GoodCase{S{"--assets", "/opt/tadka"}, [](Options& o) { o.assets = "/opt/tadka"; }},
        GoodCase{S{"--help"}, [](Options& o) { o.help = true; }},
        GoodCase{S{"--version"}, [](Options& o) { o.version = true; }},
        GoodCase{S{"--analytics-queue"}, [](Options& o) { o.analyticsQueue = true; }},
        GoodCase{S{"--clear", "--analytics-queue", "--prefs", "p.json"},
                 [](Options& o) {
                   // --clear is refused without --analytics-queue, yet here it comes first. The
                   // rule holds for the whole command line, so it can't be judged from the options
                   // read up to --clear.
                   o.analyticsQueue = o.clearQueue = true;
                   o.prefs = "p.json";
                 }},
        // A value that looks like an option is still the value.
        GoodCase{S{"--trace", "--headless"}, [](Options& o) { o.trace = "--headless"; }},
        GoodCase{S{"--headless", "--fps", "120", "--start", "3", "--seconds", "2", "--offline"},
                 [](Options& o) {
                   o.headless = true;
                   o.fps = 120;
                   o.start = "3";
                   o.seconds = 2;
                   o.offline = true;
                 }},
        // The last of a repeated option counts.
        GoodCase{S{"--fps", "30", "--fps", "50"}, [](Options& o) { o.fps = 50; }}));

struct BadCase {
  std::vector<std::string> args;
  // A part of the message, found by search, so the words around it may change.
  const char* mentions;
};

void PrintTo(const BadCase& c, std::ostream* os) {
  for (auto& a : c.args) *os << a << ' ';
}

class BadOptions : public testing::TestWithParam<BadCase> {};

TEST_P(BadOptions, AreAnErrorNamingTheOptionAndTheValue) {
  const ParsedOptions p = parseOptions(GetParam().args);
  ASSERT_NE(p.error, "");
  EXPECT_NE(p.error.find(GetParam().mentions), std::string::npos) << p.error;
}

// A number has to use up its whole argument, so 60fps fails. nan needs its own case because it
// compares false with every bound: a check for less than 0 alone would let it through. --seed -1
// must not wrap round to 4294967295, nor 4294967296 to 0. A bare word counts as an unknown option,
// since there are no positional arguments.
INSTANTIATE_TEST_SUITE_P(
    EveryKindOfFault, BadOptions,
    testing::Values(BadCase{S{"--fps", "0"}, "'0' for --fps"},
                    BadCase{S{"--fps", "-30"}, "'-30' for --fps"},
                    BadCase{S{"--fps", "29.97"}, "'29.97' for --fps"},
                    BadCase{S{"--fps", "60fps"}, "'60fps' for --fps"},
                    BadCase{S{"--fps", ""}, "'' for --fps"},
                    BadCase{S{"--fps"}, "--fps needs a value"},
                    BadCase{S{"--headless", "--start"}, "--start needs a value"},
                    BadCase{S{"--choice", "one"}, "'one' for --choice"},
                    BadCase{S{"--seconds", "-1"}, "'-1' for --seconds"},
                    BadCase{S{"--seconds", "nan"}, "'nan' for --seconds"},
                    BadCase{S{"--seconds", "inf"}, "'inf' for --seconds"},
                    BadCase{S{"--frames", "-2"}, "'-2' for --frames"},
                    BadCase{S{"--seed", "-1"}, "'-1' for --seed"},
                    BadCase{S{"--seed", "4294967296"}, "'4294967296' for --seed"},
                    BadCase{S{"--sdk-init-delay", "-0.5"}, "'-0.5' for --sdk-init-delay"},
                    BadCase{S{"--ad-fill", "1.5"}, "'1.5' for --ad-fill"},
                    BadCase{S{"--ad-fill", "-0.1"}, "'-0.1' for --ad-fill"},
                    BadCase{S{"--ad-load-seconds", "soon"}, "'soon' for --ad-load-seconds"},
                    BadCase{S{"--ad-show-seconds", "-2"}, "'-2' for --ad-show-seconds"},
                    BadCase{S{"--fast"}, "unknown option '--fast'"},
                    BadCase{S{"--clear"}, "--clear goes with --analytics-queue"},
                    BadCase{S{"headless"}, "unknown option 'headless'"},
                    BadCase{S{"--headless", "extra"}, "unknown option 'extra'"}));

// EXPECT lets the loop go on after a miss, so one run names each listed option that the usage text
// lacks. A match anywhere in the text counts, also inside a longer word.
TEST(Options, UsageListsEveryOption) {
  const std::string usage = usageText();
  for (const char* o : {"--headless",
                        "--fps",
                        "--start",
                        "--choice",
                        "--prefs",
                        "--script",
                        "--trace",
                        "--seconds",
                        "--seed",
                        "--offline",
                        "--no-services",
                        "--remote-config",
                        "--sdk-init-delay",
                        "--ad-fill",
                        "--ad-load-seconds",
                        "--ad-show-seconds",
                        "--analytics-queue",
                        "--clear",
                        "--screenshot",
                        "--assets",
                        "--help",
                        "--version"})
    EXPECT_NE(usage.find(o), std::string::npos) << o;
}

}  // namespace
}  // namespace runner

/*
 * Turns the argument list into an Options value, or into one message saying what is wrong with it.
 * parseOptions looks each argument up in kOptionRules, and the rule found there either sets a flag
 * or has an ArgReader take the next argument, check it and store it. The reader shares the loop's
 * index and the result's error string, so a rule has only to return whether it worked. The usage
 * text is written by hand apart from the table, so a new option or a changed range needs an edit
 * in both.
 */
#include "app/options.h"

#include <charconv>
#include <cmath>
#include <optional>
#include <string_view>

namespace runner {

const char* usageText() {
  return R"(Usage: tadka [OPTIONS]
  --headless             no window and no audio device; time advances a fixed step per frame
  --fps N                frames per second of that step (default 60)
  --start WHERE          first scene: "splash" (default), a catalogue number 0..17, a scene
                         name, or "load:N" (through the loading screen)
  --choice N             the dish choice in force before the first scene starts
  --prefs FILE           preferences file (JSON object of int values); created if absent
  --script FILE          input commands; "-" reads standard input
  --trace FILE           trace as JSON lines; "-" writes standard output
  --seconds S            stop after S seconds of simulated real time
  --frames N             stop after N frames (for measurements)
  --seed N               seed of the game's random numbers (without it a headless run
                         repeats exactly and a windowed one draws anew)
  --offline              the internet is unreachable from the start
  --no-services          do not create the persistent ad, remote-switch and analytics services
  --remote-config FILE   JSON object of string values served as remote configuration
  --sdk-init-delay S     seconds until the analytics SDK reports itself initialised (0.5)
  --ad-fill P            probability 0..1 that an ad load succeeds (default 1)
  --ad-load-seconds S    time an ad load takes (default 0.5)
  --ad-show-seconds S    how long a full-screen ad stays up (default 2)
  --screenshot FILE      after the run, save the last frame as PNG
  --station-shots DIR    save a PNG of each station as its next button shows (DIR/NN-scene.png)
  --fullscreen           start in a window covering the screen
  --unpaced              in a window with a script, step as fast as the frames draw instead of
                         pacing the fixed steps to real time, drawing one frame in ten (tests)
  --assets DIR           where scenes, pictures and sounds are (default: beside the binary)
  --monkey SEED          random input from SEED instead of a script, for --seconds (default
                         60); exit 3 with the seed on an error line or a stranded item
  --analytics-queue      print the analytics events waiting on this device (beside the
                         preferences file of --prefs or the default one), then exit
  --clear                with --analytics-queue: empty the queue instead
  --help, --version
)";
}

namespace {
// The whole text must be used up: "2s" reads as 2 but stops at the s and fails, and an empty text
// fails too. from_chars also reads "inf" and "nan", hence isfinite: a NaN would pass the range
// test in number(), where both comparisons with it are false.
bool toDouble(const std::string& s, double* out) {
  const char* b = s.data();
  const char* e = b + s.size();
  auto r = std::from_chars(b, e, *out);
  return r.ec == std::errc() && r.ptr == e && std::isfinite(*out);
}
// Digits with an optional minus sign. "60.0" stops at the dot and fails, and a value too big for
// long long is an error instead of wrapping.
bool toInt(const std::string& s, long long* out) {
  const char* b = s.data();
  const char* e = b + s.size();
  auto r = std::from_chars(b, e, *out);
  return r.ec == std::errc() && r.ptr == e;
}

// The type whole() casts to: the field's own type, or for an optional field the type inside it, so
// that one template serves both fps and seed.
template <typename T>
struct ValueOf {
  using type = T;
};
template <typename T>
struct ValueOf<std::optional<T>> {
  using type = T;
};

// Reads the value after the option at args[i] (moving i past it), or says what is wrong.
class ArgReader {
 public:
  ArgReader(const std::vector<std::string>& args, size_t& i, std::string& error)
      : args_(args), i_(i), error_(error), option_(args[i]) {}

  // Takes the next argument whatever it looks like, so "--choice -3" works and "--prefs
  // --headless" names a file called --headless.
  bool value(std::string& out) {
    if (i_ + 1 >= args_.size()) {
      error_ = option_ + " needs a value";
      return false;
    }
    // Leaves the index on the value itself; the ++i of the loop in parseOptions then moves on to
    // the next option.
    out = args_[++i_];
    return true;
  }
  // A number from lo to hi, into a double or an optional one.
  template <typename T>
  bool number(T& out, double lo, double hi) {
    std::string v;
    double d = 0;
    if (!value(v)) return false;
    // Both ends count as in range: for --ad-fill, 0 and 1 pass and 1.5 is refused. A refused value
    // leaves out as it was.
    if (!toDouble(v, &d) || d < lo || d > hi) return bad(v);
    out = d;
    return true;
  }
  // A whole number from lo to hi, into an integer or an optional one.
  template <typename T>
  bool whole(T& out, long long lo, long long hi) {
    std::string v;
    long long n = 0;
    if (!value(v)) return false;
    if (!toInt(v, &n) || n < lo || n > hi) return bad(v);
    // Must follow the range test, and the range given has to fit the field: with a 32-bit unsigned
    // seed, 4294967296 would turn into 0 here.
    out = static_cast<typename ValueOf<T>::type>(n);
    return true;
  }

 private:
  // Returns false so that a caller can report the fault and fail in one statement.
  bool bad(const std::string& v) {
    error_ = "bad value '" + v + "' for " + option_;
    return false;
  }
  const std::vector<std::string>& args_;
  size_t& i_;
  std::string& error_;
  // A copy of the option's name taken before value() moves the index, since by the time bad() runs
  // args_[i_] is the value.
  const std::string option_;
};

// read returns false only after the reader has set the error. It is a plain function pointer, so
// the lambdas can't capture anything. A flag's lambda returns its own assignment, whose value of
// true also reports success.
struct OptionRule {
  std::string_view name;
  bool (*read)(ArgReader&, Options&);
};

// Every option and what it sets; the ranges are those the usage promises.
const OptionRule kOptionRules[] = {
    {"--headless", [](ArgReader&, Options& o) { return o.headless = true; }},
    {"--fps", [](ArgReader& r, Options& o) { return r.whole(o.fps, 1, 1000); }},
    {"--start", [](ArgReader& r, Options& o) { return r.value(o.start); }},
    {"--choice", [](ArgReader& r, Options& o) { return r.whole(o.choice, -1000000, 1000000); }},
    {"--prefs", [](ArgReader& r, Options& o) { return r.value(o.prefs); }},
    {"--script", [](ArgReader& r, Options& o) { return r.value(o.script); }},
    {"--trace", [](ArgReader& r, Options& o) { return r.value(o.trace); }},
    {"--seconds", [](ArgReader& r, Options& o) { return r.number(o.seconds, 0, 1e7); }},
    {"--frames", [](ArgReader& r, Options& o) { return r.whole(o.frames, 0, 1LL << 40); }},
    {"--seed", [](ArgReader& r, Options& o) { return r.whole(o.seed, 0, 4294967295LL); }},
    {"--offline", [](ArgReader&, Options& o) { return o.offline = true; }},
    {"--no-services", [](ArgReader&, Options& o) { return o.noServices = true; }},
    {"--remote-config", [](ArgReader& r, Options& o) { return r.value(o.remoteConfig); }},
    {"--sdk-init-delay", [](ArgReader& r, Options& o) { return r.number(o.sdkInitDelay, 0, 1e6); }},
    {"--ad-fill", [](ArgReader& r, Options& o) { return r.number(o.adFill, 0, 1); }},
    {"--ad-load-seconds",
     [](ArgReader& r, Options& o) { return r.number(o.adLoadSeconds, 0, 1e6); }},
    {"--ad-show-seconds",
     [](ArgReader& r, Options& o) { return r.number(o.adShowSeconds, 0, 1e6); }},
    {"--screenshot", [](ArgReader& r, Options& o) { return r.value(o.screenshot); }},
    {"--station-shots", [](ArgReader& r, Options& o) { return r.value(o.stationShots); }},
    {"--fullscreen", [](ArgReader&, Options& o) { return o.fullscreen = true; }},
    {"--unpaced", [](ArgReader&, Options& o) { return o.unpaced = true; }},
    {"--assets", [](ArgReader& r, Options& o) { return r.value(o.assets); }},
    {"--monkey", [](ArgReader& r, Options& o) { return r.whole(o.monkey, 0, 4294967295LL); }},
    {"--help", [](ArgReader&, Options& o) { return o.help = true; }},
    {"-h", [](ArgReader&, Options& o) { return o.help = true; }},
    {"--version", [](ArgReader&, Options& o) { return o.version = true; }},
    {"--analytics-queue", [](ArgReader&, Options& o) { return o.analyticsQueue = true; }},
    {"--clear", [](ArgReader&, Options& o) { return o.clearQueue = true; }},
};
}  // namespace

// Stops at the first fault, leaving the options read so far in the result, so a caller has to look
// at error first. An option given twice keeps its last value: "--fps 30 --fps 50" gives 50.
ParsedOptions parseOptions(const std::vector<std::string>& args) {
  ParsedOptions p;
  for (size_t i = 0; i < args.size(); ++i) {
    const OptionRule* rule = nullptr;
    // Names match whole, so "--fps=30" is an unknown option.
    for (const OptionRule& r : kOptionRules)
      if (args[i] == r.name) rule = &r;
    if (!rule) {
      p.error = "unknown option '" + args[i] + "' (see --help)";
      return p;
    }
    ArgReader reader(args, i, p.error);
    if (!rule->read(reader, p.options)) return p;
  }
  // Tested after the loop so that the two options may come in either order.
  if (p.options.clearQueue && !p.options.analyticsQueue)
    p.error = "--clear goes with --analytics-queue";
  return p;
}

}  // namespace runner

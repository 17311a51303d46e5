#include "app/options.h"

#include <charconv>
#include <cmath>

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
  --assets DIR           where scenes, pictures and sounds are (default: beside the binary)
  --analytics-queue      print the analytics events waiting on this device (beside the
                         preferences file of --prefs or the default one), then exit
  --clear                with --analytics-queue: empty the queue instead
  --help, --version
)";
}

namespace {
bool toDouble(const std::string& s, double* out) {
  const char* b = s.data();
  const char* e = b + s.size();
  auto r = std::from_chars(b, e, *out);
  return r.ec == std::errc() && r.ptr == e && std::isfinite(*out);
}
bool toInt(const std::string& s, long long* out) {
  const char* b = s.data();
  const char* e = b + s.size();
  auto r = std::from_chars(b, e, *out);
  return r.ec == std::errc() && r.ptr == e;
}
}  // namespace

ParsedOptions parseOptions(const std::vector<std::string>& args) {
  ParsedOptions p;
  Options& o = p.options;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    auto value = [&](std::string* out) {
      if (i + 1 >= args.size()) {
        p.error = a + " needs a value";
        return false;
      }
      *out = args[++i];
      return true;
    };
    auto number = [&](double* out, double lo, double hi) {
      std::string v;
      if (!value(&v)) return false;
      if (!toDouble(v, out) || *out < lo || *out > hi) {
        p.error = "bad value '" + v + "' for " + a;
        return false;
      }
      return true;
    };
    auto whole = [&](long long* out, long long lo, long long hi) {
      std::string v;
      if (!value(&v)) return false;
      if (!toInt(v, out) || *out < lo || *out > hi) {
        p.error = "bad value '" + v + "' for " + a;
        return false;
      }
      return true;
    };
    double d = 0;
    long long n = 0;
    if (a == "--headless")
      o.headless = true;
    else if (a == "--fps") {
      if (!whole(&n, 1, 1000)) return p;
      o.fps = static_cast<int>(n);
    } else if (a == "--start") {
      if (!value(&o.start)) return p;
    } else if (a == "--choice") {
      if (!whole(&n, -1000000, 1000000)) return p;
      o.choice = static_cast<int>(n);
    } else if (a == "--prefs") {
      if (!value(&o.prefs)) return p;
    } else if (a == "--script") {
      if (!value(&o.script)) return p;
    } else if (a == "--trace") {
      if (!value(&o.trace)) return p;
    } else if (a == "--seconds") {
      if (!number(&d, 0, 1e7)) return p;
      o.seconds = d;
    } else if (a == "--frames") {
      if (!whole(&n, 0, 1LL << 40)) return p;
      o.frames = n;
    } else if (a == "--seed") {
      if (!whole(&n, 0, 4294967295LL)) return p;
      o.seed = static_cast<unsigned>(n);
    } else if (a == "--offline")
      o.offline = true;
    else if (a == "--no-services")
      o.noServices = true;
    else if (a == "--remote-config") {
      if (!value(&o.remoteConfig)) return p;
    } else if (a == "--sdk-init-delay") {
      if (!number(&o.sdkInitDelay, 0, 1e6)) return p;
    } else if (a == "--ad-fill") {
      if (!number(&o.adFill, 0, 1)) return p;
    } else if (a == "--ad-load-seconds") {
      if (!number(&o.adLoadSeconds, 0, 1e6)) return p;
    } else if (a == "--ad-show-seconds") {
      if (!number(&o.adShowSeconds, 0, 1e6)) return p;
    } else if (a == "--screenshot") {
      if (!value(&o.screenshot)) return p;
    } else if (a == "--station-shots") {
      if (!value(&o.stationShots)) return p;
    } else if (a == "--assets") {
      if (!value(&o.assets)) return p;
    } else if (a == "--help" || a == "-h")
      o.help = true;
    else if (a == "--version")
      o.version = true;
    else if (a == "--analytics-queue")
      o.analyticsQueue = true;
    else if (a == "--clear")
      o.clearQueue = true;
    else {
      p.error = "unknown option '" + a + "' (see --help)";
      return p;
    }
  }
  if (o.clearQueue && !o.analyticsQueue) p.error = "--clear goes with --analytics-queue";
  return p;
}

}  // namespace runner

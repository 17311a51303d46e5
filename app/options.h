// The command line of the game binary: a window by default, or the headless runner.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace runner {

struct Options {
  bool headless = false;
  int fps = 60;
  std::string start = "splash";
  std::optional<int> choice;
  std::string prefs;  // empty: the user's data directory
  std::string script;
  std::string trace;
  std::optional<double> seconds;
  std::optional<long long> frames;  // stop after this many frames (benchmarks)
  std::optional<unsigned> seed;
  bool offline = false;
  bool noServices = false;
  std::string remoteConfig;
  double sdkInitDelay = 0.5;
  double adFill = 1;
  double adLoadSeconds = 0.5;
  double adShowSeconds = 2;
  std::string screenshot;
  bool fullscreen = false;   // start fullscreen (else as the window was last left)
  bool unpaced = false;      // a scripted window run steps without waiting for real time
  std::string stationShots;  // a PNG of each station as its next button shows, into this folder
  std::string assets;
  std::optional<unsigned> monkey;  // random input from this seed instead of a script

  bool analyticsQueue = false;  // print the analytics queue instead of playing
  bool clearQueue = false;      // with analyticsQueue: empty it instead
  bool help = false;
  bool version = false;
};

struct ParsedOptions {
  Options options;
  std::string error;  // empty when fine
};

ParsedOptions parseOptions(const std::vector<std::string>& args);
const char* usageText();

}  // namespace runner

// Platform services the game calls: debug log, preferences, reachability, web addresses,
// package identifier, quit and random numbers. Each writes its trace line.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <ostream>
#include <random>
#include <set>
#include <string>
#include <string_view>

#include "engine/core/trace.h"

namespace eng {

enum class LogLevel { Info, Warning, Error };

class Log {
 public:
  explicit Log(Trace& trace) : trace_(trace) {}
  void info(std::string_view text) { write(LogLevel::Info, text); }
  void warning(std::string_view text) { write(LogLevel::Warning, text); }
  void error(std::string_view text) { write(LogLevel::Error, text); }
  void write(LogLevel level, std::string_view text);
  // Where lines are echoed besides the trace (stderr in a window; null for none).
  void setEcho(std::ostream* echo) { echo_ = echo; }

 private:
  Trace& trace_;
  std::ostream* echo_ = nullptr;
};

// Int preferences in a JSON object file, written atomically on every change.
class Preferences {
 public:
  Preferences(Log& log, Trace& trace) : log_(log), trace_(trace) {}
  // Reads the file (absent: empty). Unreadable or corrupt: defaults, one warning, and the bad
  // file renamed aside so it is never overwritten. Empty path: memory only.
  void open(const std::string& path);
  int getInt(std::string_view key, int fallback = 0) const;
  void setInt(std::string_view key, int value);
  bool hasKey(std::string_view key) const;
  // A key the file holds with a value that is not a whole number (left out of the values).
  bool heldNonInt(std::string_view key) const { return notInts_.count(key) > 0; }
  const std::string& path() const { return path_; }
  // Test seam: called between writing the temporary file and renaming it.
  std::function<void()> beforeRename;

 private:
  bool save();
  Log& log_;
  Trace& trace_;
  std::string path_;
  std::map<std::string, int, std::less<>> values_;
  std::set<std::string, std::less<>> notInts_;
  bool warnedWrite_ = false;
};

// Default location: $XDG_DATA_HOME/tadka-kitchen/prefs.json (or ~/.local/share/...).
std::string defaultPreferencesPath();

class Platform {
 public:
  Platform(Log& log, Trace& trace) : log_(log), trace_(trace) {}

  bool internetReachable() const { return online_; }
  void setInternetReachable(bool online) { online_ = online; }

  // Opens an http, https or store ("market:") address in the system's handler, without a
  // shell. Anything else is refused with a warning. Returns whether it was opened.
  bool openUrl(std::string_view url);
  // Headless runs trace the address but start nothing.
  void setLaunchUrls(bool launch) { launchUrls_ = launch; }

  const std::string& packageIdentifier() const { return packageId_; }
  void setPackageIdentifier(std::string id) { packageId_ = std::move(id); }
  // The store page of this application, the identifier percent-encoded.
  std::string storePageUrl() const;

  void quit();
  bool quitRequested() const { return quit_; }

  void seed(std::uint32_t s) { rng_.seed(s); }
  // A whole number in [minInclusive, maxExclusive); minInclusive when the range is empty.
  int randomRange(int minInclusive, int maxExclusive);
  // A float in [min, max], both ends included: one of kRandomSteps + 1 evenly spaced values
  // from min to max, all equally likely. min when the range is empty.
  float randomRange(float min, float max);
  static constexpr std::uint32_t kRandomSteps = 1u << 16;

 private:
  Log& log_;
  Trace& trace_;
  bool online_ = true;
  bool launchUrls_ = false;
  bool quit_ = false;
  std::string packageId_ = "com.tadkakitchen.cooking";
  std::mt19937 rng_{12345u};
};

bool isSafeUrl(std::string_view url);
std::string percentEncode(std::string_view s);

}  // namespace eng

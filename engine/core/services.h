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
  // Where lines of at least `least` are echoed besides the trace (stderr: every line in a
  // window, warnings and errors headless; null for none).
  // Called with every line written (a soak run fails on the first error line).
  std::function<void(LogLevel, std::string_view)> observer;
  void setEcho(std::ostream* echo, LogLevel least = LogLevel::Info) {
    echo_ = echo;
    least_ = least;
  }

 private:
  Trace& trace_;
  std::ostream* echo_ = nullptr;
  LogLevel least_ = LogLevel::Info;
};

// Int preferences in a JSON object file, written atomically on every change.
class Preferences {
 public:
  Preferences(Log& log, Trace& trace) : log_(log), trace_(trace) {}
  // Larger than any file the game writes: beyond it the file is taken for damaged.
  static constexpr std::uintmax_t kMaxFileBytes = 1 << 20;
  // Reads the file (absent: empty); a warning for anything else than a good file, and nothing
  // the player had is ever lost:
  // - damaged (not a JSON object, or larger than kMaxFileBytes): defaults, and the file renamed
  //   aside; if it can't be, it is left alone and never written over;
  // - there but unreadable (permissions, a folder, an I/O error): defaults, and never written
  //   over, nor renamed;
  // - a key whose value is no whole number an int holds: the default for it, and the value kept
  //   in the file as it was (until the game stores that key itself).
  // Empty path: memory only.
  void open(const std::string& path);
  // False when the file is left untouched for the rest of the run (it could not be read).
  bool saving() const { return !path_.empty() && !readOnly_; }
  int getInt(std::string_view key, int fallback = 0) const;
  void setInt(std::string_view key, int value);
  bool hasKey(std::string_view key) const;
  // Whether the file holds a value under `key` that the game can't use (kept as it is).
  bool heldNonInt(std::string_view key) const { return kept_.find(key) != kept_.end(); }
  const std::string& path() const { return path_; }
  // Test seam: called between writing the temporary file and renaming it.
  std::function<void()> beforeRename;

 private:
  bool save();
  void readValues(const std::string& text);
  void setAside(const std::string& why);
  void leaveAlone(const std::string& why);
  Log& log_;
  Trace& trace_;
  std::string path_;
  std::map<std::string, int, std::less<>> values_;
  std::map<std::string, std::string, std::less<>> kept_;  // unusable values, as JSON text
  bool readOnly_ = false;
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
  // A soak run that plays on after the game asked to quit (and starts it again).
  void cancelQuit() { quit_ = false; }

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

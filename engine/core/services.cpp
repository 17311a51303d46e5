/*
 * Gives the game its log, its saved integers, and its dealings with the system: web addresses,
 * quitting and random numbers. Preferences live in a map in memory. Opening a path fills the map
 * from a JSON file, and each stored value writes the whole file out again through a temporary one.
 * An address passes a scheme and character check before it is traced and, if launching is on,
 * handed to a separate process. Most of these calls leave a trace line, and problems are reported
 * through the log instead of thrown.
 */
#include "engine/core/services.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

// The spawned handler gets this process's environment, which it needs to find the desktop session.
extern char** environ;

namespace eng {

namespace fs = std::filesystem;

void Log::write(LogLevel level, std::string_view text) {
  // Indexed by the enum's value, so the order must match LogLevel.
  static constexpr std::string_view names[] = {"info", "warning", "error"};
  std::string_view name = names[static_cast<int>(level)];
  trace_.line(TraceType::Log).str("level", name).str("text", text);
  if (echo_) *echo_ << '[' << name << "] " << text << '\n';
}

// A variable that is set but empty counts as unset, so the choice falls through from XDG_DATA_HOME
// to HOME to the temporary folder.
std::string defaultPreferencesPath() {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  fs::path base;
  if (xdg && *xdg) {
    base = xdg;
  } else if (const char* home = std::getenv("HOME"); home && *home) {
    base = fs::path(home) / ".local" / "share";
  } else {
    base = fs::temp_directory_path();
  }
  return (base / "tadka-kitchen" / "prefs.json").string();
}

void Preferences::open(const std::string& path) {
  path_ = path;
  values_.clear();
  notInts_.clear();
  if (path.empty()) return;
  std::error_code ec;
  if (!fs::exists(path, ec)) return;
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  bool good = static_cast<bool>(in) || in.eof();
  nlohmann::json j;
  // With exceptions off, bad text comes back as a discarded value, which the next test catches.
  if (good) j = nlohmann::json::parse(ss.str(), nullptr, false);
  if (!good || j.is_discarded() || !j.is_object()) {
    // Keep the bad file for whoever wants to look at it; never write over it.
    std::string aside = path + ".corrupt";
    // Takes the first free name: .corrupt, then .corrupt1, .corrupt2 and so on, so earlier kept
    // files stay.
    for (int i = 1; fs::exists(aside, ec); ++i) aside = path + ".corrupt" + std::to_string(i);
    fs::rename(path, aside, ec);
    log_.warning("preferences file " + path + " is unreadable; using defaults (kept as " + aside +
                 ")");
    return;
  }
  for (auto& [k, v] : j.items()) {
    if (v.is_number_integer())
      values_[k] = v.get<int>();
    else
      notInts_.insert(k);
  }
}

int Preferences::getInt(std::string_view key, int fallback) const {
  auto it = values_.find(key);
  return it == values_.end() ? fallback : it->second;
}

bool Preferences::hasKey(std::string_view key) const { return values_.count(key) > 0; }

// Memory changes first, so the new value holds for this run even when the save fails. The warning
// is given once, not at every later change.
void Preferences::setInt(std::string_view key, int value) {
  values_[std::string(key)] = value;
  trace_.line(TraceType::Prefs).str("key", key).integer("value", value);
  if (!path_.empty() && !save() && !warnedWrite_) {
    warnedWrite_ = true;
    log_.warning("preferences can't be written to " + path_ + "; keeping them in memory");
  }
}

// The text goes to a temporary file beside the target and is then renamed over it, so the real
// name holds either the old content or the new, not half of each.
bool Preferences::save() {
  nlohmann::json j = nlohmann::json::object();
  for (auto& [k, v] : values_) j[k] = v;
  std::string text = j.dump(2) + "\n";
  // A failure here isn't tested, because opening the temporary file then fails too.
  std::error_code ec;
  fs::path p(path_);
  if (p.has_parent_path()) fs::create_directories(p.parent_path(), ec);
  std::string tmp = path_ + ".tmp";
  int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  const char* data = text.data();
  size_t left = text.size();
  // One write may take fewer bytes than asked, so the rest is sent again from where it stopped.
  while (left > 0) {
    ssize_t n = ::write(fd, data, left);
    if (n <= 0) {
      ::close(fd);
      ::unlink(tmp.c_str());
      return false;
    }
    data += n;
    left -= static_cast<size_t>(n);
  }
  // The data must reach the disk before the rename, or a power cut could leave the new name on an
  // empty file.
  bool ok = ::fsync(fd) == 0;
  // Close stands on the left so that it runs even after a failed fsync.
  ok = (::close(fd) == 0) && ok;
  if (beforeRename) beforeRename();
  if (!ok || ::rename(tmp.c_str(), path_.c_str()) != 0) {
    ::unlink(tmp.c_str());
    return false;
  }
  return true;
}

bool isSafeUrl(std::string_view url) {
  auto starts = [&](std::string_view p) {
    if (url.size() < p.size()) return false;
    for (size_t i = 0; i < p.size(); ++i)
      if (std::tolower(static_cast<unsigned char>(url[i])) != p[i]) return false;
    return true;
  };
  if (!(starts("http://") || starts("https://") || starts("market://"))) return false;
  for (unsigned char c : url)
    if (c <= 0x20 || c == 0x7f) return false;  // no spaces or control characters
  return true;
}

// Works byte by byte: "a b" becomes "a%20b", and a two-byte UTF-8 letter becomes two escapes. The
// unsigned type keeps bytes above 127 valid for isalnum and two digits long.
std::string percentEncode(std::string_view s) {
  std::string out;
  for (unsigned char c : s) {
    if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
      out += static_cast<char>(c);
    } else {
      char b[4];
      std::snprintf(b, sizeof b, "%%%02X", c);
      out += b;
    }
  }
  return out;
}

std::string Platform::storePageUrl() const {
  return "market://details?id=" + percentEncode(packageId_);
}

bool Platform::openUrl(std::string_view url) {
  if (!isSafeUrl(url)) {
    log_.warning("refusing to open address that is not http, https or market: " +
                 std::string(url.substr(0, 200)));
    return false;
  }
  trace_.line(TraceType::Url).str("url", url);
  // With launching off, an accepted address still counts as opened.
  if (!launchUrls_) return true;
  // argv needs terminated, writable text, which a string_view doesn't promise.
  std::string arg(url);
  char prog[] = "xdg-open";
  char* argv[] = {prog, arg.data(), nullptr};
  pid_t pid = 0;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The handler's output is dropped, so it can't mix with our own.
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  int rc = posix_spawnp(&pid, prog, &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) {
    log_.warning("no program to open web addresses (xdg-open)");
    return false;
  }
  // xdg-open hands over and exits quickly; reap it so it leaves no zombie.
  int status = 0;
  waitpid(pid, &status, WNOHANG);
  return true;
}

void Platform::quit() {
  // A repeated request adds no second trace line.
  if (quit_) return;
  quit_ = true;
  trace_.line(TraceType::Quit);
}

int Platform::randomRange(int minInclusive, int maxExclusive) {
  // The distribution needs its low end not above its high end. For 0 and 3 it draws 0, 1 or 2.
  if (maxExclusive <= minInclusive) return minInclusive;
  std::uniform_int_distribution<int> d(minInclusive, maxExclusive - 1);
  return d(rng_);
}

// A continuous draw would never land exactly on max (nor, in practice, on min). Steps of
// 1/65536 of the range are finer than anything the game places, and leave both ends as likely
// as any other value.
float Platform::randomRange(float min, float max) {
  if (max <= min) return min;
  std::uniform_int_distribution<std::uint32_t> d(0, kRandomSteps);
  const std::uint32_t k = d(rng_);
  // The top step returns max itself, free of rounding. Otherwise, from 2 to 4, k = 32768 gives t =
  // 0.5 and the result 3.
  if (k == kRandomSteps) return max;
  const double t = static_cast<double>(k) / kRandomSteps;
  return static_cast<float>(static_cast<double>(min) + (static_cast<double>(max) - min) * t);
}

}  // namespace eng

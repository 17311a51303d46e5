#include "engine/core/services.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

extern char** environ;

namespace eng {

namespace fs = std::filesystem;

void Log::write(LogLevel level, std::string_view text) {
  static constexpr std::string_view names[] = {"info", "warning", "error"};
  std::string_view name = names[static_cast<int>(level)];
  trace_.line(TraceType::Log).str("level", name).str("text", text);
  if (observer) observer(level, text);
  if (echo_ && level >= least_) *echo_ << '[' << name << "] " << text << '\n';
}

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
  kept_.clear();
  readOnly_ = false;
  if (path.empty()) return;
  std::error_code ec;
  // A write killed between its temporary file and the rename leaves the temporary behind.
  fs::remove(path + ".tmp", ec);
  const fs::file_status st = fs::status(path, ec);
  if (st.type() == fs::file_type::not_found) return;
  if (ec) return leaveAlone(ec.message());
  if (st.type() == fs::file_type::directory) return leaveAlone("it is a folder");
  const std::uintmax_t size = fs::file_size(path, ec);
  if (!ec && size > kMaxFileBytes)
    return setAside(std::to_string(size) + " bytes, far more than preferences take");
  std::ifstream in(path, std::ios::binary);
  if (!in) return leaveAlone(std::strerror(errno));
  std::string text(static_cast<size_t>(kMaxFileBytes) + 1, '\0');
  in.read(text.data(), static_cast<std::streamsize>(text.size()));
  if (in.bad()) return leaveAlone("read error");
  text.resize(static_cast<size_t>(in.gcount()));
  if (text.size() > kMaxFileBytes) return setAside("far more than preferences take");
  readValues(text);
}

// Ints the game can use go into values_; any other value is kept for the next save, untouched.
void Preferences::readValues(const std::string& text) {
  nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
  if (j.is_discarded() || !j.is_object()) return setAside("not a JSON object");
  std::string odd;
  for (auto& [k, v] : j.items()) {
    std::int64_t i = 0;
    const bool whole =
        v.is_number_integer() && !(v.is_number_unsigned() && v.get<std::uint64_t>() > INT64_MAX);
    if (whole) i = v.get<std::int64_t>();
    if (whole && i >= INT_MIN && i <= INT_MAX) {
      values_[k] = static_cast<int>(i);
    } else {
      kept_[k] = v.dump();
      odd += (odd.empty() ? "" : ", ") + k;
    }
  }
  if (!odd.empty())
    log_.warning("preferences file " + path_ + ": " + odd +
                 " not a whole number the game can use; using defaults for them and keeping "
                 "them in the file as they are");
}

// A damaged file goes aside under a new name, for whoever wants to look at it; the game starts
// a fresh one. If it can't be moved, it is left where it is and never written over.
void Preferences::setAside(const std::string& why) {
  std::error_code ec;
  std::string aside = path_ + ".corrupt";
  for (int i = 1; fs::exists(aside, ec) && i <= 1000; ++i)
    aside = path_ + ".corrupt" + std::to_string(i);
  if (fs::exists(aside, ec))
    ec = std::make_error_code(std::errc::file_exists);  // never over an older damaged file
  else
    fs::rename(path_, aside, ec);
  if (!ec) {
    log_.warning("preferences file " + path_ + " is damaged (" + why + "); using defaults (the " +
                 "damaged file is kept as " + aside + ")");
    return;
  }
  readOnly_ = true;
  log_.warning("preferences file " + path_ + " is damaged (" + why +
               ") and can't be moved aside (" + ec.message() +
               "); using defaults, and not saving over it");
}

void Preferences::leaveAlone(const std::string& why) {
  readOnly_ = true;
  log_.warning("preferences file " + path_ + " can't be read (" + why +
               "); using defaults, and not saving over it");
}

int Preferences::getInt(std::string_view key, int fallback) const {
  auto it = values_.find(key);
  return it == values_.end() ? fallback : it->second;
}

bool Preferences::hasKey(std::string_view key) const { return values_.count(key) > 0; }

void Preferences::setInt(std::string_view key, int value) {
  values_[std::string(key)] = value;
  if (auto it = kept_.find(key); it != kept_.end()) kept_.erase(it);
  trace_.line(TraceType::Prefs).str("key", key).integer("value", value);
  if (saving() && !save() && !warnedWrite_) {
    warnedWrite_ = true;
    log_.warning("preferences can't be written to " + path_ + "; keeping them in memory");
  }
}

bool Preferences::save() {
  nlohmann::json j = nlohmann::json::object();
  for (auto& [k, v] : kept_) j[k] = nlohmann::json::parse(v, nullptr, false);
  for (auto& [k, v] : values_) j[k] = v;
  std::string text = j.dump(2) + "\n";
  std::error_code ec;
  fs::path p(path_);
  if (p.has_parent_path()) fs::create_directories(p.parent_path(), ec);
  std::string tmp = path_ + ".tmp";
  int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  const char* data = text.data();
  size_t left = text.size();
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
  bool ok = ::fsync(fd) == 0;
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
  if (!launchUrls_) return true;
  std::string arg(url);
  char prog[] = "xdg-open";
  char* argv[] = {prog, arg.data(), nullptr};
  pid_t pid = 0;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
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
  if (quit_) return;
  quit_ = true;
  trace_.line(TraceType::Quit);
}

int Platform::randomRange(int minInclusive, int maxExclusive) {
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
  if (k == kRandomSteps) return max;
  const double t = static_cast<double>(k) / kRandomSteps;
  return static_cast<float>(static_cast<double>(min) + (static_cast<double>(max) - min) * t);
}

}  // namespace eng

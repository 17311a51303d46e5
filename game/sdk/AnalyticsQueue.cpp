#include "game/sdk/AnalyticsQueue.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace game {

namespace fs = std::filesystem;

namespace {

// Writes all of `data` to `fd`; false on any failure.
bool writeAll(int fd, const std::string& data) {
  const char* p = data.data();
  size_t left = data.size();
  while (left > 0) {
    ssize_t n = ::write(fd, p, left);
    if (n <= 0) return false;
    p += n;
    left -= static_cast<size_t>(n);
  }
  return true;
}

// A rename is durable only once its folder is synced.
void syncFolder(const fs::path& file) {
  fs::path dir = file.has_parent_path() ? file.parent_path() : fs::path(".");
  int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

void makeFolder(const std::string& file) {
  fs::path p(file);
  std::error_code ec;
  if (p.has_parent_path()) fs::create_directories(p.parent_path(), ec);
}

bool isEventLine(const std::string& line) {
  nlohmann::json j = nlohmann::json::parse(line, nullptr, false);
  return !j.is_discarded() && j.is_object();
}

}  // namespace

std::string analyticsQueuePath(const std::string& prefsPath) {
  if (prefsPath.empty()) return {};
  return (fs::path(prefsPath).parent_path() / "analytics-queue.jsonl").string();
}

AnalyticsQueue::AnalyticsQueue(std::string path, Warn warn, std::size_t maxBytes)
    : path_(std::move(path)), warn_(std::move(warn)), maxBytes_(maxBytes) {
  load();
}

AnalyticsQueue::~AnalyticsQueue() { flush(); }

void AnalyticsQueue::warnOnce(bool* flag, const std::string& text) {
  if (*flag) return;
  *flag = true;
  if (warn_) warn_(text);
}

// Reads the queue left by earlier runs. Only whole lines that hold a JSON object are kept; the
// rest (a line torn by a kill, garbage) goes to the ".bad" file, and the queue is written back
// without it so that the next event never lands on a torn line.
void AnalyticsQueue::load() {
  if (path_.empty()) return;
  std::error_code ec;
  fs::file_status st = fs::status(path_, ec);
  if (!fs::exists(st)) return;
  if (!fs::is_regular_file(st)) {
    if (warn_) warn_("analytics queue " + path_ + " is not a file; events are kept in memory");
    path_.clear();
    return;
  }
  std::ifstream in(path_, std::ios::binary);
  const auto size = static_cast<std::size_t>(fs::file_size(path_, ec));
  std::size_t from = 0;
  if (!ec && size > maxBytes_) {
    from = size - maxBytes_;  // the oldest part goes, as it would have when it was written
    in.seekg(static_cast<std::streamoff>(from));
  }
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (!in.eof() && in.fail()) {
    if (warn_) warn_("analytics queue " + path_ + " can't be read; starting a new one");
    needsRewrite_ = true;
    return;
  }
  std::size_t pos = 0;
  if (from > 0) {
    pos = text.find('\n') == std::string::npos ? text.size() : text.find('\n') + 1;
    needsRewrite_ = true;
    warnOnce(&warnedDrop_,
             "analytics queue " + path_ + " is over its size; the oldest events " + "were dropped");
  }
  std::string bad;
  int badLines = 0;
  while (pos < text.size()) {
    std::size_t nl = text.find('\n', pos);
    const bool whole = nl != std::string::npos;
    std::string line = text.substr(pos, whole ? nl - pos : std::string::npos);
    pos = whole ? nl + 1 : text.size();
    if (whole && isEventLine(line)) {
      writtenBytes_ += line.size() + 1;
      written_.push_back(std::move(line) + "\n");
      continue;
    }
    needsRewrite_ = true;
    if (line.empty()) continue;
    bad += line + "\n";
    ++badLines;
  }
  if (!written_.empty()) {
    nlohmann::json last = nlohmann::json::parse(written_.back(), nullptr, false);
    if (last.contains("seq") && last["seq"].is_number_integer()) seq_ = last["seq"].get<int64_t>();
  }
  if (badLines > 0) {
    // Set aside, never silently deleted; the aside file stops growing at the queue's bound.
    const std::string aside = asidePath();
    bool kept = false;
    if (fs::file_size(aside, ec) < maxBytes_ || ec) {
      int fd = ::open(aside.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
      if (fd >= 0) {
        kept = writeAll(fd, bad) && ::fsync(fd) == 0;
        ::close(fd);
      }
    }
    if (warn_)
      warn_("analytics queue " + path_ + ": " + std::to_string(badLines) + " damaged line" +
            (badLines == 1 ? "" : "s") +
            (kept ? " set aside in " + aside : " dropped (" + aside + " is full or unwritable)"));
  }
  if (needsRewrite_) rewrite(written_);
}

void AnalyticsQueue::append(const nlohmann::ordered_json& event) {
  nlohmann::ordered_json line = {{"seq", ++seq_}};
  for (auto it = event.begin(); it != event.end(); ++it)
    if (it.key() != "seq") line[it.key()] = it.value();
  std::string text = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
  pendingBytes_ += text.size();
  pending_.push_back(std::move(text));
  if (pending_.size() >= kBatchEvents) flush();
}

void AnalyticsQueue::bound() {
  if (writtenBytes_ + pendingBytes_ <= maxBytes_) return;
  // Down to three quarters, so that a full queue is not rewritten for every batch.
  const std::size_t target = maxBytes_ / 4 * 3;
  std::size_t dropped = 0;
  while (writtenBytes_ + pendingBytes_ > target && !written_.empty()) {
    writtenBytes_ -= written_.front().size();
    written_.pop_front();
    ++dropped;
    needsRewrite_ = true;
  }
  while (writtenBytes_ + pendingBytes_ > target && !pending_.empty()) {
    pendingBytes_ -= pending_.front().size();
    pending_.pop_front();
    ++dropped;
  }
  warnOnce(&warnedDrop_, "analytics queue " + (path_.empty() ? std::string("in memory") : path_) +
                             " is full; dropped the " + std::to_string(dropped) +
                             " oldest events (and will go on dropping the oldest)");
}

bool AnalyticsQueue::flush() {
  bound();
  if (path_.empty()) {
    // Memory only: nothing to write, the events stay listed.
    for (auto& l : pending_) written_.push_back(std::move(l));
    writtenBytes_ += pendingBytes_;
    pending_.clear();
    pendingBytes_ = 0;
    return true;
  }
  if (pending_.empty() && !needsRewrite_) return true;
  bool ok;
  if (needsRewrite_) {
    std::deque<std::string> all = written_;
    all.insert(all.end(), pending_.begin(), pending_.end());
    ok = rewrite(all);
  } else {
    ok = appendPending();
  }
  if (!ok) {
    warnOnce(&warnedWrite_,
             "analytics queue can't be written to " + path_ + "; events are kept in memory");
    return false;
  }
  for (auto& l : pending_) written_.push_back(std::move(l));
  writtenBytes_ += pendingBytes_;
  pending_.clear();
  pendingBytes_ = 0;
  return true;
}

// One write of the whole batch, then fsync. A write that fails half way (a full disk) is cut
// back so that no torn line stays behind.
bool AnalyticsQueue::appendPending() {
  makeFolder(path_);
  int fd = ::open(path_.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  struct stat st {};
  const off_t before = ::fstat(fd, &st) == 0 ? st.st_size : -1;
  std::string batch;
  batch.reserve(pendingBytes_);
  for (const auto& l : pending_) batch += l;
  bool ok = writeAll(fd, batch) && ::fsync(fd) == 0;
  if (!ok && before >= 0 && ::ftruncate(fd, before) == 0) ::fsync(fd);
  ::close(fd);
  return ok;
}

// The whole queue into a temporary file, synced, then renamed over the queue: a kill leaves
// either the old file or the new one.
bool AnalyticsQueue::rewrite(const std::deque<std::string>& lines) {
  if (path_.empty()) return true;
  makeFolder(path_);
  const std::string tmp = path_ + ".tmp";
  int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  std::string all;
  for (const auto& l : lines) all += l;
  bool ok = writeAll(fd, all) && ::fsync(fd) == 0;
  ok = ::close(fd) == 0 && ok;
  if (!ok || ::rename(tmp.c_str(), path_.c_str()) != 0) {
    ::unlink(tmp.c_str());
    return false;
  }
  syncFolder(path_);
  needsRewrite_ = false;
  return true;
}

bool AnalyticsQueue::clear() {
  written_.clear();
  pending_.clear();
  writtenBytes_ = pendingBytes_ = 0;
  needsRewrite_ = true;
  return path_.empty() || rewrite(written_);
}

std::vector<std::string> AnalyticsQueue::lines() const {
  std::vector<std::string> out;
  for (const auto* q : {&written_, &pending_})
    for (const auto& l : *q) out.push_back(l.substr(0, l.size() - 1));
  return out;
}

}  // namespace game

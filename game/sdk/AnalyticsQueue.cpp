#include "game/sdk/AnalyticsQueue.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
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

// Whether the line holds an event (a JSON object); its "seq", when it has a whole number one,
// raises `*seq`.
bool isEventLine(const std::string& line, std::int64_t* seq) {
  nlohmann::json j = nlohmann::json::parse(line, nullptr, false);
  if (j.is_discarded() || !j.is_object()) return false;
  auto it = j.find("seq");
  if (it != j.end() && it->is_number_integer()) *seq = std::max(*seq, it->get<std::int64_t>());
  return true;
}

// `data` into a temporary file, synced, then renamed over `path`: a kill leaves either the old
// file or the new one.
bool replaceFile(const std::string& path, const std::string& data) {
  makeFolder(path);
  const std::string tmp = path + ".tmp";
  int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  bool ok = writeAll(fd, data) && ::fsync(fd) == 0;
  ok = ::close(fd) == 0 && ok;
  if (!ok || ::rename(tmp.c_str(), path.c_str()) != 0) {
    ::unlink(tmp.c_str());
    return false;
  }
  syncFolder(path);
  return true;
}

void removeStaleTemporary(const std::string& path) {
  std::error_code ec;
  const std::string tmp = path + ".tmp";
  if (fs::is_regular_file(fs::symlink_status(tmp, ec))) fs::remove(tmp, ec);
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

namespace {

// Reads `path` from the point that leaves at most `maxBytes` to its end, into `text`; `from` is
// where the reading began. Read with plain reads, so that an I/O error half way is told from
// the end of the file.
enum class ReadResult { Absent, NotAFile, Failed, Read };
ReadResult readTail(const std::string& path, std::size_t maxBytes, std::string* text,
                    std::size_t* from) {
  // Non-blocking, so that a pipe in the queue's place can't hold the start.
  int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  // Not there, or a folder on its way is a file: nothing to read (a write will tell).
  if (fd < 0) return errno == ENOENT || errno == ENOTDIR ? ReadResult::Absent : ReadResult::Failed;
  struct stat st {};
  const bool statted = ::fstat(fd, &st) == 0;
  if (!statted || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return statted ? ReadResult::NotAFile : ReadResult::Failed;
  }
  const auto size = static_cast<std::size_t>(st.st_size);
  *from = size > maxBytes ? size - maxBytes : 0;
  text->clear();
  char buf[1 << 16];
  off_t at = static_cast<off_t>(*from);
  for (;;) {
    ssize_t n = ::pread(fd, buf, sizeof buf, at);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      ::close(fd);
      return ReadResult::Failed;
    }
    if (n == 0) break;
    text->append(buf, static_cast<std::size_t>(n));
    at += n;
  }
  ::close(fd);
  return ReadResult::Read;
}

}  // namespace

// Reads the queue left by earlier runs. Only whole lines that hold a JSON object are kept; the
// rest (a line torn by a kill, garbage) goes to the ".bad" file, and the queue is written back
// without it so that the next event never lands on a torn line. A file that can't be read is
// never written over: its events may still be there for a later run, and this run's events are
// kept in memory.
void AnalyticsQueue::load() {
  if (path_.empty()) return;
  std::error_code ec;
  // A temporary file left by a rewrite that a kill cut short: the queue itself is whole.
  removeStaleTemporary(path_);
  loadSeq();
  std::string text;
  std::size_t from = 0;
  switch (readTail(path_, maxBytes_, &text, &from)) {
    case ReadResult::Absent:
      return;
    case ReadResult::NotAFile:
      if (warn_) warn_("analytics queue " + path_ + " is not a file; events are kept in memory");
      stored_ = false;
      return;
    case ReadResult::Failed:
      if (warn_)
        warn_("analytics queue " + path_ +
              " can't be read; it is left as it is and events are kept in memory");
      stored_ = false;
      return;
    case ReadResult::Read:
      break;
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
    if (whole && isEventLine(line, &seq_)) {
      writtenBytes_ += line.size() + 1;
      written_.push_back(std::move(line) + "\n");
      continue;
    }
    needsRewrite_ = true;
    if (line.empty()) continue;
    bad += line + "\n";
    ++badLines;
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
  warnOnce(&warnedDrop_, "analytics queue " + (stored_ ? path_ : std::string("in memory")) +
                             " is full; dropped the " + std::to_string(dropped) +
                             " oldest events (and will go on dropping the oldest)");
}

bool AnalyticsQueue::flush() {
  bound();
  if (!stored_) {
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
  // A file just made is only there for good once its folder is synced too.
  if (ok && before == 0) syncFolder(path_);
  return ok;
}

// The whole queue into a temporary file, synced, then renamed over the queue: a kill leaves
// either the old file or the new one.
bool AnalyticsQueue::rewrite(const std::deque<std::string>& lines) {
  if (!stored_) return true;
  std::string all;
  for (const auto& l : lines) all += l;
  if (!replaceFile(path_, all)) return false;
  needsRewrite_ = false;
  return true;
}

// The last "seq" handed out, kept beside the queue by a clear. A queue from before there was
// one, or a damaged one, reads as none: the queue's own lines then tell.
void AnalyticsQueue::loadSeq() {
  removeStaleTemporary(seqPath());
  std::string text;
  std::size_t from = 0;
  if (readTail(seqPath(), 4096, &text, &from) != ReadResult::Read) return;
  nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
  auto it = j.is_object() ? j.find("seq") : j.end();
  if (from == 0 && it != j.end() && it->is_number_integer() && it->get<std::int64_t>() >= 0) {
    seq_ = std::max(seq_, it->get<std::int64_t>());
    return;
  }
  if (warn_) warn_("analytics queue: " + seqPath() + " holds no event number; it is left out");
}

// The events go, their numbering stays: the last "seq" is kept beside the queue first, so that
// the next event of any later run still follows it; a clear that can't keep it empties nothing.
bool AnalyticsQueue::clear() {
  // A file that could not be read is left alone, so it is not emptied either.
  if (stored_) {
    const nlohmann::json kept = {{"seq", seq_}};
    if (!replaceFile(seqPath(), kept.dump() + "\n")) return false;
  }
  written_.clear();
  pending_.clear();
  writtenBytes_ = pendingBytes_ = 0;
  needsRewrite_ = true;
  if (!stored_) return path_.empty();
  return rewrite(written_);
}

std::vector<std::string> AnalyticsQueue::lines() const {
  std::vector<std::string> out;
  for (const auto* q : {&written_, &pending_})
    for (const auto& l : *q) out.push_back(l.substr(0, l.size() - 1));
  return out;
}

}  // namespace game

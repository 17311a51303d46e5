// AnalyticsQueue: the analytics events waiting on the device for an upload, one JSON object a
// line in a file of the player's data folder. Events are appended in batches, each batch one
// write followed by fsync, so a kill at any moment loses at most the batch not yet written.
// Whatever a kill or a bad disk leaves behind (a torn last line, garbage) is set aside in a
// ".bad" file beside the queue with one warning when the queue is opened, and new events go on.
// A file that is there but can't be read is never written over: the run keeps its events in
// memory.
// The file is bounded: past the bound the oldest events are dropped first (one warning a run).
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace game {

class AnalyticsQueue {
 public:
  static constexpr std::size_t kDefaultMaxBytes = 1 << 20;
  // Events of one batch beyond which append() writes at once instead of waiting for flush().
  static constexpr std::size_t kBatchEvents = 64;
  using Warn = std::function<void(const std::string&)>;

  // An empty path keeps the events in memory only. `warn` receives the warning lines.
  AnalyticsQueue(std::string path, Warn warn, std::size_t maxBytes = kDefaultMaxBytes);
  ~AnalyticsQueue();
  AnalyticsQueue(const AnalyticsQueue&) = delete;
  AnalyticsQueue& operator=(const AnalyticsQueue&) = delete;

  // Adds the event (its "seq" is set first, one more than the last event queued on this
  // device); it reaches the file at the next flush, or at once when the batch is full.
  void append(const nlohmann::ordered_json& event);
  // Writes the batch: false when it could not be written (it stays in memory for the next try).
  bool flush();
  // Empties the queue, on disk too; the next event's "seq" still follows the last one, in this
  // run and in later ones (it is kept beside the queue).
  bool clear();

  // The queue's lines, written and pending, oldest first (without their newlines).
  std::vector<std::string> lines() const;
  std::size_t size() const { return written_.size() + pending_.size(); }
  const std::string& path() const { return path_; }
  // Where damaged lines are set aside.
  std::string asidePath() const { return path_ + ".bad"; }
  // Where a clear keeps the last "seq" handed out.
  std::string seqPath() const { return path_ + ".seq"; }

 private:
  void load();
  void loadSeq();
  bool appendPending();
  bool rewrite(const std::deque<std::string>& lines);
  void bound();
  void warnOnce(bool* flag, const std::string& text);

  std::string path_;
  Warn warn_;
  std::size_t maxBytes_;
  std::deque<std::string> written_;  // each with its newline
  std::deque<std::string> pending_;
  std::size_t writtenBytes_ = 0, pendingBytes_ = 0;
  bool needsRewrite_ = false;     // the file on disk is not written_ (dropped or damaged lines)
  bool stored_ = !path_.empty();  // false: events in memory only (no path, or one that can't serve)
  std::int64_t seq_ = 0;
  bool warnedDrop_ = false, warnedWrite_ = false;
};

// The queue file beside a preferences file (the player's data folder, or a run's own folder).
std::string analyticsQueuePath(const std::string& prefsPath);

}  // namespace game

// EventQueue: callbacks from outside the frame (the ad and analytics SDKs) handed to the main
// thread. Whatever is posted runs at one fixed point of a later frame, never inside the call
// that posted it and never re-entrantly: an event posted while the queue is being drained waits
// for the next frame. A delay counts real time, so a paused game still hears its SDKs.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace eng {

class EventQueue {
 public:
  using Id = std::uint64_t;

  // Runs `event` at the first drain at least `delayRealSeconds` of real time from now (and in
  // a later frame in any case). Events due at the same time run in the order posted.
  Id post(std::function<void()> event, double delayRealSeconds = 0);
  // An event not yet run never runs.
  void cancel(Id id);
  // Runs every event due by `realtime` that was posted before this drain began.
  void drain(double realtime);
  // Where "now" is for the next posts: the real time of the frame being run.
  void setClock(double realtime) { now_ = realtime; }
  bool empty() const { return pending_.empty(); }
  std::size_t size() const { return pending_.size(); }
  // Drops everything (the world is going away).
  void clear() { pending_.clear(); }

 private:
  struct Entry {
    Id id;
    double due;
    std::function<void()> event;
  };
  std::vector<Entry> pending_;
  std::vector<Entry> ready_;  // kept to reuse its storage
  double now_ = 0;
  Id nextId_ = 1;
  bool draining_ = false;
};

}  // namespace eng

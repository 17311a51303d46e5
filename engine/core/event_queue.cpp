#include "engine/core/event_queue.h"

#include <algorithm>

#include "engine/core/math.h"

namespace eng {

EventQueue::Id EventQueue::post(std::function<void()> event, double delayRealSeconds) {
  Id id = nextId_++;
  pending_.push_back({id, now_ + std::max(0.0, delayRealSeconds), std::move(event)});
  return id;
}

void EventQueue::cancel(Id id) {
  auto drop = [id](const Entry& e) { return e.id == id; };
  pending_.erase(std::remove_if(pending_.begin(), pending_.end(), drop), pending_.end());
  // An event cancelled by one that runs before it in the same drain doesn't run either.
  for (Entry& e : ready_)
    if (e.id == id) e.event = nullptr;
}

void EventQueue::drain(double realtime) {
  if (draining_ || pending_.empty()) return;
  draining_ = true;
  // Take out what is due now; what the events post lands in pending_ for a later drain.
  ready_.clear();
  // Sums of frame steps drift from exact times: the same tolerance as the routines' waits.
  auto due = [realtime](const Entry& e) { return e.due <= realtime + kTimeEpsilon; };
  std::copy_if(std::make_move_iterator(pending_.begin()), std::make_move_iterator(pending_.end()),
               std::back_inserter(ready_), due);
  pending_.erase(std::remove_if(pending_.begin(), pending_.end(), due), pending_.end());
  std::stable_sort(ready_.begin(), ready_.end(),
                   [](const Entry& a, const Entry& b) { return a.due < b.due; });
  for (std::size_t i = 0; i < ready_.size(); ++i) {
    auto event = std::move(ready_[i].event);
    if (event) event();
  }
  ready_.clear();
  draining_ = false;
}

}  // namespace eng

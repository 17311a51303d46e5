/*
 * Drives coroutines from a list of entries: start adds one and resumes it at once, update resumes
 * those whose wait is over, and run follows each resume by destroying the frame or letting
 * schedule turn the new wait into a deadline. A stop from inside a running routine only marks it
 * cancelled, and run destroys it on return. While depth_ is above zero, run and the stops leave
 * dead entries in place, so indexes in use stay valid.
 */
#include "engine/core/routine.h"

#include <algorithm>

namespace eng {

Routines::~Routines() { clear(); }

void Routines::clear() {
  for (Entry& e : entries_)
    if (e.handle) e.handle.destroy();
  entries_.clear();
}

RoutineId Routines::start(GameObject* owner, Routine routine) {
  Routine::Handle h = routine.release();
  if (!h) return {};
  // run resumes through the root's leaf, so it must name this routine before the first resume;
  // awaiting a child moves it on.
  h.promise().root = &h.promise();
  h.promise().leaf = h;
  entries_.push_back({nextId_++, owner, h, frame_, 0});
  // Copied before run, which may erase the entry if the routine ends without waiting.
  RoutineId id{entries_.back().id};
  run(entries_.size() - 1);
  return id;
}

void Routines::schedule(Entry& e) {
  const WaitRequest& w = e.handle.promise().leaf.promise().wait;
  // For a wait begun in frame 7, update(7) skips the entry and update(8) is the first to test it.
  e.suspendedFrame = frame_;
  switch (w.kind) {
    case WaitKind::GameSeconds:
      e.until = gameTime_ + w.seconds;
      break;
    case WaitKind::RealSeconds:
      e.until = realTime_ + w.seconds;
      break;
    default:
      e.until = 0;
  }
}

void Routines::run(size_t index) {
  Routine::Handle h = entries_[index].handle;
  entries_[index].running = true;
  ++depth_;
  h.promise().leaf.resume();
  --depth_;
  // The vector may have grown while the routine ran.
  Entry& e = entries_[index];
  e.running = false;
  // The routine has suspended or ended by now, so its frame can be destroyed even when it was
  // stopped from inside.
  if (e.cancelled || h.done()) {
    h.destroy();
    e.handle = {};
    e.cancelled = true;
  } else {
    schedule(e);
  }
  if (depth_ == 0) compact();
}

void Routines::compact() {
  std::erase_if(entries_, [](const Entry& e) { return !e.handle && !e.running; });
}

void Routines::stopAll(const GameObject* owner) {
  for (Entry& e : entries_) {
    if (e.owner != owner || !e.handle || e.cancelled) continue;
    e.cancelled = true;
    if (!e.running) {
      e.handle.destroy();
      e.handle = {};
    }
  }
  if (depth_ == 0) compact();
}

void Routines::stop(RoutineId id) {
  for (Entry& e : entries_) {
    if (e.id != id.value || !e.handle || e.cancelled) continue;
    e.cancelled = true;
    if (!e.running) {
      e.handle.destroy();
      e.handle = {};
    }
  }
  if (depth_ == 0) compact();
}

bool Routines::isRunning(RoutineId id) const {
  for (const Entry& e : entries_)
    if (e.id == id.value) return e.handle && !e.cancelled;
  return false;
}

void Routines::update(long long frame, double gameTime, double realTime) {
  frame_ = frame;
  gameTime_ = gameTime;
  realTime_ = realTime;
  ++depth_;
  // Routines started during this pass lie beyond n and have already run to their first wait.
  const size_t n = entries_.size();
  for (size_t i = 0; i < n; ++i) {
    Entry& e = entries_[i];
    if (!e.handle || e.cancelled || e.running || e.suspendedFrame >= frame) continue;
    const WaitRequest& w = e.handle.promise().leaf.promise().wait;
    bool ready = false;
    switch (w.kind) {
      case WaitKind::None:
      case WaitKind::NextFrame:
        ready = true;
        break;
      case WaitKind::GameSeconds:
        ready = gameTime + kTimeEpsilon >= e.until;
        break;
      case WaitKind::RealSeconds:
        ready = realTime + kTimeEpsilon >= e.until;
        break;
      case WaitKind::Tween:
        ready = !tweens_.isActive(w.tween);
        break;
      case WaitKind::Until:
        ready = !w.until || w.until();
        break;
    }
    if (ready) run(i);
  }
  --depth_;
  compact();
}

size_t Routines::count() const {
  size_t n = 0;
  for (const Entry& e : entries_) n += e.handle && !e.cancelled;
  return n;
}

}  // namespace eng

/*
 * Turns the preferences into a window place and, given the current place again and again, writes
 * back only the keys that differ from the copies in stored_ and storedFull_. recall has to come
 * before observe's first write, which would replace the place to restore.
 */
#include "app/window_memory.h"

namespace runner {

std::optional<WindowPlace> WindowMemory::recall() {
  if (prefs_.hasKey(kFull)) storedFull_ = prefs_.getInt(kFull);
  if (!prefs_.hasKey(kW) || !prefs_.hasKey(kH)) {
    if (storedFull_ != 1) return std::nullopt;
    WindowPlace p;  // fullscreen from the start: no windowed place yet
    p.fullscreen = true;
    return p;
  }
  WindowPlace p;
  p.w = prefs_.getInt(kW);
  p.h = prefs_.getInt(kH);
  p.x = prefs_.getInt(kX);
  p.y = prefs_.getInt(kY);
  const int full = prefs_.getInt(kFull);
  constexpr int kMin = 240, kMax = 16384, kFar = 65536;
  if (p.w < kMin || p.h < kMin || p.w > kMax || p.h > kMax || p.x < -kFar || p.x > kFar ||
      p.y < -kFar || p.y > kFar || (full != 0 && full != 1)) {
    log_.warning(
        "the remembered window place is not one a window could have; the window opens "
        "at its usual place");
    // stored_ is not set here, so the next settled windowed place rewrites all four bad numbers.
    return std::nullopt;
  }
  p.fullscreen = full == 1;
  stored_ = p;
  stored_->fullscreen = false;
  storedFull_ = full;
  return p;
}

void WindowMemory::observe(const WindowPlace& place, double now) {
  // Each change restarts the wait: a place first seen at 10.0 is written by the first call from
  // 10.5 on.
  if (!seen_ || !(*seen_ == place)) {
    seen_ = place;
    seenSince_ = now;
    return;
  }
  if (now - seenSince_ < 0.5) return;
  // The initial -1 equals neither 0 nor 1, so a missing flag gets written.
  if (storedFull_ != static_cast<int>(place.fullscreen)) {
    prefs_.setInt(kFull, place.fullscreen);
    storedFull_ = place.fullscreen;
  }
  // Fullscreen keeps the windowed size and place for the way back.
  if (place.fullscreen) return;
  if (!stored_ || stored_->w != place.w) prefs_.setInt(kW, place.w);
  if (!stored_ || stored_->h != place.h) prefs_.setInt(kH, place.h);
  if (!stored_ || stored_->x != place.x) prefs_.setInt(kX, place.x);
  if (!stored_ || stored_->y != place.y) prefs_.setInt(kY, place.y);
  stored_ = place;
}

}  // namespace runner

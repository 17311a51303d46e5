// WindowMemory: the window comes back as the player left it (size, position, fullscreen),
// kept in the preferences under the game's own keys. Values that could not come from a real
// window (too small, absurdly large, wrong kind) are ignored with one warning; a change is
// stored once the window has kept it for half a second, so dragging a border writes once.
#pragma once

#include <optional>

#include "engine/core/services.h"

namespace runner {

struct WindowPlace {
  int x = 0, y = 0, w = 1200, h = 800;
  bool fullscreen = false;
  bool operator==(const WindowPlace&) const = default;
};

class WindowMemory {
 public:
  static constexpr const char* kX = "tadka.window.x";
  static constexpr const char* kY = "tadka.window.y";
  static constexpr const char* kW = "tadka.window.w";
  static constexpr const char* kH = "tadka.window.h";
  static constexpr const char* kFull = "tadka.window.fullscreen";

  WindowMemory(eng::Preferences& prefs, eng::Log& log) : prefs_(prefs), log_(log) {}

  // The place stored last time, or none when nothing (or nothing sensible) is stored. Only
  // fullscreen stored (never windowed yet): the usual size, fullscreen.
  std::optional<WindowPlace> recall();
  // The window's place this frame, `now` in real seconds.
  void observe(const WindowPlace& place, double now);

 private:
  eng::Preferences& prefs_;
  eng::Log& log_;
  std::optional<WindowPlace> stored_, seen_;  // stored_: the windowed place
  int storedFull_ = -1;                       // the fullscreen flag stored (-1: none)
  double seenSince_ = 0;
};

}  // namespace runner

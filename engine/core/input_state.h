// InputState: what the platform reports for one frame, sampled once at the frame's start.
#pragma once

namespace eng {

struct PointerState {
  bool pressed = false;   // went down this frame
  bool held = false;      // down during this frame (true on the pressed frame too)
  bool released = false;  // went up this frame
  float x = 0, y = 0;     // output pixels, y down
  // A scripted pointer gives its world point exactly, so edge tests aren't at the mercy of
  // a round trip through pixels.
  bool hasWorldPoint = false;
  float worldX = 0, worldY = 0;
};

struct InputState {
  PointerState pointer;
  bool escapePressed = false;  // went down this frame (the mobile back key counts as Escape)
  bool escapeHeld = false;
  bool quitRequested = false;  // the window was closed
  // The window lost or got back the player's attention this frame (focus, minimised, the app
  // sent to the background or brought back).
  bool wentToBackground = false;
  bool cameBack = false;
};

}  // namespace eng

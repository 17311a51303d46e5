// SdlWindow: the game's one window, its renderer and its input. It owns both; the renderer
// goes before the window.
//
// One pointer: the left mouse button or the first finger on the screen, whichever went down
// first; SDL's synthesised copies (mouse from touch, touch from mouse) are ignored. Every press
// and release is seen by the game even when both arrive within one frame: the transitions are
// queued and handed out one per frame, so a quick tap is pressed on one frame and released on
// the next.
//
// A finger takes the pointer only by going down while the pointer is free; a finger that went
// down while the pointer was held never becomes it, not even after the pointer lifts (the game
// would see a press that nobody made).
//
// Multi-touch. Off (the default), the screen behaves as single-touch: fingers other than the
// pointer's are invisible and fingersDown() is 0 or 1. On, the pointer is still the first
// finger and the others never move or release it, but fingersDown() counts every finger.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/backends/sdl/sdl_renderer.h"
#include "engine/core/input_state.h"

struct SDL_Window;
union SDL_Event;

namespace eng {

class SdlWindow {
 public:
  // Resizable and high-DPI aware. Null, with a one-line reason in *error, when there is no
  // display (or no renderer for it).
  static std::unique_ptr<SdlWindow> open(const std::string& title, int w = 1200, int h = 800,
                                         std::string* error = nullptr);
  ~SdlWindow();
  SdlWindow(const SdlWindow&) = delete;
  SdlWindow& operator=(const SdlWindow&) = delete;

  Renderer& renderer() { return *renderer_; }
  SDL_Window* sdlWindow() { return window_; }

  // Clears this frame's edges, then drains SDL's events into `in`.
  void pollInput(InputState& in);
  void setMultiTouch(bool on) { multiTouch_ = on; }
  bool multiTouch() const { return multiTouch_; }
  int fingersDown() const { return static_cast<int>(fingers_.size()); }
  void toggleFullscreen();
  // Fullscreen covers the display at its own resolution (no mode change); the picture is
  // letterboxed into whatever size the window ends up with, on the very next frame.
  void setFullscreen(bool on);
  bool isFullscreen() const;
  // Where the window is on the desktop and its size, in window coordinates (not pixels).
  void windowRect(int* x, int* y, int* w, int* h) const;
  // Moves and sizes the window; a place off every display is ignored (the window stays put).
  void moveTo(int x, int y, int w, int h);
  double secondsSinceStart() const;
  // Sleeps the thread (pacing a fixed-step run to real time).
  static void waitSeconds(double s);

 private:
  enum class Owner { None, Mouse, Finger };
  struct PointerEvent {
    enum Kind { Down, Up, Move } kind;
    float x, y;  // output pixels
  };

  SdlWindow(SDL_Window* w, std::unique_ptr<SdlRenderer> r);
  void handle(const SDL_Event& e, InputState& in);
  void handleMouse(const SDL_Event& e);
  void handleFinger(const SDL_Event& e);
  void handleKey(const SDL_Event& e, InputState& in);
  void letGoOfEverything();
  void queue(PointerEvent::Kind kind, float x, float y);
  void releasePointer();
  void forgetFinger(std::int64_t touch, std::int64_t finger);
  void applyQueued(PointerState& p);
  void windowToOutput(float wx, float wy, float* ox, float* oy) const;

  SDL_Window* window_ = nullptr;
  std::unique_ptr<SdlRenderer> renderer_;
  std::uint32_t windowId_ = 0;
  std::uint64_t startCounter_ = 0;
  bool multiTouch_ = false;

  Owner owner_ = Owner::None;
  std::int64_t ownerTouch_ = 0, ownerFinger_ = 0;
  std::vector<std::pair<std::int64_t, std::int64_t>> fingers_;  // (touch, finger) counted
  std::vector<PointerEvent> queue_;  // transitions not yet handed out, from queueHead_ on
  size_t queueHead_ = 0;
  float latestX_ = 0, latestY_ = 0;    // newest position seen
  float pointerX_ = 0, pointerY_ = 0;  // position reported to the game
  bool held_ = false;
  bool escapeHeld_ = false;
};

}  // namespace eng

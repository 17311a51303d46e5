#include "engine/backends/sdl/sdl_window.h"

#include <SDL.h>

#include <algorithm>

namespace eng {

std::unique_ptr<SdlWindow> SdlWindow::open(const std::string& title, int w, int h,
                                           std::string* error) {
  auto fail = [&](const std::string& what) -> std::unique_ptr<SdlWindow> {
    if (error) *error = what + ": " + SDL_GetError();
    return nullptr;
  };
  // The pointer is built from real mouse and real touch events; SDL's copies of one as the
  // other would make every tap arrive twice.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  // The phone's back key arrives as SDL_SCANCODE_AC_BACK instead of closing the app.
  SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
  // SDL_GetHint also reads the environment variable of that name, so SDL_VIDEODRIVER=dummy counts
  // as asked for and passes both display checks below.
  const char* asked = SDL_GetHint(SDL_HINT_VIDEODRIVER);
  const char* kNoDisplay = "no display (set DISPLAY, or SDL_VIDEODRIVER=dummy to run unseen)";
#if defined(__linux__) && !defined(__ANDROID__)
  // Probing for a display that isn't there makes the drivers print their own complaints.
  const char* x11 = SDL_getenv("DISPLAY");
  const char* wayland = SDL_getenv("WAYLAND_DISPLAY");
  if (!(asked && *asked) && !(x11 && *x11) && !(wayland && *wayland)) {
    if (error) *error = kNoDisplay;
    return nullptr;
  }
#endif
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return fail("no display");
  // With no display SDL quietly falls back to a driver that shows nothing; a window nobody
  // can see is no window. Asked for by name (SDL_VIDEODRIVER), it is fine: tests use it.
  const char* driver = SDL_GetCurrentVideoDriver();
  bool invisible =
      driver && (SDL_strcmp(driver, "offscreen") == 0 || SDL_strcmp(driver, "dummy") == 0);
  if (invisible && !(asked && *asked)) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    if (error) *error = kNoDisplay;
    return nullptr;
  }
  SDL_Window* window =
      SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                       SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!window) {
    // The message is built before the cleanup, since later SDL calls may replace the text that
    // SDL_GetError() returns.
    auto r = fail("cannot open a window");
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return r;
  }
  auto renderer = SdlRenderer::forWindow(window);
  if (!renderer) {
    auto r = fail("cannot make a renderer for the window");
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return r;
  }
  return std::unique_ptr<SdlWindow>(new SdlWindow(window, std::move(renderer)));
}

SdlWindow::SdlWindow(SDL_Window* w, std::unique_ptr<SdlRenderer> r)
    : window_(w), renderer_(std::move(r)) {
  // handle() compares this id with each window event, so a close or focus loss of some other
  // window is ignored.
  windowId_ = SDL_GetWindowID(window_);
  startCounter_ = SDL_GetPerformanceCounter();
  queue_.reserve(64);
  fingers_.reserve(10);
}

SdlWindow::~SdlWindow() {
  renderer_.reset();
  SDL_DestroyWindow(window_);
  // Balances the SDL_InitSubSystem made in open(); SDL counts these calls per subsystem.
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

double SdlWindow::secondsSinceStart() const {
  // The counters are subtracted as integers first, so no precision is lost on a large starting
  // value.
  return static_cast<double>(SDL_GetPerformanceCounter() - startCounter_) /
         static_cast<double>(SDL_GetPerformanceFrequency());
}

void SdlWindow::waitSeconds(double s) {
  if (s > 0) SDL_Delay(static_cast<Uint32>(s * 1000.0));
}

void SdlWindow::toggleFullscreen() { setFullscreen(!isFullscreen()); }

bool SdlWindow::isFullscreen() const {
  return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
}

void SdlWindow::windowRect(int* x, int* y, int* w, int* h) const {
  SDL_GetWindowPosition(window_, x, y);
  SDL_GetWindowSize(window_, w, h);
}

void SdlWindow::moveTo(int x, int y, int w, int h) {
  SDL_SetWindowSize(window_, w, h);
  const SDL_Point corner{x + 16, y + 16};
  for (int d = 0; d < SDL_GetNumVideoDisplays(); ++d) {
    SDL_Rect r;
    if (SDL_GetDisplayBounds(d, &r) == 0 && SDL_PointInRect(&corner, &r)) {
      SDL_SetWindowPosition(window_, x, y);
      return;
    }
  }
}

void SdlWindow::setFullscreen(bool on) {
  if (on == isFullscreen()) return;
  SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
  // Some window managers (or none) answer late or not at all; the renderer's viewport is reset
  // every frame to the output's real size, so nothing waits for their size event.
  renderer_->fitViewportToOutput();
}

// Mouse events come in window units, which differ from pixels on a high-DPI screen: with a window
// 1200 wide and an output 2400 wide, x = 300 becomes 600. A window of zero size gets a scale of 1
// instead of a division by zero.
void SdlWindow::windowToOutput(float wx, float wy, float* ox, float* oy) const {
  int ww = 0, wh = 0;
  SDL_GetWindowSize(window_, &ww, &wh);
  float sx = ww > 0 ? static_cast<float>(renderer_->outputWidth()) / static_cast<float>(ww) : 1;
  float sy = wh > 0 ? static_cast<float>(renderer_->outputHeight()) / static_cast<float>(wh) : 1;
  *ox = wx * sx;
  *oy = wy * sy;
}

// Down, Move, Move, Up is stored as Down, Move, Up with the second move's position. A move is
// never merged across a Down or Up, so each transition keeps its own place. The size check makes
// sure there is an unread entry before back() is used.
void SdlWindow::queue(PointerEvent::Kind kind, float x, float y) {
  latestX_ = x;
  latestY_ = y;
  // Moves between two transitions only matter by their last position.
  if (kind == PointerEvent::Move && queue_.size() > queueHead_ &&
      queue_.back().kind == PointerEvent::Move) {
    queue_.back().x = x;
    queue_.back().y = y;
    return;
  }
  queue_.push_back({kind, x, y});
}

// Ends a hold for which no release event has come, at the newest position seen. Going through the
// queue keeps the order: a Down still waiting there is reported before this Up.
void SdlWindow::releasePointer() {
  if (owner_ == Owner::None) return;
  queue(PointerEvent::Up, latestX_, latestY_);
  owner_ = Owner::None;
}

void SdlWindow::forgetFinger(std::int64_t touch, std::int64_t finger) {
  auto it = std::find(fingers_.begin(), fingers_.end(), std::make_pair(touch, finger));
  if (it != fingers_.end()) fingers_.erase(it);
}

void SdlWindow::handle(const SDL_Event& e, InputState& in) {
  switch (e.type) {
    case SDL_QUIT:
      in.quitRequested = true;
      break;
    case SDL_WINDOWEVENT:
      if (e.window.windowID != windowId_) break;
      if (e.window.event == SDL_WINDOWEVENT_CLOSE) in.quitRequested = true;
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST ||
          e.window.event == SDL_WINDOWEVENT_MINIMIZED) {
        letGoOfEverything();
        in.wentToBackground = true;
        in.cameBack = false;
      }
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED ||
          e.window.event == SDL_WINDOWEVENT_RESTORED) {
        in.cameBack = true;
        in.wentToBackground = false;
      }
      break;
    case SDL_APP_WILLENTERBACKGROUND:
      letGoOfEverything();
      in.wentToBackground = true;
      in.cameBack = false;
      break;
    case SDL_APP_DIDENTERFOREGROUND:
      in.cameBack = true;
      in.wentToBackground = false;
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    case SDL_MOUSEMOTION:
      handleMouse(e);
      break;
    case SDL_FINGERDOWN:
    case SDL_FINGERUP:
    case SDL_FINGERMOTION:
      handleFinger(e);
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      handleKey(e, in);
      break;
    default:
      break;
  }
}

// The release may never come to an unfocused or backgrounded window; a held pointer (or
// key) would stay stuck.
void SdlWindow::letGoOfEverything() {
  releasePointer();
  fingers_.clear();
  escapeHeld_ = false;
}

void SdlWindow::handleMouse(const SDL_Event& e) {
  if (e.type == SDL_MOUSEMOTION) {
    if (e.motion.which == SDL_TOUCH_MOUSEID || owner_ == Owner::Finger) return;
    float x, y;
    windowToOutput(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y), &x, &y);
    queue(PointerEvent::Move, x, y);
    return;
  }
  if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return;
  float x, y;
  windowToOutput(static_cast<float>(e.button.x), static_cast<float>(e.button.y), &x, &y);
  if (e.type == SDL_MOUSEBUTTONDOWN && owner_ == Owner::None) {
    owner_ = Owner::Mouse;
    queue(PointerEvent::Down, x, y);
  } else if (e.type == SDL_MOUSEBUTTONUP && owner_ == Owner::Mouse) {
    queue(PointerEvent::Up, x, y);
    owner_ = Owner::None;
  }
}

void SdlWindow::handleFinger(const SDL_Event& e) {
  const SDL_TouchFingerEvent& f = e.tfinger;
  if (f.touchId == SDL_MOUSE_TOUCHID) return;
  // Touch positions are fractions of the window, so of the output too.
  float x = f.x * static_cast<float>(renderer_->outputWidth());
  float y = f.y * static_cast<float>(renderer_->outputHeight());
  bool isPointer =
      owner_ == Owner::Finger && f.touchId == ownerTouch_ && f.fingerId == ownerFinger_;
  if (e.type == SDL_FINGERDOWN) {
    if (owner_ == Owner::None) {
      owner_ = Owner::Finger;
      ownerTouch_ = f.touchId;
      ownerFinger_ = f.fingerId;
      forgetFinger(f.touchId, f.fingerId);
      fingers_.emplace_back(f.touchId, f.fingerId);
      queue(PointerEvent::Down, x, y);
    } else if (multiTouch_) {
      forgetFinger(f.touchId, f.fingerId);
      fingers_.emplace_back(f.touchId, f.fingerId);
    }
  } else if (e.type == SDL_FINGERUP) {
    forgetFinger(f.touchId, f.fingerId);
    if (isPointer) {
      queue(PointerEvent::Up, x, y);
      owner_ = Owner::None;
    }
  } else if (isPointer) {
    queue(PointerEvent::Move, x, y);
  }
}

// Escape (or the phone's back key) is the game's back; F11 or Alt+Enter toggles fullscreen.
void SdlWindow::handleKey(const SDL_Event& e, InputState& in) {
  SDL_Scancode sc = e.key.keysym.scancode;
  const bool back = sc == SDL_SCANCODE_ESCAPE || sc == SDL_SCANCODE_AC_BACK;
  if (e.type == SDL_KEYUP) {
    if (back) escapeHeld_ = false;
    return;
  }
  bool first = e.key.repeat == 0;
  if (back) {
    if (first) in.escapePressed = true;
    escapeHeld_ = true;
  } else if (first && (sc == SDL_SCANCODE_F11 ||
                       ((sc == SDL_SCANCODE_RETURN || sc == SDL_SCANCODE_KP_ENTER) &&
                        (e.key.keysym.mod & KMOD_ALT)))) {
    toggleFullscreen();
  }
}

// Hands out the queued pointer events up to and including the next press or release: one
// transition a frame, and the frame that presses reports the position where it went down.
void SdlWindow::applyQueued(PointerState& p) {
  while (queueHead_ < queue_.size()) {
    const PointerEvent& ev = queue_[queueHead_++];
    pointerX_ = ev.x;
    pointerY_ = ev.y;
    if (ev.kind == PointerEvent::Down) {
      p.pressed = true;
      held_ = true;
      break;
    }
    if (ev.kind == PointerEvent::Up) {
      p.released = true;
      held_ = false;
      break;
    }
  }
  // The storage is recycled only once everything has been read; until then queueHead_ marks the
  // next unread event.
  if (queueHead_ == queue_.size()) {
    queue_.clear();
    queueHead_ = 0;
  }
  p.held = held_;
  p.x = pointerX_;
  p.y = pointerY_;
}

void SdlWindow::pollInput(InputState& in) {
  // The edges last one frame, so they are cleared before events are read. quitRequested is not
  // cleared here and stays set once raised. An Escape pressed and released within one poll gives
  // escapePressed true with escapeHeld false.
  in.pointer.pressed = false;
  in.pointer.released = false;
  in.escapePressed = false;
  SDL_Event e;
  while (SDL_PollEvent(&e)) handle(e, in);
  in.escapeHeld = escapeHeld_;
  applyQueued(in.pointer);
}

}  // namespace eng

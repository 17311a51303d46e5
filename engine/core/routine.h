// Timed routines as C++20 coroutines: a routine reads top to bottom and awaits waits in game
// time, waits in real time, the next frame, tweens and other routines. Each belongs to an
// object and ends with it; its locals live until it ends.
#pragma once

#include <coroutine>
#include <exception>
#include <functional>
#include <vector>

#include "engine/core/tween.h"

namespace eng {

class GameObject;

enum class WaitKind { None, NextFrame, GameSeconds, RealSeconds, Tween, Until };

struct WaitRequest {
  WaitKind kind = WaitKind::None;
  double seconds = 0;
  TweenId tween;
  std::function<bool()> until;
};

class Routine {
 public:
  struct promise_type;
  using Handle = std::coroutine_handle<promise_type>;

  struct promise_type {
    WaitRequest wait;
    promise_type* root = this;
    Handle leaf;    // on the root: the innermost routine now waiting
    Handle parent;  // the routine awaiting this one

    Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    struct FinalAwaiter {
      bool await_ready() noexcept { return false; }
      std::coroutine_handle<> await_suspend(Handle h) noexcept {
        promise_type& p = h.promise();
        if (p.parent) {
          p.root->leaf = p.parent;
          return p.parent;
        }
        return std::noop_coroutine();
      }
      void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { std::terminate(); }
  };

  Routine() = default;
  explicit Routine(Handle h) : h_(h) {}
  Routine(Routine&& o) noexcept : h_(o.h_) { o.h_ = {}; }
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      if (h_) h_.destroy();
      h_ = o.h_;
      o.h_ = {};
    }
    return *this;
  }
  ~Routine() {
    if (h_) h_.destroy();
  }
  Handle release() {
    Handle h = h_;
    h_ = {};
    return h;
  }

  // Awaiting a routine runs it inside the caller until it ends.
  bool await_ready() const noexcept { return !h_ || h_.done(); }
  std::coroutine_handle<> await_suspend(Handle caller) noexcept {
    promise_type& child = h_.promise();
    child.parent = caller;
    child.root = caller.promise().root;
    child.root->leaf = h_;
    return h_;
  }
  void await_resume() const noexcept {}

 private:
  Handle h_;
};

// What a routine awaits.
struct Wait {
  WaitRequest request;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) { h.promise().wait = std::move(request); }
  void await_resume() const noexcept {}
};

inline Wait waitSeconds(float gameSeconds) {
  return Wait{{WaitKind::GameSeconds, gameSeconds, {}, {}}};
}
inline Wait waitRealSeconds(float realSeconds) {
  return Wait{{WaitKind::RealSeconds, realSeconds, {}, {}}};
}
inline Wait nextFrame() { return Wait{{WaitKind::NextFrame, 0, {}, {}}}; }
inline Wait waitTween(TweenId id) { return Wait{{WaitKind::Tween, 0, id, {}}}; }
inline Wait waitUntil(std::function<bool()> f) {
  return Wait{{WaitKind::Until, 0, {}, std::move(f)}};
}

struct RoutineId {
  unsigned long long value = 0;
  explicit operator bool() const { return value != 0; }
};

// Resumes routines in the order they were started.
class Routines {
 public:
  explicit Routines(const Tweens& tweens) : tweens_(tweens) {}
  ~Routines();

  // Runs the routine at once up to its first wait.
  RoutineId start(GameObject* owner, Routine routine);
  // Ends every routine of the owner; safe from inside one of them (it ends at its next wait).
  void stopAll(const GameObject* owner);
  void stop(RoutineId id);
  bool isRunning(RoutineId id) const;
  // The frame and clocks that waits started from now on count from.
  void setClock(long long frame, double gameTime, double realTime) {
    frame_ = frame;
    gameTime_ = gameTime;
    realTime_ = realTime;
  }
  // Resumes routines whose wait is over.
  void update(long long frame, double gameTime, double realTime);
  size_t count() const;
  // Ends every routine at once (the world's end).
  void clear();

 private:
  struct Entry {
    unsigned long long id;
    GameObject* owner;
    Routine::Handle handle;
    long long suspendedFrame;
    double until;
    bool cancelled = false;
    bool running = false;
  };
  void run(size_t index);
  void schedule(Entry& e);
  void compact();
  std::vector<Entry> entries_;
  const Tweens& tweens_;
  unsigned long long nextId_ = 1;
  long long frame_ = 0;
  double gameTime_ = 0, realTime_ = 0;
  int depth_ = 0;
};

}  // namespace eng

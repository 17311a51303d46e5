// Monkey: a seeded random player for soak runs (--monkey SEED). It makes up presses, taps,
// drags, holds and circles aimed at what is on screen, Escape now and then, and switches the
// internet and the ad fill; after every frame it looks for faults: an error line, or an item
// the player let go of that was left stranded out of reach. The same seed plays the same game.
#pragma once

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "engine/core/input_state.h"
#include "engine/core/math.h"
#include "engine/core/object.h"

namespace eng {
class World;
}

namespace runner {

class Monkey {
 public:
  Monkey(unsigned seed, int fps) : rng_(seed), fps_(fps) {}
  // The input of the next frame; may switch the internet or the ad fill between frames.
  eng::InputState next(eng::World& world);
  // After a frame: false with *fault set when the frame left a fault behind.
  bool check(eng::World& world, std::string* fault);
  // Error lines written since the last check (the runner hooks the log to this).
  // A scene whose file is not there yet (a station still to come) is not a fault of the game.
  void noteError(std::string_view text);
  // Seconds an item may lie where it was let go, out of reach, before it counts as stranded.
  static constexpr float kStrandedSeconds = 3.0f;

 private:
  enum class Kind { Tap, Drag, Hold, Circle, Wait, Escape };
  struct Gesture {
    Kind kind = Kind::Wait;
    int frames = 0;
    eng::Vec3 a, b;
    float radius = 0;
  };
  // An item a station held when the pointer let go, and where it was then.
  struct LetGo {
    eng::Ref<eng::GameObject> item;
    eng::Vec3 position;
    long long frame = 0;
  };
  void startGesture(eng::World& world);
  void switchServices(eng::World& world);
  eng::Vec3 aim(eng::World& world);
  eng::Vec3 anyPoint(const eng::World& world);
  float uniform(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng_); }
  int frames(float lo, float hi) { return std::max(1, static_cast<int>(uniform(lo, hi) * fps_)); }
  void trackLetGo(eng::World& world);

  std::mt19937 rng_;
  int fps_;
  Gesture g_;
  int frame_ = 0;  // within the gesture
  bool held_ = false;
  eng::Vec3 point_;
  std::vector<eng::Ref<eng::GameObject>> heldItems_;  // held by a station in the last frame
  std::vector<LetGo> letGo_;
  std::vector<std::string> errors_;
  std::string scene_;
};

}  // namespace runner

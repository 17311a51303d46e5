// Station steps: what the kitchen stations do alike, given as data (the station's own objects,
// points, angles and waits) and played by the skeleton. A station's file then says what is
// its own and calls these for the rest. Automatic steps are routines that read top to bottom;
// start one with startRoutine(...) or await it from the station's own routine. Every struct is
// taken by value, so a routine never holds a reference to a temporary across a wait. To await
// a step given braced lists, make it first (`eng::Routine in = slideIn({...}, {...});` then
// `co_await in;`): the compiler can't keep a braced list alive inside a co_await expression.
//
// Steps (members of Station, protected):
//
//   Routine pour(Pour p); Pour::then(next, arrival, clearedHome);
//   Pour waterJug(WaterJug, hint, point); Pour grainBowl(GrainBowl, hint, point)
//       The hold ends (p.hint hidden); the item goes to p.point, tilts by p.angle, the tilt's
//       tints, particles, sound, fades and shrinks; after p.wait the sound and the contents
//       grow to 1; particles stop, the step's completion, p.startWhenFull enabled; tilt back,
//       p.upright tints, home to previousPosition (on "Default_Layer" if p.backToDefaultLayer),
//       hidden, *p.field cleared, p.clearWhenHome cleared; then slideIn of p.next with
//       p.arrival.
//   Routine slideIn(std::vector<Slide> slides, Arrival arrival, float afterSeconds = 0)
//       After `afterSeconds`, every slide moves over 1 s (default ease); when the last arrives
//       the arrival applies: flags set and cleared, hints shown, attention animations on,
//       `stop` cleared (not when a slid item was dropped since the routine began: its own step
//       owns the lock now), and the station's finish() when arrival.finishes. A slide whose
//       item is held, or was dropped, when it would begin keeps its time but moves nothing;
//       the held item's home becomes the slide's end, so a release puts it there.
//   Routine liftLid(LidLift l)
//       The lid stills, its sound plays, it moves along l.path; the end (l.end) applies once:
//       a lift that ends after another one set l.end.set[0] changes nothing. A press again
//       simply starts another lift from where the lid is.
//   Routine runMachine(Machine m)
//       The one-press machine switch: switchSound, switchButton used up, lamps lit, m.unlit
//       hidden, m.working animated, m.loop as the sound service's loop; after m.seconds the loop
//       stops, the lamps go out, the animations stop. The station's routine goes on after it.
//   Routine scoop(Scoop s) / Routine serve(Serve s)
//       The spoon takes from the pot (level lowered by s.take) and rests full above it; or
//       gives into the bowl (level raised by s.give), goes home and, after s.servings, the
//       spoon and the pot are put away, the bowl slides to the middle and the station ends.
//   Routine shakeTwice(shaker, high, low, contents, sound, particles, doneBeforeTipBack),
//       dipSpoon, tipSpoon, carrySpoon: the salt shaker and the spoon's moves (Station.h).
//   static MeterTick advance(const Meter& m, float& value, bool counted,
//                            float* threshold = nullptr, float* mirror = nullptr)
//       One frame of a meter (stirring, rolling, rubbing), fixed steps not scaled by frame time.
//   static bool movedSinceReference(int& a, Vec3& cpos, Vec3 at)
//       The reference-point test on the station's `a` and `cpos`; true when `a` is 0.
//   ClampBox{left, right, bottom, top}.clamp(p)
//   static void takeTurns(const std::vector<GameObject*>& pictures, int& n, int first,
//                         int second, std::initializer_list<int> keep = {})
//       The meter's picture swap at a threshold: pictures[n] hides, n switches between first
//       and second, the new one and `keep` show.
//   int firstHit(const std::vector<GameObject*>& items, bool useCollider = false) const
//   int firstOverlap(const std::vector<GameObject*>& items, const GameObject* with) const
//       The next of a list of like items, in list order: pressed, or overlapping `with`; -1.
//   void pickFromList(const std::vector<GameObject*>& items, int i, bool lock, GameObject* hint)
//       Picks items[i] with every item of the list stilled.
//   int lift(const Grip& g, const std::vector<GameObject*>& items)
//       Tongs, spatula, clipper: the first item overlapping the grip rides on the held tool.
//   bool handOver(const Grip& g, GameObject* carried, const GameObject* target,
//                 std::vector<GameObject*>& placed, ParticleEffect* done)
//       The carried item reaches the target: it hides, the first of `placed` shows, the tool is
//       home at once; true when the grip overlapped the target.
//   void shiver(const std::vector<GameObject*>& items, float dx = 0.05f, float seconds = 0.5f)
//   void stillShiver(const std::vector<GameObject*>& items)
//       Endless small moves of what boils or fries, and their pause.
#pragma once

#include <initializer_list>
#include <vector>

#include "engine/core/components.h"

namespace game {

// Colour channels of 255 on the engine's 0-to-1 scale: hidden, and drawn opaque.
inline constexpr eng::Color kClear{255, 255, 255, 0};
inline constexpr eng::Color kOpaque{255, 255, 255, 255};

struct Tint {
  eng::GameObject* object = nullptr;
  eng::Color color{};
};

// A scale tween on some axes; the others keep the value they have when it starts.
struct ScaleTo {
  enum Axes : unsigned { X = 1, Y = 2, Z = 4, XY = X | Y, All = X | Y | Z };
  eng::GameObject* object = nullptr;
  eng::Vec3 to{};
  unsigned axes = All;
};

struct Slide {
  eng::GameObject* item = nullptr;
  eng::Vec3 to{};
};

// What a slide's arrival (or a lift's end) applies.
struct Arrival {
  std::vector<bool*> set{};
  std::vector<bool*> clear{};
  std::vector<eng::GameObject*> show{};
  std::vector<eng::GameObject*> wake{};  // their attention animations come on
  bool opens = true;                     // input opens (`stop` cleared)
  bool finishes = false;                 // the station's completion follows
};

struct Pour {
  eng::GameObject* item = nullptr;
  eng::GameObject* hint = nullptr;  // hidden as the hold ends
  eng::Vec3 point{};
  float angle = 0;
  // When tilted: tints, then particles, sound, fades (sprite alpha to 0) and shrinks (scale 0).
  std::vector<Tint> tilted{};
  eng::ParticleEffect* particles = nullptr;
  const eng::AudioClip* tiltSound = nullptr;
  std::vector<eng::GameObject*> fades{};
  std::vector<eng::GameObject*> shrinks{};
  float emptySeconds = 2;
  // The contents: after `wait`, the sound, and each grows to scale 1; the last is waited for.
  float wait = 1;
  const eng::AudioClip* growSound = nullptr;
  std::vector<eng::GameObject*> grows{};
  std::vector<eng::AudioSource*> startWhenFull{};  // sources enabled as the contents are full
  // Back upright (then `upright` tints), home, hidden; the station's reference cleared.
  std::vector<Tint> upright{};
  eng::GameObject** field = nullptr;
  bool backToDefaultLayer = false;  // its sprites go back to "Default_Layer" once home
  std::vector<bool*> clearWhenHome{};
  std::vector<eng::GameObject*> hideWhenHome{};
  std::vector<Slide> next{};
  Arrival arrival{};

  // The same pour followed by `next` sliding in, with the arrival's flags (and flags cleared
  // as soon as the item is home).
  Pour then(std::vector<Slide> slides, Arrival a, std::vector<bool*> clearedHome = {}) const;
};

// Pouring items that recur from station to station. The water jug: its upright water picture
// gives way to the tilted one, which fades while the water runs; after the wait the pouring
// sound, and the water grows in the pot. The station's reference is cleared once it is home.
struct WaterJug {
  eng::GameObject** jug = nullptr;
  eng::GameObject* upright = nullptr;
  eng::GameObject* tilted = nullptr;
  eng::ParticleEffect* running = nullptr;
  const eng::AudioClip* sound = nullptr;
  eng::GameObject* water = nullptr;
};
Pour waterJug(const WaterJug& j, eng::GameObject* hint, eng::Vec3 point);

// A bowl of grains tipped by 60 degrees: they fade from the bowl as they fall and grow in the
// pot; a sound as it tips or once they start to grow.
struct GrainBowl {
  eng::GameObject** bowl = nullptr;
  eng::GameObject* grains = nullptr;
  eng::ParticleEffect* falling = nullptr;
  eng::GameObject* inPot = nullptr;
  const eng::AudioClip* tipSound = nullptr;
  const eng::AudioClip* growSound = nullptr;
};
Pour grainBowl(const GrainBowl& b, eng::GameObject* hint, eng::Vec3 point);

struct LidLift {
  eng::GameObject* lid = nullptr;
  const eng::AudioClip* sound = nullptr;
  std::vector<eng::Vec3> path{};  // one leg of `legSeconds` each
  float legSeconds = 1;
  Arrival end{};  // applied once; never opens input
};

struct Machine {
  const eng::AudioClip* loop = nullptr;
  float seconds = 0;
  std::vector<eng::GameObject*> working{};  // animated while it runs
  std::vector<eng::GameObject*> unlit{};    // shown, beside offlight, only while it is off
};

struct Scoop {
  eng::GameObject* spoon = nullptr;
  eng::GameObject* hint = nullptr;  // hidden as the hold ends
  eng::Vec3 above{}, in{};          // the spoon dips from `above` to `in` and comes up again
  float* level = nullptr;           // the pot's level, lowered by `take` before it shrinks
  float take = 0;
  eng::GameObject* pot = nullptr;  // the pot's contents, scaled to the level
  unsigned potAxes = ScaleTo::All;
  ScaleTo load{};  // what the spoon carries away
  float turn = -30;
};

struct Serve {
  eng::GameObject* spoon = nullptr;
  eng::GameObject* hint = nullptr;
  eng::Vec3 above{};  // over the bowl, where it turns to empty
  eng::ParticleEffect* particles = nullptr;
  const eng::AudioClip* sound = nullptr;  // as it has turned
  float* level = nullptr;                 // the bowl's level, raised by `give`
  float give = 0.5f;
  eng::GameObject* bowl = nullptr;  // the bowl's contents, scaled to the level
  unsigned bowlAxes = ScaleTo::All;
  ScaleTo unload{};                       // what the spoon carried, emptied
  eng::ParticleEffect* served = nullptr;  // with completeSound as the spoon leaves, if given
  // The end, after `servings` servings.
  int* counter = nullptr;
  int servings = 2;
  bool* useSpoon = nullptr;
  eng::GameObject** spoonField = nullptr;
  std::vector<eng::GameObject*> putAway{};  // hidden with the spoon
  Slide toMiddle{};                         // the full bowl; its arrival ends the station
};

// A meter that moves by a fixed step on each counted frame.
struct Meter {
  float step = 0.01f;       // negative counts down
  float full = 1;           // reached upwards (step > 0) or downwards (step < 0), in float
  float thresholdRise = 0;  // the next threshold lies this far beyond a passed one
};

struct MeterTick {
  bool counted = false;
  bool threshold = false;  // a threshold was passed this frame
  float passed = 0;        // its value before it rose
  bool full = false;
};

struct ClampBox {
  float left = 0, right = 0, bottom = 0, top = 0;
  eng::Vec3 clamp(eng::Vec3 p) const;
};

// The tongs, spatula or clipper that carry one item at a time.
struct Grip {
  eng::GameObject* grip = nullptr;  // the gripping end: its collider is tested
  eng::Vec3 hold{};                 // where the carried item rides, in the tool's space
  int order = -1;                   // the carried item's own draw order, when not negative
  eng::GameObject* emptyHint = nullptr;
  eng::GameObject* fullHint = nullptr;
};

}  // namespace game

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
//   Pour waterJug(WaterJug, hint, point); Pour grainBowl(GrainBowl, hint, point);
//   Pour oilBottle(OilBottle, hint, point); Pour vegetableBowl(VegetableBowl, hint, point);
//   Pour spiceJar(SpiceJar, hint, point)
//       The hold ends (p.hint hidden); the item goes to p.point, tilts by p.angle, the tilt's
//       tints, fades (and p.streams faded in over p.streamSeconds, awaited), particles, sound
//       and shrinks; after p.wait the sound and the contents grow to 1 over p.growSeconds; the
//       streams go, particles stop, p.clearWhenFull cleared, the step's completion,
//       p.startWhenFull enabled; tilt back (tilted on "Default_Layer" and carried back on
//       "Drag_Layer" if p.tiltOnDefaultLayer),
//       p.upright tints, home to previousPosition (on "Default_Layer" if p.backToDefaultLayer),
//       hidden, *p.field cleared, p.clearWhenHome cleared; then slideIn of p.next with
//       p.arrival.
//   Routine slideIn(std::vector<Slide> slides, Arrival arrival, float afterSeconds = 0)
//       After `afterSeconds`, every slide moves over 1 s (default ease); when the last arrives
//       the arrival applies: flags set and cleared, hints shown, attention animations on,
//       `stop` cleared (not when a slid item was dropped since the routine began: its own step
//       owns the lock now), and the station's finish() when arrival.finishes; with
//       arrival.stillIfTaken a slid item held or dropped meanwhile is not woken. A slide whose
//       item is held, or was dropped, when it would begin keeps its time but moves nothing;
//       the held item's home becomes the slide's end, so a release puts it there.
//   Routine liftLid(LidLift l); LidLift jarLid(lid, sound, liftedY, end)
//       The lid stills, its sound plays, it moves along l.path (after the first leg on
//       "Drag_Layer" if l.overOthers, back on "Default_Layer" at rest); the end (l.end) applies
//       once: a lift that ends after another one set l.end.set[0] changes nothing. A press again
//       simply starts another lift from where the lid is. jarLid: a spice jar's lid, up to
//       liftedY, aside and down beside the jar.
//   Routine runMachine(Machine m)
//       The one-press machine switch: switchSound, switchButton used up, lamps lit, m.unlit
//       hidden, m.working animated, m.loop as the sound service's loop; after m.seconds the loop
//       stops, the lamps go out, the animations stop. The station's routine goes on after it.
//   Routine scoop(Scoop s) / Routine serve(Serve s)
//       The spoon takes from the pot (level lowered by s.take; turned by s.turn as the load
//       grows) and rests full above it (s.straightIn: it went into the pot without stopping
//       above it first); or
//       gives into the bowl (level raised by s.give), goes home and, after s.servings, the
//       spoon and the pot are put away, the bowl slides to the middle and the station ends.
//       Scoop::straightIn: no stop above the pot on the way in. Serve::servedAtHome,
//       homeSeconds, turn: the serving's own pace; without Serve::counter the bowl's level
//       (Serve::full) ends it.
//   bool potSpoon(PotSpoon s)
//       The spoon of a pot stirred and then served from, each frame it is moved: empty and in
//       the pot, its hint goes and, once s.mixed, it scoops (s.scoop), else true: the station
//       stirs this frame; full and over s.bowl, it serves (s.serve).
//   Routine shakeTwice(shaker, high, low, contents, sound, particles, ShakePace pace = {}),
//       dipSpoon, tipSpoon(spoon, above, particles, turn = 30, layer = Default),
//       carrySpoon(spoon, to, seconds = 1): the salt shaker and the spoon's moves (Station.h).
//   Routine fill(Fill f)
//       The full spoon goes over f.over and turns to empty; then, carried on "Drag_Layer",
//       f.filled grows as the spoon empties (f.leaveAsFilled leave their lists as it
//       begins), the step's completion, and home to
//       previousPosition in f.homeSeconds, empty and awake. The station says what follows.
//   void closeSteamer(const Steamer& s) / void openSteamer(const Steamer& s)
//       Closing: the hint hidden and moved, the sound, the closed lid instead of the open one,
//       the lamps lit, steam; after s.seconds the raw pictures give way to the steamed ones,
//       the steam and the sound service's loop stop, the step's completion, and s.then slides
//       in, its arrival making the closed lid answer and showing the hint. Presses stay open
//       meanwhile. Opening: the sound, the open lid again, the tool wakes; both lids are used up.
//   static MeterTick advance(const Meter& m, float& value, bool counted,
//                            float* threshold = nullptr, float* mirror = nullptr)
//       One frame of a meter (stirring, rolling, rubbing), fixed steps not scaled by frame time.
//   static bool movedSinceReference(int& a, Vec3& cpos, Vec3 at)
//       The reference-point test on the station's `a` and `cpos`; true when `a` is 0.
//   void followMeter(int& a, Vec3& cpos, bool inBox, const ClampBox& box)
//       The follow of a held tool that works a meter: the reference-point test first, then the
//       pointer, kept within `box` while `inBox`.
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
//   bool dropInto(GameObject* item, std::vector<GameObject*>& items,
//                 std::vector<GameObject*>& inside, std::vector<GameObject*>& shown,
//                 GameObject* hint)
//       A like item dropped into a container: it hides and leaves `items`, the hold ends, the
//       container shows the first of its own hidden `inside` (which moves to `shown`), so it
//       fills in its own order whichever item went in; completeSound; the rest of `items`
//       wobble again; input opens. True when `inside` is now empty: the last one is in.
//   int lift(const Grip& g, const std::vector<GameObject*>& items)
//       Tongs, spatula, clipper: the first item overlapping the grip rides on the held tool
//       (with completeSound unless g.liftChimes is false).
//   bool handOver(const Grip& g, GameObject* carried, const GameObject* target,
//                 std::vector<GameObject*>& placed, ParticleEffect* done)
//       The carried item reaches the target: it hides, the first of `placed` shows, the tool is
//       home at once (unless g.homeAtOnce is false: the caller carries it home, under the
//       lock); true when the grip overlapped the target.
//   bool carryOne(Carry c)
//       The tool's trip with one item at a time: lifted from *c.items (*c.carried set,
//       *c.carrying true), or handed over at c.target, where it leaves *c.items; after the last
//       of *c.placed shows, c.putAway hide, input stays shut and c.toMiddle slides in, its
//       arrival ending the station. True when the tool lifted or handed over.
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
  const char* wakeState = nullptr;       // the state those animations play, when given
  bool opens = true;                     // input opens (`stop` cleared)
  bool finishes = false;                 // the station's completion follows
  // A slid item that was taken on its way (held now, or dropped into its own step) isn't woken.
  bool stillIfTaken = false;
};

struct Pour {
  eng::GameObject* item = nullptr;
  eng::GameObject* hint = nullptr;  // hidden as the hold ends
  eng::Vec3 point{};
  float angle = 0;
  // When tilted: tints, fades (sprite alpha to 0), then particles, sound and shrinks (scale 0).
  std::vector<Tint> tilted{};
  eng::ParticleEffect* particles = nullptr;
  const eng::AudioClip* tiltSound = nullptr;
  std::vector<eng::GameObject*> fades{};
  std::vector<eng::GameObject*> shrinks{};
  float emptySeconds = 2;
  // A stream running from the item (a bottle's oil) fades in over `streamSeconds` as the fades
  // start, and the particles wait for it; it goes as the contents are full.
  std::vector<eng::GameObject*> streams{};
  float streamSeconds = 1;
  // The contents: after `wait`, the sound, and each grows to scale 1 over `growSeconds`; the
  // last is waited for.
  float wait = 1;
  const eng::AudioClip* growSound = nullptr;
  std::vector<eng::GameObject*> grows{};
  float growSeconds = 1;
  std::vector<eng::AudioSource*> startWhenFull{};  // sources enabled as the contents are full
  std::vector<bool*> clearWhenFull{};              // flags cleared as the contents are full
  // Tilted among the things at rest: its sprites go to "Default_Layer" as it tilts and back to
  // "Drag_Layer" once it is upright, to be carried home over everything.
  bool tiltOnDefaultLayer = false;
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

// An oil bottle tipped by 100 degrees: the oil fades from the bottle and its stream shows,
// each over 1 s; once the stream is there the oil runs, its sound plays and the pan's oil
// grows over 3 s (after `wait` more seconds); the stream goes as the pan is full.
struct OilBottle {
  eng::GameObject** bottle = nullptr;
  eng::GameObject* inBottle = nullptr;
  eng::GameObject* stream = nullptr;
  eng::ParticleEffect* running = nullptr;
  const eng::AudioClip* sound = nullptr;
  eng::GameObject* panOil = nullptr;
  float wait = 0;
};
Pour oilBottle(const OilBottle& b, eng::GameObject* hint, eng::Vec3 point);

// A bowl of chopped vegetables tipped by 60 degrees: they shrink away in the bowl as they fall,
// with the sound as it tips, and grow in the pot (the last of `inPot` is waited for).
struct VegetableBowl {
  eng::GameObject** bowl = nullptr;
  std::vector<eng::GameObject*> inBowl{};
  std::vector<eng::GameObject*> inPot{};
  eng::ParticleEffect* falling = nullptr;
  const eng::AudioClip* sound = nullptr;
};
Pour vegetableBowl(const VegetableBowl& b, eng::GameObject* hint, eng::Vec3 point);

// A jar of ground spice turned by 100 degrees: its tilted picture stands in for the upright one
// while the spice runs, with the sound as it tips, and grows in the pot; upright again, it goes
// home and away with its lid.
struct SpiceJar {
  eng::GameObject** jar = nullptr;
  eng::GameObject* tilted = nullptr;
  eng::GameObject* lid = nullptr;
  eng::ParticleEffect* running = nullptr;
  const eng::AudioClip* sound = nullptr;
  eng::GameObject* inPot = nullptr;
};
Pour spiceJar(const SpiceJar& j, eng::GameObject* hint, eng::Vec3 point);

struct LidLift {
  eng::GameObject* lid = nullptr;
  const eng::AudioClip* sound = nullptr;
  std::vector<eng::Vec3> path{};  // one leg of `legSeconds` each
  float legSeconds = 1;
  // Up and then over the others: after its first leg it rides on "Drag_Layer", and it is back
  // on "Default_Layer" once it rests.
  bool overOthers = false;
  Arrival end{};  // applied once; never opens input
};

// A spice jar's lid: up from the jar to `liftedY`, aside and down to rest beside it, with the
// sound.
LidLift jarLid(eng::GameObject* lid, const eng::AudioClip* sound, float liftedY, Arrival end);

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
  bool straightIn = false;          // straight down to `in`, and up to `above` where it rests
  float* level = nullptr;           // the pot's level, lowered by `take` before it shrinks
  float take = 0;
  eng::GameObject* pot = nullptr;  // the pot's contents, scaled to the level
  unsigned potAxes = ScaleTo::All;
  ScaleTo load{};  // what the spoon carries away
  float turn = -30;
};

// An item leaving one of the station's lists.
struct Leave {
  std::vector<eng::GameObject*>* list = nullptr;
  eng::GameObject* item = nullptr;  // none: the list keeps what it has
};

// The full spoon fills one thing of its own (a cavity) and goes home empty.
struct Fill {
  eng::GameObject* spoon = nullptr;
  eng::GameObject* hint = nullptr;  // hidden as the hold ends
  eng::Vec3 over{};                 // where it turns to empty
  eng::ParticleEffect* particles = nullptr;
  float turn = 30;
  bool tipOnDefaultLayer = true;          // it turns among the things at rest
  const eng::AudioClip* sound = nullptr;  // as it has turned
  ScaleTo filled{};                       // what fills
  ScaleTo unload{};                       // what the spoon carried, emptied
  // Taken off the station's lists as the filling begins (the places still to fill).
  std::vector<Leave> leaveAsFilled{};
  float homeSeconds = 0.5f;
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
  float turn = 30;                        // the tilt that empties it
  ScaleTo unload{};                       // what the spoon carried, emptied
  eng::ParticleEffect* served = nullptr;  // with completeSound as the spoon leaves, if given
  bool servedAtHome = false;              // ... or once it is home
  float homeSeconds = 1;
  // The end, after `servings` servings; without a counter, once the level reaches `full`.
  int* counter = nullptr;
  int servings = 2;
  float full = 1;
  bool* useSpoon = nullptr;
  eng::GameObject** spoonField = nullptr;
  std::vector<eng::GameObject*> putAway{};  // hidden with the spoon
  Slide toMiddle{};                         // the full bowl; its arrival ends the station
};

// The spoon of a pot that is stirred and then served from.
struct PotSpoon {
  eng::GameObject* collider = nullptr;  // the spoon's end, tested against the pot and the bowl
  eng::GameObject* hint = nullptr;      // hidden once the empty spoon is in the pot
  eng::GameObject* pot = nullptr;
  eng::GameObject* bowl = nullptr;
  bool mixed = false;  // stirred enough: the empty spoon scoops instead of stirring
  Scoop scoop{};
  Serve serve{};
};

// The salt shaker's pace: its moves between `high` and `low`, and whether the step's
// completion comes as the shaking ends or once the shaker has tipped back upright.
struct ShakePace {
  float firstDown = 0.5f;  // to `low`, before the first shake
  float up = 0.5f;         // each shake, back up to `high`
  float down = 0.5f;       // to `low` again, before the second shake
  bool doneBeforeTipBack = false;
  bool grainsBeforeSound = false;  // each shake lets its grains fall, then sounds
};

// A steamer closed by pressing its open lid and opened by pressing the closed one, with the
// tool that takes out what steamed.
struct Steamer {
  eng::GameObject** lid = nullptr;        // lying open by the steamer
  eng::GameObject** closedLid = nullptr;  // on the steamer
  eng::GameObject* hint = nullptr;        // at the lid presses; it moves once, to `hintAt`
  eng::Vec3 hintAt{};
  const eng::AudioClip* sound = nullptr;
  eng::ParticleEffect* steam = nullptr;
  bool lamps = false;  // the stove's lamps are lit while it steams
  float seconds = 5;
  std::vector<eng::GameObject*> raw{};      // each gives way to the steamed one at its index
  std::vector<eng::GameObject*> steamed{};  //
  std::vector<Slide> then{};                // slid in once steamed
  bool* closeLid = nullptr;                 // the open lid answers
  bool* cooked = nullptr;                   // the closed lid answers
  bool* useTool = nullptr;
  eng::GameObject* tool = nullptr;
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
  bool liftChimes = true;  // the lift plays completeSound
  // The hand-over sends the tool home at once and opens input; else the station's own routine
  // carries it home, and the lock stays.
  bool homeAtOnce = true;
};

// One item at a time, carried by a tool from a list to the plate.
struct Carry {
  Grip grip{};
  std::vector<eng::GameObject*>* items = nullptr;  // what is still to carry
  eng::GameObject** carried = nullptr;             // the item on the tool
  bool* carrying = nullptr;
  const eng::GameObject* target = nullptr;
  std::vector<eng::GameObject*>* placed = nullptr;  // shown at the target, one a hand-over
  eng::ParticleEffect* done = nullptr;
  std::vector<eng::GameObject*> putAway{};  // hidden after the last hand-over
  Slide toMiddle{};                         // then slides in; its arrival ends the station
};

}  // namespace game

// The automatic steps several stations play alike, with their own points and objects given.
#include "engine/core/world.h"
#include "game/stations/Station.h"

namespace game {

using eng::GameObject;
using eng::waitSeconds;
using eng::waitTween;

namespace {
// Turns the step structs into timed runs of tweens, sounds and flag changes, written as coroutines
// that resume when each wait ends. Builders such as waterJug() fill a Pour; pour() plays it and
// hands over to slideIn(), and arrive() then applies the flags and may reopen input. For a stirred
// pot, potSpoon() chooses between scoop() and serve() by `occupied`, which is true while the spoon
// is full. The steps share previousPosition, the home a carried item returns to, and `stop`, the
// input lock.
eng::Vec3 all(float v) { return {v, v, v}; }
}  // namespace

// Works on a copy, so one base pour can be given different endings. The three lists and flags
// passed in replace those already there rather than adding to them.
Pour Pour::then(std::vector<Slide> slides, Arrival a, std::vector<bool*> clearedHome) const {
  Pour p = *this;
  p.next = std::move(slides);
  p.arrival = std::move(a);
  p.clearWhenHome = std::move(clearedHome);
  return p;
}

// The jug is read through its pointer now, so it must still be set; the pointer itself goes along
// as `field` to be cleared later. With the default times the 2 s fade ends as the water is full: 1
// s of wait and 1 s of growth.
Pour waterJug(const WaterJug& j, GameObject* hint, eng::Vec3 point) {
  return {.item = *j.jug,
          .hint = hint,
          .point = point,
          .angle = -100,
          .tilted = {{j.upright, kClear}, {j.tilted, kOpaque}},
          .particles = j.running,
          .fades = {j.tilted},
          .growSound = j.sound,
          .grows = {j.water},
          .field = j.jug};
}

Pour grainBowl(const GrainBowl& b, GameObject* hint, eng::Vec3 point) {
  return {.item = *b.bowl,
          .hint = hint,
          .point = point,
          .angle = -60,
          .particles = b.falling,
          .tiltSound = b.tipSound,
          .fades = {b.grains},
          .growSound = b.growSound,
          .grows = {b.inPot},
          .field = b.bowl};
}

// The oil's fade and the stream's appearance both take 1 s, and the particles start after that.
// With a wait of 0 the pan is full 4 s after the bottle has tilted: 1 + 0 + 3.
Pour oilBottle(const OilBottle& b, GameObject* hint, eng::Vec3 point) {
  return {.item = *b.bottle,
          .hint = hint,
          .point = point,
          .angle = 100,
          .particles = b.running,
          .fades = {b.inBottle},
          .emptySeconds = 1,
          .streams = {b.stream},
          .wait = b.wait,
          .growSound = b.sound,
          .grows = {b.panOil},
          .growSeconds = 3,
          .field = b.bottle};
}

Pour vegetableBowl(const VegetableBowl& b, GameObject* hint, eng::Vec3 point) {
  return {.item = *b.bowl,
          .hint = hint,
          .point = point,
          .angle = -60,
          .particles = b.falling,
          .tiltSound = b.sound,
          .shrinks = b.inBowl,
          .grows = b.inPot,
          .field = b.bowl};
}

// The pictures are swapped by colour because the jar itself is the item pour() goes on moving. The
// `upright` tints undo the swap before it travels home.
Pour spiceJar(const SpiceJar& j, GameObject* hint, eng::Vec3 point) {
  GameObject* jar = *j.jar;
  return {.item = jar,
          .hint = hint,
          .point = point,
          .angle = -100,
          .tilted = {{jar, kClear}, {j.tilted, kOpaque}},
          .particles = j.running,
          .tiltSound = j.sound,
          .grows = {j.inPot},
          .upright = {{jar, kOpaque}, {j.tilted, kClear}},
          .field = j.jar,
          .hideWhenHome = {j.lid}};
}

// previousPosition is read only on the way home, so it must still hold this item's home by then.
eng::Routine Station::pour(Pour p) {
  GameObject* item = p.item;
  dropped(p.hint);
  co_await waitTween(tweens().move(item, p.point, 0.5f));
  if (p.tiltOnDefaultLayer) setLayer(item, eng::DrawLayer::Default);
  co_await waitTween(tweens().rotateBy(item, p.angle, 0.5f));
  // Tints come before fades: the water jug's tilted picture is in both lists, and must turn opaque
  // before it starts to fade.
  for (const Tint& t : p.tilted) tint(t.object, t.color);
  for (GameObject* o : p.fades)
    if (auto* s = spriteOf(o)) tweens().fade(s, 0, p.emptySeconds);
  // The streams start together and last equally long, so waiting for the last one waits for them
  // all. Without streams the id stays empty and the wait is skipped.
  eng::TweenId flowing;
  for (GameObject* o : p.streams)
    if (auto* s = spriteOf(o)) flowing = tweens().fade(s, 1, p.streamSeconds);
  if (flowing) co_await waitTween(flowing);
  play(p.particles);
  playEffect(p.tiltSound);
  for (GameObject* o : p.shrinks)
    if (o) tweens().scale(o, 0, p.emptySeconds);
  if (p.wait > 0) co_await waitSeconds(p.wait);
  playEffect(p.growSound);
  eng::TweenId full;
  for (GameObject* o : p.grows)
    if (o) full = tweens().scale(o, 1, p.growSeconds);
  co_await waitTween(full);
  for (GameObject* o : p.streams) show(o, false);
  halt(p.particles);
  for (bool* f : p.clearWhenFull) *f = false;
  // Completion comes while the item is still tilted; tilting back and going home take another 1.3
  // s.
  completeStep();
  for (eng::AudioSource* a : p.startWhenFull)
    if (a) a->setEnabled(true);
  co_await waitTween(tweens().rotateBy(item, -p.angle, 0.5f));
  for (const Tint& t : p.upright) tint(t.object, t.color);
  if (p.tiltOnDefaultLayer) setLayer(item, eng::DrawLayer::Drag);
  co_await waitTween(tweens().move(item, previousPosition, 0.8f));
  if (p.backToDefaultLayer) setLayer(item, eng::DrawLayer::Default);
  show(item, false);
  if (p.field) *p.field = nullptr;
  for (bool* f : p.clearWhenHome) *f = false;
  for (GameObject* o : p.hideWhenHome) show(o, false);
  // With no slides the arrival applies at once, and a default Arrival still opens input.
  co_await slideIn(std::move(p.next), std::move(p.arrival));
}

eng::Routine Station::slideIn(std::vector<Slide> slides, Arrival arrival, float afterSeconds) {
  // Noted before the delay, so a drop during the wait counts as well as one during the slide.
  const unsigned long long drops = drops_;
  if (afterSeconds > 0) co_await waitSeconds(afterSeconds);
  eng::TweenId last;
  for (const Slide& s : slides) {
    if (!s.item) continue;
    // Taken before its slide began, the item follows only the finger (or its own step, whose
    // moves go on): the slide keeps its time but moves nothing. Let go, the item goes where
    // the slide was taking it.
    const bool held = s.item == selectedItem;
    if (held || (drops_ != drops && s.item == lastDropped_))
      last = tweens().value(s.item, 0, 1, 1.0f, [](float) {});
    else
      last = tweens().move(s.item, s.to, 1.0f);
    if (held) previousPosition = s.to;
  }
  // Every slide, including one that moves nothing, lasts 1 s, so the last one ends with the rest.
  // If no slide has an item, there is nothing to wait for.
  if (last) co_await waitTween(last);
  // An item taken and dropped while it slid has started its own step, which holds the lock.
  bool droppedOnTheWay = false;
  for (const Slide& s : slides) {
    const bool gone = drops_ != drops && s.item == lastDropped_;
    if (gone) droppedOnTheWay = true;
    // The arrival is this routine's own copy, so removing items from its wake list doesn't touch
    // the caller's.
    if (arrival.stillIfTaken && (gone || s.item == selectedItem)) std::erase(arrival.wake, s.item);
  }
  arrive(arrival, arrival.opens && !droppedOnTheWay);
}

// Input follows the `opens` argument, not a.opens, so a caller can keep the lock. Flags are set
// before others are cleared, so one in both lists ends false; finish() comes last and sees the
// final state.
void Station::arrive(const Arrival& a, bool opens) {
  for (bool* f : a.set) *f = true;
  for (bool* f : a.clear) *f = false;
  for (GameObject* o : a.show) show(o);
  for (GameObject* o : a.wake) {
    if (auto* anim = a.wakeState && o ? o->get<eng::AttentionAnimation>() : nullptr)
      anim->play(a.wakeState);
    setAnimation(o, true);
  }
  if (opens) stop = false;
  if (a.finishes) finish();
}

eng::Routine Station::liftLid(LidLift l) {
  setAnimation(l.lid, false);
  playEffect(l.sound);
  for (size_t leg = 0; leg < l.path.size(); ++leg) {
    // Leg 1 is the second leg, so a path with a single leg never rides on the drag layer.
    if (l.overOthers && leg == 1) setLayer(l.lid, eng::DrawLayer::Drag);
    co_await waitTween(tweens().move(l.lid, l.path[leg], l.legSeconds));
  }
  if (l.overOthers) setLayer(l.lid, eng::DrawLayer::Default);
  // A second press lifted it again: the lift's end has already been applied.
  if (!l.end.set.empty() && *l.end.set.front()) co_return;
  arrive(l.end, false);
}

// The points are fixed, so the first leg is straight up only for a lid starting at x = -3. At the
// default leg time the lift takes 3 s.
LidLift jarLid(GameObject* lid, const eng::AudioClip* sound, float liftedY, Arrival end) {
  return {.lid = lid,
          .sound = sound,
          .path = {{-3, liftedY, 0}, {-2.5f, liftedY, 0}, {-2.5f, -1.5f, 0}},
          .end = std::move(end)};
}

// Neither clears `stop` nor completes the step; the routine that awaits it does what follows.
eng::Routine Station::runMachine(Machine m) {
  playEffect(switchSound);
  switchButton = nullptr;  // one press
  show(onlight);
  show(offlight, false);
  for (GameObject* o : m.unlit) show(o, false);
  for (GameObject* o : m.working) setAnimation(o, true);
  playLoop(m.loop);
  co_await waitSeconds(m.seconds);
  stopLoop();
  show(onlight, false);
  show(offlight);
  for (GameObject* o : m.unlit) show(o);
  for (GameObject* o : m.working) setAnimation(o, false);
}

eng::Routine Station::scoop(Scoop s) {
  GameObject* sp = s.spoon;
  dropped(s.hint);
  // Going straight in, the spoon changes layer only once it has arrived; dipSpoon() changes it
  // above the pot.
  if (s.straightIn) {
    co_await waitTween(tweens().move(sp, s.in, 1.0f));
    setLayer(sp, eng::DrawLayer::Default);
  } else {
    co_await dipSpoon(sp, s.above, s.in);
  }
  *s.level -= s.take;
  // The scale is the level itself, not a factor: a level of 1 less a take of 0.5 shrinks the
  // chosen axes to 0.5. The load's growth isn't awaited, but the turn after it also lasts 1 s.
  scaleTo({s.pot, all(*s.level), s.potAxes}, 1.0f);
  scaleTo(s.load, 1.0f);
  co_await waitTween(tweens().rotateBy(sp, s.turn, 1.0f));
  // The turn isn't undone here: the spoon rests tilted by -30, and the default +30 in serve()
  // levels it again.
  co_await carrySpoon(sp, s.above);
  occupied = true;
  stop = false;
}

eng::Routine Station::serve(Serve s) {
  GameObject* sp = s.spoon;
  dropped(s.hint);
  co_await tipSpoon(sp, s.above, s.particles, s.turn);
  playEffect(s.sound);
  *s.level += s.give;
  scaleTo({s.bowl, all(*s.level), s.bowlAxes}, 1.0f);
  co_await waitTween(scaleTo(s.unload, 1.0f));
  auto served = [this, &s] {
    if (!s.served) return;
    play(s.served);
    playEffect(completeSound);
  };
  if (!s.servedAtHome) served();
  co_await carrySpoon(sp, previousPosition, s.homeSeconds);
  occupied = false;
  if (s.servedAtHome) served();
  stop = false;
  // With servings at 2, the first serving makes the counter 1 and returns, and the second makes it
  // 2 and goes on to the end. Without a counter, a give of 0.5 from level 0 ends after two
  // servings, at 1.
  if (s.counter ? ++*s.counter < s.servings : *s.level < s.full) co_return;
  // The last serving: the spoon and the pot go, the bowl takes the middle of the table.
  if (s.counter) *s.counter = 0;
  *s.useSpoon = false;
  show(sp, false);
  *s.spoonField = nullptr;
  for (GameObject* o : s.putAway) show(o, false);
  eng::Routine toMiddle = slideIn({s.toMiddle}, {.opens = false, .finishes = true});
  co_await toMiddle;
}

// Meant to be called on each frame the spoon is moved. Only stirring returns true; starting a
// scoop or a serving returns false, as does touching nothing.
bool Station::potSpoon(PotSpoon s) {
  if (!occupied) {
    if (!overlaps(s.collider, s.pot, true)) return false;
    show(s.hint, false);
    if (!s.mixed) return true;
    startRoutine(scoop(std::move(s.scoop)));
  } else if (overlaps(s.collider, s.bowl, true)) {
    startRoutine(serve(std::move(s.serve)));
  }
  return false;
}

// The spoon is never turned back here, so f.turn has to cancel the tilt it arrived with, as 30
// does after a scoop of -30. `stop` isn't cleared either.
eng::Routine Station::fill(Fill f) {
  GameObject* sp = f.spoon;
  dropped(f.hint);
  co_await waitTween(tweens().move(sp, f.over, 1.0f));
  if (f.tipOnDefaultLayer) setLayer(sp, eng::DrawLayer::Default);
  play(f.particles);
  co_await waitTween(tweens().rotateBy(sp, f.turn, 1.0f));
  setLayer(sp, eng::DrawLayer::Drag);
  playEffect(f.sound);
  scaleTo(f.filled, 1.0f);
  eng::TweenId emptied = scaleTo(f.unload, 1.0f);
  // Removed as the filling begins, so a search of those lists no longer finds a place that is
  // already being filled.
  for (const Leave& l : f.leaveAsFilled)
    if (l.item) std::erase(*l.list, l.item);
  co_await waitTween(emptied);
  completeStep();
  co_await waitTween(tweens().move(sp, previousPosition, f.homeSeconds));
  setLayer(sp, eng::DrawLayer::Default);
  setAnimation(sp, true);
  occupied = false;
}

void Station::closeSteamer(const Steamer& s) {
  show(s.hint, false);
  // Moved while hidden, so it reappears at its new place when steamFor() shows it.
  if (s.hint) s.hint->setPosition(s.hintAt);
  playEffect(s.sound);
  show(*s.lid, false);
  show(*s.closedLid);
  if (s.lamps) {
    show(onlight);
    show(offlight, false);
  }
  *s.closeLid = false;
  play(s.steam);
  // steamFor() takes its Steamer by value, so the routine keeps its own copy after the caller's is
  // gone.
  startRoutine(steamFor(s));
}

eng::Routine Station::steamFor(Steamer s) {
  co_await waitSeconds(s.seconds);
  for (GameObject* o : s.raw) show(o, false);
  // Bounded by both lists: with three raw pictures and two steamed ones, all three hide and two
  // show.
  for (size_t i = 0; i < s.steamed.size() && i < s.raw.size(); ++i) show(s.steamed[i]);
  if (s.lamps) {
    show(onlight, false);
    show(offlight);
  }
  halt(s.steam);
  stopLoop();
  completeStep();
  // `opens` keeps its default of true, so this arrival also clears `stop`, unless an item dropped
  // on the way prevents it.
  eng::Routine in = slideIn(std::move(s.then), {.set = {s.cooked}, .show = {s.hint}});
  co_await in;
}

// Both lid pointers must still be set on entry, and they are cleared last because the calls before
// that read through them.
void Station::openSteamer(const Steamer& s) {
  playEffect(s.sound);
  show(s.hint, false);
  show(*s.closedLid, false);
  show(*s.lid);
  *s.cooked = false;
  *s.useTool = true;
  setAnimation(s.tool, true);
  *s.closedLid = nullptr;
  *s.lid = nullptr;
}

// Doesn't end the hold or change layers, so the caller does that first. At the default pace the
// whole step takes 6 s.
eng::Routine Station::shakeTwice(eng::GameObject* shaker, eng::Vec3 high, eng::Vec3 low,
                                 eng::GameObject* contents, const eng::AudioClip* sound,
                                 eng::ParticleEffect* particles, ShakePace pace) {
  co_await waitTween(tweens().move(shaker, high, 1.0f));
  co_await waitTween(tweens().rotateBy(shaker, -140, 1.0f));
  co_await waitTween(tweens().move(shaker, low, pace.firstDown));
  // The two passes grow the contents to half and then to full size. Only the first returns to
  // `low`, so the shaker ends at `high`, where it tips back. Each growth lasts 1 s, so the first
  // is done when the second begins only if up + down is at least 1 s.
  for (float grown : {0.5f, 1.0f}) {
    if (pace.grainsBeforeSound) play(particles);
    playEffect(sound);
    if (!pace.grainsBeforeSound) play(particles);
    tweens().scale(contents, grown, 1.0f);
    co_await waitTween(tweens().move(shaker, high, pace.up));
    if (grown < 1) co_await waitTween(tweens().move(shaker, low, pace.down));
  }
  halt(particles);
  if (pace.doneBeforeTipBack) completeStep();
  co_await waitTween(tweens().rotateBy(shaker, 140, 1.0f));
  if (!pace.doneBeforeTipBack) completeStep();
  co_await waitTween(tweens().move(shaker, previousPosition, 1.0f));
  show(shaker, false);
}

eng::Routine Station::dipSpoon(eng::GameObject* spoon, eng::Vec3 above, eng::Vec3 in) {
  co_await waitTween(tweens().move(spoon, above, 1.0f));
  setLayer(spoon, eng::DrawLayer::Default);
  co_await waitTween(tweens().move(spoon, in, 1.0f));
}

// Leaves the spoon turned and on `layer`; carrySpoon() changes the layer but not the angle.
eng::Routine Station::tipSpoon(eng::GameObject* spoon, eng::Vec3 above,
                               eng::ParticleEffect* particles, float turn, eng::DrawLayer layer) {
  co_await waitTween(tweens().move(spoon, above, 1.0f));
  setLayer(spoon, layer);
  play(particles);
  co_await waitTween(tweens().rotateBy(spoon, turn, 1.0f));
}

// The animation comes on wherever the spoon stops, so after a scoop the full spoon is awake above
// the pot as well.
eng::Routine Station::carrySpoon(eng::GameObject* spoon, eng::Vec3 to, float seconds) {
  setLayer(spoon, eng::DrawLayer::Drag);
  co_await waitTween(tweens().move(spoon, to, seconds));
  setLayer(spoon, eng::DrawLayer::Default);
  setAnimation(spoon, true);
}

}  // namespace game

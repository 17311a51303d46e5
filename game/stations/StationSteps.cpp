// The automatic steps several stations play alike, with their own points and objects given.
#include "engine/core/world.h"
#include "game/stations/Station.h"

namespace game {

using eng::GameObject;
using eng::waitSeconds;
using eng::waitTween;

namespace {
eng::Vec3 all(float v) { return {v, v, v}; }
}  // namespace

Pour Pour::then(std::vector<Slide> slides, Arrival a, std::vector<bool*> clearedHome) const {
  Pour p = *this;
  p.next = std::move(slides);
  p.arrival = std::move(a);
  p.clearWhenHome = std::move(clearedHome);
  return p;
}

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

eng::Routine Station::pour(Pour p) {
  GameObject* item = p.item;
  dropped(p.hint);
  co_await waitTween(tweens().move(item, p.point, 0.5f));
  co_await waitTween(tweens().rotateBy(item, p.angle, 0.5f));
  for (const Tint& t : p.tilted) tint(t.object, t.color);
  play(p.particles);
  playEffect(p.tiltSound);
  for (GameObject* o : p.fades)
    if (auto* s = spriteOf(o)) tweens().fade(s, 0, p.emptySeconds);
  for (GameObject* o : p.shrinks)
    if (o) tweens().scale(o, 0, p.emptySeconds);
  co_await waitSeconds(p.wait);
  playEffect(p.growSound);
  eng::TweenId full;
  for (GameObject* o : p.grows)
    if (o) full = tweens().scale(o, 1, 1.0f);
  co_await waitTween(full);
  halt(p.particles);
  completeStep();
  for (eng::AudioSource* a : p.startWhenFull)
    if (a) a->setEnabled(true);
  co_await waitTween(tweens().rotateBy(item, -p.angle, 0.5f));
  for (const Tint& t : p.upright) tint(t.object, t.color);
  co_await waitTween(tweens().move(item, previousPosition, 0.8f));
  if (p.backToDefaultLayer) setLayer(item, eng::DrawLayer::Default);
  show(item, false);
  if (p.field) *p.field = nullptr;
  for (bool* f : p.clearWhenHome) *f = false;
  for (GameObject* o : p.hideWhenHome) show(o, false);
  co_await slideIn(std::move(p.next), std::move(p.arrival));
}

eng::Routine Station::slideIn(std::vector<Slide> slides, Arrival arrival, float afterSeconds) {
  const unsigned long long drops = drops_;
  if (afterSeconds > 0) co_await waitSeconds(afterSeconds);
  eng::TweenId last;
  for (const Slide& s : slides) {
    if (!s.item) continue;
    last = tweens().move(s.item, s.to, 1.0f);
    // Taken before its slide began, the item follows only the finger (or its own step); let
    // go, it goes where the slide was taking it.
    const bool held = s.item == selectedItem;
    if (held || (drops_ != drops && s.item == lastDropped_)) tweens().releasePosition(s.item);
    if (held) previousPosition = s.to;
  }
  if (last) co_await waitTween(last);
  // An item taken and dropped while it slid has started its own step, which holds the lock.
  bool droppedOnTheWay = false;
  for (const Slide& s : slides)
    if (drops_ != drops && s.item == lastDropped_) droppedOnTheWay = true;
  arrive(arrival, arrival.opens && !droppedOnTheWay);
}

void Station::arrive(const Arrival& a, bool opens) {
  for (bool* f : a.set) *f = true;
  for (bool* f : a.clear) *f = false;
  for (GameObject* o : a.show) show(o);
  for (GameObject* o : a.wake) setAnimation(o, true);
  if (opens) stop = false;
  if (a.finishes) finish();
}

eng::Routine Station::liftLid(LidLift l) {
  setAnimation(l.lid, false);
  playEffect(l.sound);
  for (eng::Vec3 at : l.path) co_await waitTween(tweens().move(l.lid, at, l.legSeconds));
  // A second press lifted it again: the lift's end has already been applied.
  if (!l.end.set.empty() && *l.end.set.front()) co_return;
  arrive(l.end, false);
}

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
  co_await dipSpoon(sp, s.above, s.in);
  *s.level -= s.take;
  scaleTo({s.pot, all(*s.level), s.potAxes}, 1.0f);
  scaleTo(s.load, 1.0f);
  co_await waitTween(tweens().rotateBy(sp, s.turn, 1.0f));
  co_await carrySpoon(sp, s.above);
  occupied = true;
  stop = false;
}

eng::Routine Station::serve(Serve s) {
  GameObject* sp = s.spoon;
  dropped(s.hint);
  co_await tipSpoon(sp, s.above, s.particles);
  playEffect(s.sound);
  *s.level += s.give;
  scaleTo({s.bowl, all(*s.level), s.bowlAxes}, 1.0f);
  co_await waitTween(scaleTo(s.unload, 1.0f));
  if (s.served) {
    play(s.served);
    playEffect(completeSound);
  }
  co_await carrySpoon(sp, previousPosition);
  occupied = false;
  ++*s.counter;
  stop = false;
  if (*s.counter < s.servings) co_return;
  // The last serving: the spoon and the pot go, the bowl takes the middle of the table.
  *s.counter = 0;
  *s.useSpoon = false;
  show(sp, false);
  *s.spoonField = nullptr;
  for (GameObject* o : s.putAway) show(o, false);
  eng::Routine toMiddle = slideIn({s.toMiddle}, {.opens = false, .finishes = true});
  co_await toMiddle;
}

eng::Routine Station::shakeTwice(eng::GameObject* shaker, eng::Vec3 high, eng::Vec3 low,
                                 eng::GameObject* contents, const eng::AudioClip* sound,
                                 eng::ParticleEffect* particles, bool doneBeforeTipBack) {
  co_await waitTween(tweens().move(shaker, high, 1.0f));
  co_await waitTween(tweens().rotateBy(shaker, -140, 1.0f));
  co_await waitTween(tweens().move(shaker, low, 0.5f));
  for (float grown : {0.5f, 1.0f}) {
    playEffect(sound);
    play(particles);
    tweens().scale(contents, grown, 1.0f);
    co_await waitTween(tweens().move(shaker, high, 0.5f));
    if (grown < 1) co_await waitTween(tweens().move(shaker, low, 0.5f));
  }
  halt(particles);
  if (doneBeforeTipBack) completeStep();
  co_await waitTween(tweens().rotateBy(shaker, 140, 1.0f));
  if (!doneBeforeTipBack) completeStep();
  co_await waitTween(tweens().move(shaker, previousPosition, 1.0f));
  show(shaker, false);
}

eng::Routine Station::dipSpoon(eng::GameObject* spoon, eng::Vec3 above, eng::Vec3 in) {
  co_await waitTween(tweens().move(spoon, above, 1.0f));
  setLayer(spoon, eng::DrawLayer::Default);
  co_await waitTween(tweens().move(spoon, in, 1.0f));
}

eng::Routine Station::tipSpoon(eng::GameObject* spoon, eng::Vec3 above,
                               eng::ParticleEffect* particles) {
  co_await waitTween(tweens().move(spoon, above, 1.0f));
  setLayer(spoon, eng::DrawLayer::Default);
  play(particles);
  co_await waitTween(tweens().rotateBy(spoon, 30, 1.0f));
}

eng::Routine Station::carrySpoon(eng::GameObject* spoon, eng::Vec3 to) {
  setLayer(spoon, eng::DrawLayer::Drag);
  co_await waitTween(tweens().move(spoon, to, 1.0f));
  setLayer(spoon, eng::DrawLayer::Default);
  setAnimation(spoon, true);
}

}  // namespace game

/*
 * Plays a cooking recipe as a fixed sequence in which each finished step brings in the next
 * object. Touches go through press, which finds the object whose turn it is, and targets, which
 * starts the routine for what was dragged over the pot or bowl. The turn is kept in two ways: used
 * objects become null, and a flag such as waterPoured goes up once the next one has arrived. After
 * the salt the daal cooks, is stirred, and is served in two spoonfuls once the stove is off.
 * Routines clear stop when the player may act again.
 */
#include "game/stations/daalMaking.h"

#include <algorithm>
#include <charconv>

#include "engine/core/world.h"
#include "game/stations/StationTable.h"

namespace game {

using eng::Access;
using eng::DrawLayer;
using eng::Vec3;
using eng::waitSeconds;
using eng::waitTween;

namespace {
const Vec3 kSlideIn{-3, -1, 0};
const Vec3 kAbovePot{0.88f, 1.7f, 0};
const Vec3 kInPot{0.88f, 1.15f, 0};
const Vec3 kAboveBowl{4.14f, 0.2f, 0};
const Vec3 kShakeHigh{-0.43f, 1.68f, 0};
const Vec3 kShakeLow{-0.36f, 1.56f, 0};
// The box the spoon is kept in while stirring, used by follow.
constexpr float kStirLeft = 0.24f, kStirRight = 1.32f, kStirBottom = 1.16f, kStirTop = 1.4f;

void scaleNow(eng::GameObject* o, Vec3 s) {
  if (o) o->setLocalScale(s);
}
// A tween of the y scale alone.
eng::TweenId scaleY(eng::Tweens& t, eng::GameObject* o, float y, float seconds) {
  Vec3 s = o->localScale();
  return t.scale(o, Vec3{s.x, y, s.z}, seconds);
}
// to_chars writes the fewest digits that read back as the same float, 0.4f giving "0.4", and adds
// no terminator, so the string is cut at res.ptr. 32 characters are enough for a float in this
// form.
std::string shortest(float v) {
  char buf[32];
  auto res = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, res.ptr);
}
}  // namespace

daalMaking::daalMaking() : Station(stationConfig("daalMaking")) {}

void daalMaking::describeStation(eng::Fields& f) {
  f.field("jug", jug);
  f.field("jugWater", jugWater);
  f.field("jugWater1", jugWater1);
  f.field("lentilBowl", lentilBowl);
  f.field("uncookedlentil", uncookedlentil);
  f.field("lentilBowl2", lentilBowl2);
  f.field("cookedDaal", cookedDaal);
  f.field("vegeBowl", vegeBowl);
  f.field("uncookedOnion", uncookedOnion);
  f.field("uncookedTomato", uncookedTomato);
  f.field("uncookedChilli", uncookedChilli);
  f.field("rpJar", rpJar);
  f.field("rpJarTilt", rpJarTilt);
  f.field("rpJarLid", rpJarLid);
  f.field("saltShaker", saltShaker);
  f.field("stove", stove);
  f.field("pot", pot);
  f.field("water", water);
  f.field("redPepper", redPepper);
  f.field("lentils", lentils);
  f.field("salt", salt);
  f.field("chilli", chilli);
  f.field("onion", onion);
  f.field("tomato", tomato);
  f.field("potDaal", potDaal);
  f.field("finalMix", finalMix);
  f.field("imageCounter", imageCounter);
  f.field("spoon", spoon);
  f.field("spoonCollider", spoonCollider);
  f.field("spoonDaal", spoonDaal);
  f.field("daalAnim", daalAnim);
  f.field("lidsSound", lidsSound);
  f.field("waterPouringSound", waterPouringSound);
  f.field("ShakerSound", ShakerSound);
  f.field("lentilSound", lentilSound);
  f.field("vegeSound", vegeSound);
  f.field("rpSound", rpSound);
  f.field("daalPS", daalPS);
  f.field("waterPS", waterPS);
  f.field("lentilPS", lentilPS);
  f.field("vegePS", vegePS);
  f.field("saltPS", saltPS);
  f.field("rpPS", rpPS);
  f.field("useSpoon", useSpoon, Access::Private);
  f.field("waterPoured", waterPoured, Access::Private);
  f.field("lidOff", lidOff, Access::Private);
  f.field("lentilsPoured", lentilsPoured, Access::Private);
  f.field("vegePut", vegePut, Access::Private);
  f.field("useShaker", useShaker, Access::Private);
  f.field("mix", mix, Access::Private);
  f.field("mixing", mixing, Access::Private);
  f.field("val", val, Access::Private);
  f.field("val1", val1, Access::Private);
  f.field("amount", amount, Access::Private);
  f.field("checkVal", checkVal, Access::Private);
  f.field("counter", counter, Access::Private);
  f.field("n", n, Access::Private);
  f.field("a", a, Access::Private);
  f.field("cpos", cpos, Access::Private);
}

// val and val1 are the heights of the daal in the pot and in the bowl, so the pot starts full at 1
// and the bowl empty at 0. n is the stirring picture to be hidden first.
void daalMaking::resetPhase() {
  useSpoon = false;
  waterPoured = false;
  lidOff = false;
  lentilsPoured = false;
  vegePut = false;
  useShaker = false;
  mix = false;
  mixing = false;
  val = 1;
  val1 = 0;
  amount = 0;
  checkVal = 0.2f;
  counter = 0;
  n = 1;
  a = 0;
  cpos = {};
}

// The order of the tests is the order of the recipe. A used object is null and falls through to
// the next, and the flag keeps an object from being taken before it has slid in.
void daalMaking::press() {
  if (pressSwitch()) return;
  if (jug) {
    if (hit(jug)) pick(jug, true, indicator1);
  } else if (lentilBowl && waterPoured) {
    if (hit(lentilBowl)) pick(lentilBowl, true, indicator1);
  } else if (vegeBowl && lentilsPoured) {
    if (hit(vegeBowl)) pick(vegeBowl, true, indicator1);
  } else if (rpJarLid && vegePut) {
    if (hit(rpJarLid)) liftLid();
  } else if (rpJar && lidOff) {
    if (hit(rpJar)) pick(rpJar, true, indicator1);
  } else if (saltShaker) {
    if (hit(saltShaker)) pick(saltShaker, true, indicator1);
  } else if (spoon && useSpoon) {
    if (hit(spoon, true)) pickSpoon(spoon, indicator1);
  }
}

void daalMaking::switchedOn() {
  eng::GameObject* j = jug;
  tweens().move(j, kSlideIn, 1.0f).onComplete([j] { setAnimation(j, true); });
}

// finishStirring took the spoon out of play; turning the stove off gives it back, and since mix is
// set by then, the next dip scoops instead of stirring.
void daalMaking::switchedOff() {
  setAnimation(spoon, true);
  useSpoon = true;
}

void daalMaking::liftLid() {
  // Each press lifts the lid again from where it is; the lift's end applies only once.
  eng::GameObject* l = rpJarLid;
  setAnimation(l, false);
  playEffect(lidsSound);
  tweens().move(l, {-3, -0.2f, 0}, 1.0f).onComplete([this, l] {
    tweens().move(l, {-2.5f, -0.2f, 0}, 1.0f).onComplete([this, l] {
      tweens().move(l, {-2.5f, -1.5f, 0}, 1.0f).onComplete([this] {
        if (lidOff) return;
        // The two flags change together, so the next press passes over the lid and reaches the
        // jar.
        lidOff = true;
        vegePut = false;
        setAnimation(rpJar, true);
      });
    });
  });
}

void daalMaking::follow() {
  // Whether the spoon moved since the reference point was taken: with steady dragging this
  // holds every second frame.
  Vec3 p = selectedItem->position();
  // Measured before the spoon is moved below, so it sees the last frame's movement. One frame
  // takes the reference and sets a to 1; the next finds the spoon elsewhere and sets it to 0,
  // which stir counts. A spoon held still leaves a at 1 and adds nothing.
  if (a == 0) {
    cpos = p;
    a = 1;
  }
  if ((cpos - p).sqrMagnitude() >= 1e-10f) a = 0;
  // While stirring, the spoon stays inside the pot however far the finger goes: a touch at x = 2
  // puts it at 1.32.
  if (mixing)
    selectedItem->setPosition({std::clamp(location.x, kStirLeft, kStirRight),
                               std::clamp(location.y, kStirBottom, kStirTop), location.z});
  else
    selectedItem->setPosition(location);
}

// Objects are told apart by their names in the scene, so renaming one there breaks its step.
// Clearing selectedItem before a routine starts ends the drag, so the finger and the tween don't
// both move the object.
bool daalMaking::targets() {
  eng::GameObject* item = selectedItem;
  const std::string& name = item->name;
  if (name == "jug back" || name == "bowl" || name == "bowl (1)" || name == "red chili") {
    if (!overlaps(item, pot)) return false;
    selectedItem = nullptr;
    show(indicator1, false);
    if (name == "jug back")
      startRoutine(pour(item, {-0.98f, 2, 0}, -100));
    else
      startRoutine(pour(item, {-0.84f, 1.85f, 0}, name == "red chili" ? -100.0f : -60.0f));
    return true;
  }
  if (name == "salt") {
    if (!overlaps(item, pot)) return false;
    selectedItem = nullptr;
    show(indicator1, false);
    startRoutine(shakeSalt());
    return true;
  }
  if (name == "spoon") {
    // The spoon's tests leave lastPosition where it was.
    if (!occupied) {
      if (overlaps(spoonCollider, pot, true)) {
        show(indicator1, false);
        // stir leaves the spoon in the player's hand and runs again with further dragging, while
        // scoop takes it away and plays by itself.
        if (mix)
          startRoutine(scoop());
        else
          stir();
      }
    } else if (overlaps(spoonCollider, lentilBowl2, true)) {
      startRoutine(serve());
    }
    return true;
  }
  return false;
}

// One routine for all four containers: tilt over the pot, pour, tilt back, return and bring in the
// next. The middle and the end differ by comparing item with the members, so a member may be
// cleared only after the last comparison that needs it.
eng::Routine daalMaking::pour(eng::GameObject* item, Vec3 pourPoint, float angle) {
  co_await waitTween(tweens().move(item, pourPoint, 0.5f));
  co_await waitTween(tweens().rotateBy(item, angle, 0.5f));
  eng::ParticleEffect* ps = nullptr;
  if (item == jug) {
    // The upright and the pouring water are two pictures, swapped by their alpha. The fade isn't
    // awaited; its 2 s match the 1 s wait and 1 s growth in delay.
    tint(jugWater, {255, 255, 255, 0});
    tint(jugWater1, {255, 255, 255, 255});
    play(ps = waterPS);
    if (auto* s = spriteOf(jugWater1)) tweens().fade(s, 0, 2.0f);
    co_await delay();
  } else if (item == lentilBowl) {
    play(ps = lentilPS);
    playEffect(lentilSound);
    if (auto* s = spriteOf(uncookedlentil)) tweens().fade(s, 0, 2.0f);
    co_await delay1();
  } else if (item == vegeBowl) {
    play(ps = vegePS);
    playEffect(vegeSound);
    // The raw pieces shrink in the bowl while delay2 makes their counterparts in the pot grow.
    for (eng::GameObject* v : {uncookedOnion, uncookedTomato, uncookedChilli})
      if (v) tweens().scale(v, 0, 2.0f);
    co_await delay2();
  } else {
    tint(rpJar, {255, 255, 255, 0});
    tint(rpJarTilt, {255, 255, 255, 255});
    play(ps = rpPS);
    playEffect(rpSound);
    co_await delay3();
  }
  halt(ps);
  completeStep();
  // Turning by the opposite angle restores the upright pose, and the jar swaps back to its upright
  // picture only after that.
  co_await waitTween(tweens().rotateBy(item, -angle, 0.5f));
  if (item == rpJar) {
    tint(rpJar, {255, 255, 255, 255});
    tint(rpJarTilt, {255, 255, 255, 0});
  }
  co_await waitTween(tweens().move(item, previousPosition, 0.8f));
  show(item, false);
  if (item == jug) {
    jug = nullptr;
    co_await waitTween(tweens().move(lentilBowl, kSlideIn, 1.0f));
    // Set after the slide, so the bowl can't be picked up on its way in. The flag also tells
    // reenableAnimations which object should be moving.
    waterPoured = true;
    setAnimation(lentilBowl, true);
  } else if (item == lentilBowl) {
    lentilBowl = nullptr;
    co_await waitTween(tweens().move(vegeBowl, kSlideIn, 1.0f));
    waterPoured = false;
    lentilsPoured = true;
    setAnimation(vegeBowl, true);
  } else if (item == vegeBowl) {
    vegeBowl = nullptr;
    tweens().move(rpJarLid, {-3, -0.5f, 0}, 1.0f);
    co_await waitTween(tweens().move(rpJar, kSlideIn, 1.0f));
    lentilsPoured = false;
    vegePut = true;
    setAnimation(rpJarLid, true);  // the lid comes off first
  } else {
    rpJar = nullptr;
    show(rpJarLid, false);
    lidOff = false;
    co_await waitTween(tweens().move(saltShaker, kSlideIn, 1.0f));
    useShaker = true;
    setAnimation(saltShaker, true);
  }
  stop = false;
}

eng::Routine daalMaking::delay() {
  co_await waitSeconds(1.0f);
  playEffect(waterPouringSound);
  co_await waitTween(tweens().scale(water, 1, 1.0f));
}

eng::Routine daalMaking::delay1() {
  co_await waitSeconds(1.0f);
  co_await waitTween(tweens().scale(lentils, 1, 1.0f));
}

// The three tweens start together and last equally long, so waiting for the last one covers them
// all.
eng::Routine daalMaking::delay2() {
  co_await waitSeconds(1.0f);
  tweens().scale(onion, 1, 1.0f);
  tweens().scale(tomato, 1, 1.0f);
  co_await waitTween(tweens().scale(chilli, 1, 1.0f));
}

eng::Routine daalMaking::delay3() {
  co_await waitSeconds(1.0f);
  co_await waitTween(tweens().scale(redPepper, 1, 1.0f));
}

// The salt goes in; then the spoon comes and the daal cooks.
eng::Routine daalMaking::shakeSalt() {
  co_await shakeTwice(saltShaker, kShakeHigh, kShakeLow, salt, ShakerSound, saltPS);
  saltShaker = nullptr;
  useShaker = false;
  co_await waitTween(tweens().move(spoon, kSlideIn, 1.0f));
  startRoutine(cook());
}

eng::Routine daalMaking::cook() {
  co_await waitSeconds(5.0f);
  // The separate ingredients disappear at once and the single cooked picture takes their place.
  for (eng::GameObject* o : {water, lentils, onion, tomato, chilli, salt, redPepper})
    scaleNow(o, {0, 0, 0});
  scaleNow(potDaal, {1, 1, 0});
  setAnimation(spoon, true);
  completeStep();
  useSpoon = true;
  stop = false;
}

// Called again and again while the spoon is dragged in the pot. Each counted movement adds 0.01,
// so stirring takes about 100 of them, and the picture changes about every 20.
void daalMaking::stir() {
  setLayer(spoon, DrawLayer::Default);
  mixing = true;
  if (a == 0) {
    show(indicator3, false);
    amount += 0.01f;
    if (imageCounter) imageCounter->setFillAmount(amount);
  }
  if (amount >= checkVal) {
    // The two stirring pictures take turns at each threshold.
    auto item = [this](int i) {
      // A list with fewer than two pictures gives null here instead of reading past its end.
      return i < static_cast<int>(daalAnim.size()) ? daalAnim[static_cast<size_t>(i)] : nullptr;
    };
    show(item(n), false);
    n = n == 1 ? 0 : 1;
    show(item(n));
    checkVal += 0.2f;
    world().log.info(shortest(checkVal));
  }
  if (amount >= 1) startRoutine(finishStirring());
}

eng::Routine daalMaking::finishStirring() {
  for (eng::GameObject* o : daalAnim) show(o, false);
  show(potDaal, false);
  show(finalMix);
  completeStep();
  show(indicator3, false);
  selectedItem = nullptr;
  eng::GameObject* sp = spoon;
  setLayer(sp, DrawLayer::Drag);
  tweens().move(sp, previousPosition, 1.0f);
  co_await waitTween(tweens().move(lentilBowl2, {3.3f, -1, 0}, 1.0f));
  setLayer(sp, DrawLayer::Default);
  setAnimation(sp, false);
  // From now on a dip into the pot scoops. Clearing mixing frees the spoon from the stirring box,
  // so it can reach the bowl.
  mix = true;
  mixing = false;
  useSwitch = false;  // the switch is back in play, to turn the stove off
  show(indicator);
  useSpoon = false;
  stop = false;
}

// Takes a quarter of the pot's height each time: 1 to 0.75, then to 0.5. The tilt of -30 is undone
// by the +30 in tipSpoon when the spoon is emptied.
eng::Routine daalMaking::scoop() {
  eng::GameObject* sp = spoon;
  selectedItem = nullptr;
  co_await dipSpoon(sp, kAbovePot, kInPot);
  val -= 0.25f;
  scaleY(tweens(), finalMix, val, 1.0f);
  tweens().scale(spoonDaal, 1, 1.0f);
  co_await waitTween(tweens().rotateBy(sp, -30, 1.0f));
  co_await carrySpoon(sp, kAbovePot);
  // Set once the spoon is full and above the pot; targets then tests it against the bowl and no
  // longer against the pot.
  occupied = true;
  stop = false;
}

// Each serving raises the bowl's daal by half, so two fill it to 1. The first returns early and
// leaves the spoon ready for another scoop; the second clears the kitchen away and ends the
// station.
eng::Routine daalMaking::serve() {
  eng::GameObject* sp = spoon;
  selectedItem = nullptr;
  show(indicator2, false);
  co_await tipSpoon(sp, kAboveBowl, daalPS);
  val1 += 0.5f;
  tweens().scale(spoonDaal, 0, 1.0f);
  co_await waitTween(scaleY(tweens(), cookedDaal, val1, 1.0f));
  co_await carrySpoon(sp, previousPosition);
  occupied = false;
  ++counter;
  stop = false;
  if (counter < 2) co_return;
  counter = 0;
  show(sp, false);
  useSpoon = false;
  spoon = nullptr;
  show(pot, false);
  show(stove, false);
  co_await waitTween(tweens().move(lentilBowl2, {0, -1, 0}, 1.0f));
  finish();
}

// The conditions mirror those in press, so what animates is what can be picked up next.
void daalMaking::reenableAnimations() {
  if (jug) setAnimation(jug, true);
  if (waterPoured) setAnimation(lentilBowl, true);
  if (lentilsPoured) setAnimation(vegeBowl, true);
  if (vegePut) setAnimation(rpJarLid, true);
  if (lidOff) setAnimation(rpJar, true);
  if (useShaker) setAnimation(saltShaker, true);
  if (useSpoon) setAnimation(spoon, true);
}

// Letting go ends the stirring box too; the next pick-up moves freely until stir sets mixing
// again.
void daalMaking::afterRelease() { mixing = false; }

}  // namespace game

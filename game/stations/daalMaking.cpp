/*
 * Cooks a dish in a pot on a stove: water, lentils, vegetables, pepper and salt go in one after
 * another, then the player stirs with a spoon and serves into a bowl. Turning the switch on brings
 * the first item, and from there each pour's arrival step sets the flag that press() needs for the
 * next one. After the salt, cook() frees the spoon, stir() fills a meter frame by frame, and
 * finishStirring() hands over to the switch. Turning it off frees the spoon again, and since `mix`
 * is now set, the same spoon scoops and serves instead of stirring.
 */
#include "game/stations/daalMaking.h"

#include "engine/core/world.h"
#include "game/stations/StationTable.h"

namespace game {

using eng::Access;
using eng::DrawLayer;
using eng::Vec3;
using eng::waitSeconds;

namespace {
const Vec3 kSlideIn{-3, -1, 0};
const Vec3 kAbovePot{0.88f, 1.7f, 0};
// Directly below kAbovePot, so a scoop dips 0.55 straight down without any sideways drift.
const Vec3 kInPot{0.88f, 1.15f, 0};
const Vec3 kAboveBowl{4.14f, 0.2f, 0};
const Vec3 kShakeHigh{-0.43f, 1.68f, 0};
const Vec3 kShakeLow{-0.36f, 1.56f, 0};
// Shared by the lentils, the vegetables and the pepper; the water jug has its own point in
// targets().
const Vec3 kPourPoint{-0.84f, 1.85f, 0};
// While stirring the spoon stays in the pot; the meter fills by a hundredth a counted frame.
constexpr ClampBox kStirBox{0.24f, 1.32f, 1.16f, 1.4f};
// With `amount` starting at 0 and `checkVal` at 0.2, the meter takes about 100 counted frames to
// fill, and the pictures first change after about 20, then again at about 40.
constexpr Meter kStirring{.step = 0.01f, .full = 1, .thresholdRise = 0.2f};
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

void daalMaking::resetPhase() {
  useSpoon = false;
  waterPoured = false;
  lidOff = false;
  lentilsPoured = false;
  vegePut = false;
  useShaker = false;
  mix = false;
  mixing = false;
  // The pot's level for serving. Each scoop takes 0.25, so it goes 0.75, 0.5, 0.25, 0 and the pot
  // is empty after four.
  val = 1;
  val1 = 0;
  amount = 0;
  // Has to match the meter's threshold rise, so that the first picture change comes after the same
  // amount of stirring as the later ones.
  checkVal = 0.2f;
  counter = 0;
  n = 1;
  a = 0;
  cpos = {};
}

// The switch gets the first look at every press. After it, the first branch whose condition holds
// takes the press, even if the touch misses, so the order here is the order of the recipe.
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
    // Reached only when the lid's branch has closed: the end of the lift clears `vegePut` and sets
    // `lidOff` together.
    if (hit(rpJar)) pick(rpJar, true, indicator1);
  } else if (saltShaker) {
    // Tests the pointer alone, without `useShaker`. The spoon below stays out of reach until
    // shakeSalt() sets this pointer to null.
    if (hit(saltShaker)) pick(saltShaker, true, indicator1);
  } else if (spoon && useSpoon) {
    if (hit(spoon, true)) pickSpoon(spoon, indicator1);
  }
}

void daalMaking::switchedOn() {
  // The jug can be taken at once, also while it slides in.
  startRoutine(slideIn({{jug, kSlideIn}}, {.wake = {jug}, .opens = false}));
}

// The second release of the spoon, this time for serving: finishStirring() took `useSpoon` away
// until the stove was off.
void daalMaking::switchedOff() {
  setAnimation(spoon, true);
  useSpoon = true;
}

// Each press lifts the lid again from where it is; the lift's end applies only once.
void daalMaking::liftLid() {
  // `vegePut` stays set until the lift ends, which is why the lid still answers presses on its way
  // up.
  startRoutine(Station::liftLid(jarLid(rpJarLid, lidsSound, -0.2f,
                                       {.set = {&lidOff}, .clear = {&vegePut}, .wake = {rpJar}})));
}

// `mixing` tells the follower whether stirring is under way; stir() sets it and afterRelease()
// clears it.
void daalMaking::follow() { followMeter(a, cpos, mixing, kStirBox); }

// Needs a selected item, since its name is read unchecked. The names compared here belong to the
// scene objects and differ from the field names, so renaming an object would make its drop fall
// through to false.
bool daalMaking::targets() {
  eng::GameObject* item = selectedItem;
  const std::string& name = item->name;
  if (name == "spoon") {
    // The spoon's tests leave lastPosition where it was.
    if (potSpoon({.collider = spoonCollider,
                  .hint = indicator1,
                  .pot = pot,
                  .bowl = lentilBowl2,
                  .mixed = mix,
                  .scoop = {.spoon = spoon,
                            .above = kAbovePot,
                            .in = kInPot,
                            .level = &val,
                            .take = 0.25f,
                            .pot = finalMix,
                            .potAxes = ScaleTo::Y,
                            .load = {spoonDaal, {1, 1, 1}}},
                  .serve = {.spoon = spoon,
                            .hint = indicator2,
                            .above = kAboveBowl,
                            .particles = daalPS,
                            .level = &val1,
                            .bowl = cookedDaal,
                            .bowlAxes = ScaleTo::Y,
                            .unload = {spoonDaal, {0, 0, 0}},
                            .counter = &counter,
                            .useSpoon = &useSpoon,
                            .spoonField = &spoon,
                            .putAway = {pot, stove},
                            .toMiddle = {lentilBowl2, {0, -1, 0}}}}))
      stir();
    // The spoon counts as handled whether or not it stirred, scooped or served, so it never
    // reaches the pour tests below.
    return true;
  }
  if (!overlaps(item, pot)) return false;
  // The four pours: each item tilts over the pot, its contents grow there, and the next item
  // slides in; `stop` stays set from the drop until it has arrived.
  if (name == "jug back")
    startRoutine(
        pour(waterJug({&jug, jugWater, jugWater1, waterPS, waterPouringSound, water}, indicator1,
                      {-0.98f, 2, 0})
                 .then({{lentilBowl, kSlideIn}}, {.set = {&waterPoured}, .wake = {lentilBowl}})));
  else if (name == "bowl")
    startRoutine(
        pour(grainBowl({&lentilBowl, uncookedlentil, lentilPS, lentils, lentilSound}, indicator1,
                       kPourPoint)
                 .then({{vegeBowl, kSlideIn}},
                       {.set = {&lentilsPoured}, .clear = {&waterPoured}, .wake = {vegeBowl}})));
  else if (name == "bowl (1)")
    startRoutine(pour(vegetablePour()));
  else if (name == "red chili")
    startRoutine(pour(pepperPour()));
  else if (name == "salt")
    startRoutine(shakeSalt());
  else
    return false;
  return true;
}

// The jar and its lid come together; the lid has to come off first.
Pour daalMaking::vegetablePour() {
  // The lid slides in half a unit above the jar, to sit on top of it. Only the lid is woken, as
  // the jar cannot be taken until the lift has set `lidOff`.
  return vegetableBowl({&vegeBowl,
                        {uncookedOnion, uncookedTomato, uncookedChilli},
                        {onion, tomato, chilli},
                        vegePS,
                        vegeSound},
                       indicator1, kPourPoint)
      .then({{rpJarLid, {-3, -0.5f, 0}}, {rpJar, kSlideIn}},
            {.set = {&vegePut}, .clear = {&lentilsPoured}, .wake = {rpJarLid}});
}

Pour daalMaking::pepperPour() {
  // `useShaker` serves only to bring back the shaker's animation; press() does not look at it.
  return spiceJar({&rpJar, rpJarTilt, rpJarLid, rpPS, rpSound, redPepper}, indicator1, kPourPoint)
      .then({{saltShaker, kSlideIn}}, {.set = {&useShaker}, .wake = {saltShaker}}, {&lidOff});
}

// The salt goes in; then the spoon comes and the daal cooks.
eng::Routine daalMaking::shakeSalt() {
  dropped(indicator1);
  co_await shakeTwice(saltShaker, kShakeHigh, kShakeLow, salt, ShakerSound, saltPS);
  saltShaker = nullptr;
  useShaker = false;
  // Picking stays closed when the spoon arrives, because the daal still has to cook; cook() opens
  // it at the end.
  eng::Routine spoonIn = slideIn({{spoon, kSlideIn}}, {.opens = false});
  co_await spoonIn;
  startRoutine(cook());
}

eng::Routine daalMaking::cook() {
  co_await waitSeconds(5.0f);
  // The separate ingredients are shrunk to nothing in the same step that shows the cooked daal, so
  // the two are not seen together.
  for (eng::GameObject* o : {water, lentils, onion, tomato, chilli, salt, redPepper})
    scaleNow(o, {0, 0, 0});
  scaleNow(potDaal, {1, 1, 0});
  setAnimation(spoon, true);
  completeStep();
  // Both lines are needed: `useSpoon` opens the spoon's branch in press(), and clearing `stop`
  // allows picking again.
  useSpoon = true;
  stop = false;
}

// A frame of stirring: a spoon moved in the pot counts a step of the meter; the two stirring
// pictures take turns at each threshold, the first turn showing item 0.
void daalMaking::stir() {
  setLayer(spoon, DrawLayer::Default);
  mixing = true;
  // A frame counts only when `a` is 0. `checkVal` is passed by address, so the next threshold is
  // kept between frames.
  const MeterTick t = advance(kStirring, amount, a == 0, &checkVal);
  if (t.counted) {
    show(indicator3, false);
    // The meter is full at 1, so the amount can serve directly as the fill of the picture.
    if (imageCounter) imageCounter->setFillAmount(amount);
  }
  if (t.threshold) {
    takeTurns(daalAnim, n, 1, 0);
    logNumber(checkVal);
  }
  if (t.full) startRoutine(finishStirring());
}

// The switch comes back into play, to turn the stove off.
eng::Routine daalMaking::finishStirring() {
  for (eng::GameObject* o : daalAnim) show(o, false);
  show(potDaal, false);
  show(finalMix);
  completeStep();
  show(indicator3, false);
  // Takes the spoon out of the player's hand before it slides home, so that the drag and the slide
  // do not both move it.
  selectedItem = nullptr;
  eng::GameObject* sp = spoon;
  setLayer(sp, DrawLayer::Drag);
  // On arrival, `mix` turns the spoon from stirring to serving, and clearing `useSpoon` keeps it
  // from being taken until the stove is switched off.
  eng::Routine bowlIn =
      slideIn({{sp, previousPosition}, {lentilBowl2, {3.3f, -1, 0}}},
              {.set = {&mix}, .clear = {&mixing, &useSwitch, &useSpoon}, .show = {indicator}});
  co_await bowlIn;
  setLayer(sp, DrawLayer::Default);
  // The spoon rests without its animation here; switchedOff() starts it again when it can be used.
  setAnimation(sp, false);
}

// The jug has no flag of its own, so its pointer decides. The others follow the flags that mark
// them as waiting for the player.
void daalMaking::reenableAnimations() {
  if (jug) setAnimation(jug, true);
  if (waterPoured) setAnimation(lentilBowl, true);
  if (lentilsPoured) setAnimation(vegeBowl, true);
  if (vegePut) setAnimation(rpJarLid, true);
  if (lidOff) setAnimation(rpJar, true);
  if (useShaker) setAnimation(saltShaker, true);
  if (useSpoon) setAnimation(spoon, true);
}

// Letting go ends the stirring state; the next frame of stirring sets it again.
void daalMaking::afterRelease() { mixing = false; }

}  // namespace game

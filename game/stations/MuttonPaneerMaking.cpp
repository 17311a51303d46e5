/*
 * Runs a cooking station as a chain of steps, from lighting the stove to serving the dish. press()
 * picks up the item whose turn it is, follow() moves it, and targets() starts the routine that
 * uses it up and slides in the next one. The turn is kept in the item pointers and in flags that
 * arriving items set, so the order in which these change is the order of the recipe. The spoon
 * differs: it is tested on each frame it is held, first to stir until the meter is full and, after
 * the stove is turned off, to scoop and serve.
 */
#include "game/stations/MuttonPaneerMaking.h"

#include "engine/core/world.h"
#include "game/stations/StationTable.h"

namespace game {

using eng::Access;
using eng::DrawLayer;
using eng::GameObject;
using eng::Vec3;

namespace {
const Vec3 kBottleIn{3.5f, 0.2f, 0};
const Vec3 kOilPoint{1.48f, 2.04f, 0};
const Vec3 kBowlPoint{-0.72f, 1.88f, 0};
const Vec3 kJarPoint{-0.98f, 1.28f, 0};
// The vegetable bowl, both jars, the salt shaker and the spoon all come to this spot, one after
// another.
const Vec3 kSlideIn{-3, -1, 0};
// Same x as kSlideIn but 0.5 higher, so a lid arrives above its jar.
const Vec3 kLidIn{-3, -0.5f, 0};
const Vec3 kShakeHigh{-0.98f, 1.5f, 0};
const Vec3 kShakeLow{-0.85f, 1.3f, 0};
const Vec3 kServingIn{3.5f, -1, 0};
const Vec3 kAbovePot{0.9f, 1.15f, 0};
const Vec3 kInPot{0.9f, 1.32f, 0};
const Vec3 kAboveBowl{4.46f, -0.05f, 0};
const Vec3 kMiddle{0, -1, 0};
constexpr ClampBox kStirBox{0.24f, 1.32f, 1.16f, 1.4f};
// At 0.01 a step, about 100 counted steps fill the meter, with a threshold roughly every 20.
constexpr Meter kStirring{.step = 0.01f, .full = 1, .thresholdRise = 0.2f};
}  // namespace

MuttonPaneerMaking::MuttonPaneerMaking() : Station(stationConfig("MuttonPaneerMaking")) {}

void MuttonPaneerMaking::describeStation(eng::Fields& f) {
  f.field("oilPitcher", oilPitcher);
  f.field("oilInPitcher", oilInPitcher);
  f.field("pouringOil", pouringOil);
  f.field("panOil", panOil);
  f.field("MPBowl", MPBowl);
  f.field("cookedMP", cookedMP);
  f.field("vegeBowl", vegeBowl);
  f.field("uncookedOnion", uncookedOnion);
  f.field("uncookedTomato", uncookedTomato);
  f.field("uncookedChilli", uncookedChilli);
  f.field("uncookedPeas", uncookedPeas);
  f.field("uncookedGinger", uncookedGinger);
  f.field("rpJar", rpJar);
  f.field("rpJarTilt", rpJarTilt);
  f.field("rpJarLid", rpJarLid);
  f.field("tJar", tJar);
  f.field("tJarTilt", tJarTilt);
  f.field("tJarLid", tJarLid);
  f.field("saltShaker", saltShaker);
  f.field("stove", stove);
  f.field("pot", pot);
  f.field("redPepper", redPepper);
  f.field("turmeric", turmeric);
  f.field("salt", salt);
  f.field("chilli", chilli);
  f.field("onion", onion);
  f.field("tomato", tomato);
  f.field("peas", peas);
  f.field("ginger", ginger);
  f.field("potMuttonPaneer", potMuttonPaneer);
  f.field("finalMix", finalMix);
  f.field("imageCounter", imageCounter);
  f.field("spoon", spoon);
  f.field("spoonCollider", spoonCollider);
  f.field("spoonMP", spoonMP);
  f.field("MPanim", MPanim);
  f.field("lidsSound", lidsSound);
  f.field("fryingSound", fryingSound);
  f.field("oilSound", oilSound);
  f.field("ShakerSound", ShakerSound);
  f.field("vegeSound", vegeSound);
  f.field("rpSound", rpSound);
  f.field("tuSound", tuSound);
  f.field("oilPS", oilPS);
  f.field("vegePS", vegePS);
  f.field("saltPS", saltPS);
  f.field("rpPS", rpPS);
  f.field("tuPS", tuPS);
  f.field("creamPS", creamPS);
  f.field("completePS1", completePS1);
  f.field("useSpoon", useSpoon, Access::Private);
  f.field("lidOff", lidOff, Access::Private);
  f.field("lidOff1", lidOff1, Access::Private);
  f.field("vegePut", vegePut, Access::Private);
  f.field("rpPut", rpPut, Access::Private);
  f.field("useShaker", useShaker, Access::Private);
  f.field("useOil", useOil, Access::Private);
  f.field("pourVege", pourVege, Access::Private);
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

// These values repeat the initializers in the header, so change both together. val starts at 1
// because spoonfuls are taken from it, while val1 and amount start at 0 and grow.
void MuttonPaneerMaking::resetPhase() {
  useSpoon = false;
  lidOff = false;
  lidOff1 = false;
  vegePut = false;
  rpPut = false;
  useShaker = false;
  useOil = false;
  pourVege = false;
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

// The order of the tests is the order of the recipe. An item whose turn it is ends the chain even
// when the press misses it, so later items cannot be taken early.
void MuttonPaneerMaking::press() {
  if (pressSwitch()) return;
  if (oilPitcher) {
    if (hit(oilPitcher)) pick(oilPitcher, true, indicator1);
  } else if (vegeBowl) {
    if (hit(vegeBowl)) pick(vegeBowl, true, indicator1);
  } else if (rpJarLid && vegePut) {
    // vegePut holds from the lid's arrival to the end of its lift, which clears it and sets
    // lidOff. That swap moves the chain on to the jar, though the lid's pointer may still be set.
    if (hit(rpJarLid)) liftLid(rpJarLid, lidOff, vegePut, rpJar);
  } else if (rpJar && lidOff) {
    if (hit(rpJar)) pick(rpJar, true, indicator1);
  } else if (tJarLid && rpPut) {
    // The same swap as for the first jar, here from rpPut to lidOff1.
    if (hit(tJarLid)) liftLid(tJarLid, lidOff1, rpPut, tJar);
  } else if (tJar && lidOff1) {
    if (hit(tJar)) pick(tJar, true, indicator1);
  } else if (saltShaker) {
    if (hit(saltShaker)) pick(saltShaker, true, indicator1);
  } else if (spoon && useSpoon) {
    // finishStirring() clears useSpoon and switchedOff() sets it again, so the spoon cannot be
    // taken while the stove waits to be turned off.
    if (hit(spoon, true)) pickSpoon(spoon, indicator1, indicator3);
  }
}

void MuttonPaneerMaking::switchedOn() { startRoutine(bringItem()); }

eng::Routine MuttonPaneerMaking::bringItem() {
  eng::Routine in = slideIn({{oilPitcher, kBottleIn}},
                            {.set = {&useOil}, .wake = {oilPitcher}, .stillIfTaken = true}, 1.0f);
  co_await in;
}

// The stove goes off: the sizzle stops and the serving bowl comes for the spoon.
void MuttonPaneerMaking::switchedOff() {
  // vegetablePour() hands this sound over to be started; it may be unset.
  if (fryingSound) fryingSound->setEnabled(false);
  // On arrival, mix turns the spoon from stirring to scooping, useSpoon lets press() take it
  // again, and clearing mixing frees it from the stirring box.
  startRoutine(slideIn({{MPBowl, kServingIn}},
                       {.set = {&useSpoon, &mix}, .clear = {&mixing}, .wake = {spoon}}));
}

// Each press lifts the lid again from where it is; the lift's end applies only once.
void MuttonPaneerMaking::liftLid(GameObject* lid, bool& off, bool& on, GameObject* jar) {
  // The qualified name is needed because this method hides the base one. off and on refer to
  // members of the station, so their addresses stay valid while the lift runs on after this call
  // returns.
  startRoutine(Station::liftLid(
      jarLid(lid, lidsSound, -0.2f, {.set = {&off}, .clear = {&on}, .wake = {jar}})));
}

// mixing tells the helper whether the spoon is held within kStirBox. stir() later passes a == 0 to
// advance() as the condition for counting a step.
void MuttonPaneerMaking::follow() { followMeter(a, cpos, mixing, kStirBox); }

// Items are told apart by their object names, so the strings here must match the names in the
// scene. True means the item was handled, false that nothing happened to it.
bool MuttonPaneerMaking::targets() {
  GameObject* item = selectedItem;
  const std::string& name = item->name;
  // The spoon comes before the shared wok test because it uses its own collider and has a second
  // target, the serving bowl. potSpoon() gets the state of both scooping and serving, and a true
  // result from it means this is a frame of stirring.
  if (name == "spoon") {
    // The spoon's tests leave lastPosition where it was.
    if (potSpoon({.collider = spoonCollider,
                  .hint = indicator1,
                  .pot = pot,
                  .bowl = MPBowl,
                  .mixed = mix,
                  .scoop = {.spoon = spoon,
                            .above = kAbovePot,
                            .in = kInPot,
                            .level = &val,
                            .take = 0.25f,
                            .pot = finalMix,
                            .load = {spoonMP, {1, 1, 1}}},
                  .serve = {.spoon = spoon,
                            .hint = indicator3,
                            .above = kAboveBowl,
                            .particles = creamPS,
                            .level = &val1,
                            .bowl = cookedMP,
                            .unload = {spoonMP, {0, 0, 0}},
                            .served = completePS1,
                            .counter = &counter,
                            .useSpoon = &useSpoon,
                            .spoonField = &spoon,
                            .putAway = {pot, stove},
                            .toMiddle = {MPBowl, kMiddle}}}))
      stir();
    // Returned whether or not the spoon touched anything, so a miss with the spoon also counts as
    // handled.
    return true;
  }
  // The remaining items share one test, overlap with the wok; the name then picks the routine. An
  // unknown name ends like a miss.
  if (!overlaps(item, pot)) return false;
  if (name == "bottle")
    startRoutine(pourOil());
  else if (name == "bowl (1)")
    startRoutine(pour(vegetablePour()));
  else if (name == "red chili")
    startRoutine(pour(jarPour(rpJar, rpJarTilt, rpJarLid, rpPS, rpSound, redPepper)
                          .then({{tJarLid, kLidIn}, {tJar, kSlideIn}},
                                {.set = {&rpPut}, .wake = {tJarLid}}, {&lidOff})));
  else if (name == "turmeric")
    startRoutine(pour(jarPour(tJar, tJarTilt, tJarLid, tuPS, tuSound, turmeric)
                          .then({{saltShaker, kSlideIn}},
                                {.set = {&useShaker}, .wake = {saltShaker}}, {&lidOff1})));
  else if (name == "salt")
    startRoutine(shakeSalt());
  else
    return false;
  return true;
}

eng::Routine MuttonPaneerMaking::pourOil() {
  eng::Routine oil =
      pour(oilBottle({&oilPitcher, oilInPitcher, pouringOil, oilPS, oilSound, panOil, 1},
                     indicator1, kOilPoint)
               .then({}, {.opens = false}, {&useOil}));
  // Waiting here keeps the vegetable bowl away until the oil is done.
  co_await oil;
  // Set before the slide starts, so reenableAnimations() already covers the bowl if it is taken
  // and let go on its way.
  pourVege = true;
  eng::Routine bowlIn = slideIn({{vegeBowl, kSlideIn}}, {.wake = {vegeBowl}});
  co_await bowlIn;
}

// The vegetables go in and start to sizzle; then the red pepper jar and its lid come, lid on.
Pour MuttonPaneerMaking::vegetablePour() {
  // The pour gets the address of vegeBowl, since press() reaches the pepper jar's lid only once
  // that pointer is null. vegePut, set on arrival, is the other condition for the lid.
  return {.item = vegeBowl,
          .hint = indicator1,
          .point = kBowlPoint,
          .angle = -60,
          .particles = vegePS,
          .tiltSound = vegeSound,
          .shrinks = {uncookedOnion, uncookedTomato, uncookedChilli, uncookedPeas, uncookedGinger},
          .grows = {onion, tomato, chilli, peas, ginger},
          .startWhenFull = {fryingSound},
          .field = &vegeBowl,
          .clearWhenHome = {&pourVege},
          .next = {{rpJarLid, kLidIn}, {rpJar, kSlideIn}},
          .arrival = {.set = {&vegePut}, .wake = {rpJarLid}}};
}

// The spice jars go back among the things at rest once home.
Pour MuttonPaneerMaking::jarPour(GameObject*& jar, GameObject* tilt, GameObject* lid,
                                 eng::ParticleEffect* ps, const eng::AudioClip* sound,
                                 GameObject* contents) {
  // jar is a reference to rpJar or tJar, so &jar is the address of the station's own pointer.
  // Taken by value, it would point at a parameter that is gone when this method returns.
  Pour p = spiceJar({&jar, tilt, lid, ps, sound, contents}, indicator1, kJarPoint);
  p.backToDefaultLayer = true;
  return p;
}

// The salt goes in; then the spoon comes and stirring can begin at once.
eng::Routine MuttonPaneerMaking::shakeSalt() {
  dropped(indicator1);
  co_await shakeTwice(saltShaker, kShakeHigh, kShakeLow, salt, ShakerSound, saltPS,
                      {.doneBeforeTipBack = true, .grainsBeforeSound = true});
  // Cleared only after both shakes, and before the spoon slides in, because press() tests the
  // shaker ahead of the spoon.
  saltShaker = nullptr;
  useShaker = false;
  eng::Routine spoonIn = slideIn({{spoon, kSlideIn}}, {.set = {&useSpoon}, .wake = {spoon}});
  co_await spoonIn;
}

// A frame of stirring. The first overlap swaps the raw contents for the dish; a spoon moved in
// the wok counts a step of the meter; at each threshold item 0 stays while 2 and 1 take turns.
void MuttonPaneerMaking::stir() {
  // Set again on each stirring frame, as a release clears it; follow() uses it to keep the spoon
  // in the wok.
  mixing = true;
  // This repeats on every stirring frame, which is harmless because it sets fixed scales and does
  // not shrink by steps.
  for (GameObject* o : {panOil, onion, tomato, chilli, salt, peas, ginger, redPepper, turmeric})
    scaleNow(o, {0, 0, 0});
  scaleNow(potMuttonPaneer, {1, 1, 0});
  setLayer(spoon, DrawLayer::Default);
  // About 20 counted steps bring amount from 0 to 0.2, the first threshold. checkVal goes in by
  // address so that it can move on by 0.2, to 0.4, for the next one.
  const MeterTick t = advance(kStirring, amount, a == 0, &checkVal);
  if (t.counted) {
    show(indicator2, false);
    if (imageCounter) imageCounter->setFillAmount(amount);
  }
  if (t.threshold) {
    // n is a member because the turn has to be remembered from one threshold to the next.
    takeTurns(MPanim, n, 1, 2, {0});
    logNumber(t.passed);
  }
  // The end is read from the image's fill and not from amount, so imageCounter must be set for
  // stirring to finish.
  if (imageCounter && imageCounter->fillAmount() >= 1) finishStirring();
}

// The spoon goes home on its own and only the switch is in play, to turn the stove off; the
// grip stays a stirring one until then.
void MuttonPaneerMaking::finishStirring() {
  show(indicator2, false);
  for (GameObject* o : MPanim) show(o, false);
  show(potMuttonPaneer, false);
  // From here on finalMix stands for the food in the wok; it is what the scoops take from.
  show(finalMix);
  // Lets go of the spoon before the tween below, so that the held position and the flight home do
  // not both move it.
  selectedItem = nullptr;
  // stir() put the spoon on the default layer; this lifts it back for the flight.
  setLayer(spoon, DrawLayer::Drag);
  // Not waited for: the lines below take effect while the spoon is still moving.
  tweens().move(spoon, previousPosition, 1.0f);
  useSpoon = false;
  // False puts the switch in play, not out of it.
  useSwitch = false;
  show(indicator);
  stop = false;
}

// Each flag says that its item has come into play, and the pointer test guards against one that is
// already used up.
void MuttonPaneerMaking::reenableAnimations() {
  if (useOil && oilPitcher) setAnimation(oilPitcher, true);
  if (pourVege && vegeBowl) setAnimation(vegeBowl, true);
  if (vegePut && rpJarLid) setAnimation(rpJarLid, true);
  if (lidOff && rpJar) setAnimation(rpJar, true);
  if (lidOff1 && tJar) setAnimation(tJar, true);
  if (useShaker && saltShaker) setAnimation(saltShaker, true);
  if (useSpoon && spoon) setAnimation(spoon, true);
}

// Only the stirring grip ends here. amount, checkVal and n are kept, so a spoon let go halfway
// carries on from the same meter reading when it is taken up again.
void MuttonPaneerMaking::afterRelease() { mixing = false; }

}  // namespace game

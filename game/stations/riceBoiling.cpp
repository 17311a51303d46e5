/*
 * Runs the rice station as a chain of steps in which a press or a drop starts a routine, and the
 * routine opens the way to the next step. press finds the current item by testing pointers and
 * flags in a fixed order; clearing the pointer or flag of a used item is what lets a later branch
 * have its turn. targets picks the routine for the item being held. The water and rice pours are
 * split in two: the first routine moves and tilts, the second fills the pot and brings in the next
 * item.
 */
#include "game/stations/riceBoiling.h"

#include "engine/core/world.h"
#include "game/game.h"
#include "game/shell/LoadingScene.h"
#include "game/stations/StationTable.h"

namespace game {

using eng::Access;
using eng::Vec3;
using eng::waitSeconds;
using eng::waitTween;

namespace {
const Vec3 kPourPoint{-0.98f, 1.28f, 0};
const Vec3 kShakePoint{-0.86f, 1.07f, 0};
// The jug, the raw rice bowl, the salt shaker and the spoon all slide to this one place, so the
// jug and the bowl are hidden before their successor arrives.
const Vec3 kSlideIn{-3, -1, 0};
const Vec3 kAbovePot{0.9f, 0.79f, 0};
// Same x as kAbovePot and 0.71 lower, so the spoon dips straight down.
const Vec3 kInPot{0.9f, 0.08f, 0};
const Vec3 kAboveBowl{3.77f, 0.19f, 0};
}  // namespace

riceBoiling::riceBoiling() : Station(stationConfig("riceBoiling")) {}

void riceBoiling::describeStation(eng::Fields& f) {
  f.field("jug", jug);
  f.field("jugWater", jugWater);
  f.field("jugWater1", jugWater1);
  f.field("riceBowl", riceBowl);
  f.field("uncookedRice", uncookedRice);
  f.field("riceBowl2", riceBowl2);
  f.field("cookedRice", cookedRice);
  f.field("saltShaker", saltShaker);
  f.field("pot", pot);
  f.field("lid", lid);
  f.field("closedLid", closedLid);
  // switchButton, onlight, offlight and switchSound are inherited from Station but are listed here
  // with the station's own fields.
  f.field("switchButton", switchButton);
  f.field("onlight", onlight);
  f.field("offlight", offlight);
  f.field("water", water);
  f.field("rice", rice);
  f.field("potRice", potRice);
  f.field("salt", salt);
  f.field("spoon", spoon);
  f.field("spoonCollider", spoonCollider);
  f.field("spoonRice", spoonRice);
  f.field("waterPouringSound", waterPouringSound);
  f.field("ShakerSound", ShakerSound);
  f.field("riceSound", riceSound);
  f.field("rice1Sound", rice1Sound);
  f.field("machineSound", machineSound);
  f.field("lidCloseSound", lidCloseSound);
  f.field("lidOpenSound", lidOpenSound);
  f.field("switchSound", switchSound);
  f.field("waterPS", waterPS);
  f.field("saltPS", saltPS);
  f.field("ricePS", ricePS);
  f.field("rice1PS", rice1PS);
  f.field("steamPS", steamPS);
  f.field("closeLid", closeLid, Access::Private);
  f.field("riceCooked", riceCooked, Access::Private);
  f.field("useSpoon", useSpoon, Access::Private);
  f.field("useSalt", useSalt, Access::Private);
  f.field("waterPoured", waterPoured, Access::Private);
  f.field("val", val, Access::Private);
  f.field("val1", val1, Access::Private);
  f.field("counter", counter, Access::Private);
}

void riceBoiling::awake() {
  if (button)
    if (auto* b = button->get<eng::UIButton>()) b->addListener([this] { GoToNextScene(); });
}

void riceBoiling::resetPhase() {
  closeLid = false;
  riceCooked = false;
  useSpoon = false;
  useSalt = false;
  waterPoured = false;
  val = 1.5f;
  val1 = 0;
  counter = 0;
}

eng::Routine riceBoiling::open() {
  // The jug slides in; it can be taken only once it has arrived.
  co_await waitTween(tweens().move(jug, kSlideIn, 1.0f));
  setAnimation(jug, true);
  stop = false;
}

// The order of the branches is the order of the recipe. An item that is still set blocks those
// below it: the lid cannot be reached while saltShaker is set, even though lid itself is set from
// the start.
void riceBoiling::press() {
  if (jug) {
    if (hit(jug)) pick(jug, true, indicator);
  } else if (riceBowl && waterPoured) {
    if (hit(riceBowl)) pick(riceBowl, true, indicator);
  } else if (saltShaker) {
    if (hit(saltShaker)) pick(saltShaker, true, indicator);
  } else if (lid && closeLid) {
    if (hit(lid)) putLidOn();
  } else if (switchButton) {
    if (hit(switchButton)) startCooking();
  } else if (closedLid && riceCooked) {
    if (hit(closedLid)) openPot();
  } else if (spoon && useSpoon) {
    if (hit(spoon, true)) pickSpoon(spoon, indicator);
  }
}

void riceBoiling::putLidOn() {
  playEffect(lidCloseSound);
  if (indicator1) {
    indicator1->setPosition({0.6f, -1.55f, 0});
    show(indicator1);
  }
  // The lid is only hidden and keeps its pointer, because openPot shows it again. Clearing
  // closeLid is what moves press on to the switch.
  show(lid, false);
  show(closedLid);
  closeLid = false;
}

void riceBoiling::startCooking() {
  playEffect(switchSound);
  // With the pointer gone a second press cannot start cook again. Until cook sets riceCooked, the
  // remaining branches of press fail too, so presses during cooking do nothing.
  switchButton = nullptr;
  show(onlight);
  show(offlight, false);
  show(indicator1, false);
  // The hint is moved while hidden; cook shows it at this place once the rice is done.
  if (indicator1) indicator1->setPosition({0.8f, -0.5f, 0});
  playLoop(machineSound);
  startRoutine(cook());
}

eng::Routine riceBoiling::cook() {
  co_await waitSeconds(5.0f);
  stopLoop();
  show(rice, false);
  show(water, false);
  show(salt, false);
  show(potRice);
  show(onlight, false);
  show(offlight);
  halt(steamPS);
  completeStep();
  // Not awaited: the spoon and the serving bowl slide in together, both for 1 s, and the wait on
  // the bowl covers both.
  tweens().move(spoon, kSlideIn, 1.0f);
  co_await waitTween(tweens().move(riceBowl2, {3, -1, 0}, 1.0f));
  show(indicator1);
  riceCooked = true;
  stop = false;
}

void riceBoiling::openPot() {
  playEffect(lidOpenSound);
  show(closedLid, false);
  show(lid);
  riceCooked = false;
  setAnimation(spoon, true);
  show(indicator1, false);
  useSpoon = true;
  // Both lid pointers go, so press falls through to the spoon. The lid object itself stays
  // visible.
  lid = nullptr;
  closedLid = nullptr;
}

// Needs a selectedItem, which is read without a test. Items are told apart by their object names,
// so renaming one in the scene breaks its drop. The spoon reports true even when it touches
// neither target, while the other items report false on a miss.
bool riceBoiling::targets() {
  eng::GameObject* item = selectedItem;
  if (item->name == "jug back") {
    if (!overlaps(item, pot)) return false;
    startRoutine(pourWater());
  } else if (item->name == "bowl") {
    if (!overlaps(item, pot)) return false;
    startRoutine(pourRice());
  } else if (item->name == "salt") {
    if (!overlaps(item, pot)) return false;
    startRoutine(shakeSalt());
  } else if (item->name == "spoon") {
    // The spoon's tests leave lastPosition where it was.
    if (!occupied && overlaps(spoonCollider, pot, true))
      startRoutine(scoop());
    else if (occupied && overlaps(spoonCollider, riceBowl2, true))
      startRoutine(serve());
    return true;
  } else {
    return false;
  }
  return true;
}

// Each drop clears the hold and the first hint; `stop` stays set until the step is over.
eng::Routine riceBoiling::pourWater() {
  eng::GameObject* j = jug;
  selectedItem = nullptr;
  show(indicator, false);
  co_await waitTween(tweens().move(j, kPourPoint, 0.5f));
  co_await waitTween(tweens().rotateBy(j, -100, 0.5f));
  tint(jugWater, {255, 255, 255, 0});
  tint(jugWater1, {255, 255, 255, 255});
  play(waterPS);
  // The fade lasts 2 s to match delay, which waits 1 s and then grows the pot's water for 1 s, so
  // the jug empties just as the pot fills.
  if (auto* s = spriteOf(jugWater1)) tweens().fade(s, 0, 2.0f);
  startRoutine(delay());
}

eng::Routine riceBoiling::delay() {
  eng::GameObject* j = jug;
  co_await waitSeconds(1.0f);
  playEffect(waterPouringSound);
  co_await waitTween(tweens().scale(water, 1, 1.0f));
  halt(waterPS);
  completeStep();
  // Undoes the -100 turn made by pourWater; the two angles must stay equal and opposite.
  co_await waitTween(tweens().rotateBy(j, 100, 0.5f));
  co_await waitTween(tweens().move(j, previousPosition, 0.8f));
  show(j, false);
  jug = nullptr;
  co_await waitTween(tweens().move(riceBowl, kSlideIn, 1.0f));
  setAnimation(riceBowl, true);
  // Set only after the bowl has arrived, since press takes the bowl as soon as this is true and
  // reenableAnimations animates it.
  waterPoured = true;
  stop = false;
}

eng::Routine riceBoiling::pourRice() {
  eng::GameObject* b = riceBowl;
  selectedItem = nullptr;
  show(indicator, false);
  co_await waitTween(tweens().move(b, kPourPoint, 0.5f));
  co_await waitTween(tweens().rotateBy(b, -60, 0.5f));
  play(ricePS);
  if (auto* s = spriteOf(uncookedRice)) tweens().fade(s, 0, 2.0f);
  startRoutine(delay1());
}

eng::Routine riceBoiling::delay1() {
  eng::GameObject* b = riceBowl;
  co_await waitSeconds(1.0f);
  playEffect(riceSound);
  co_await waitTween(tweens().scale(rice, 1, 1.0f));
  halt(ricePS);
  completeStep();
  co_await waitTween(tweens().rotateBy(b, 60, 0.5f));
  co_await waitTween(tweens().move(b, previousPosition, 0.8f));
  show(b, false);
  // Cleared together with riceBowl, so that reenableAnimations does not go on to animate a bowl
  // that is no longer there.
  waterPoured = false;
  riceBowl = nullptr;
  co_await waitTween(tweens().move(saltShaker, kSlideIn, 1.0f));
  setAnimation(saltShaker, true);
  // Read by reenableAnimations alone; press goes by the saltShaker pointer.
  useSalt = true;
  stop = false;
}

// The salt goes in; then the lid is to be put on.
eng::Routine riceBoiling::shakeSalt() {
  selectedItem = nullptr;
  show(indicator, false);
  co_await shakeTwice(saltShaker, kPourPoint, kShakePoint, salt, ShakerSound, saltPS);
  saltShaker = nullptr;
  useSalt = false;
  closeLid = true;
  show(indicator1);
  stop = false;
}

eng::Routine riceBoiling::scoop() {
  eng::GameObject* sp = spoon;
  selectedItem = nullptr;
  show(indicator, false);
  co_await dipSpoon(sp, kAbovePot, kInPot);
  // The pot's rice shrinks from 1.5 to 1.0 on the first scoop and to 0.5 on the second, so some is
  // left in the pot. This tween, the spoon's filling and the turn run side by side for 1 s, and
  // only the turn is awaited.
  val -= 0.5f;
  tweens().scale(potRice, val, 1.0f);
  if (spoonRice) tweens().scale(spoonRice, Vec3{0.5f, 0.7f, spoonRice->localScale().z}, 1.0f);
  co_await waitTween(tweens().rotateBy(sp, -30, 1.0f));
  co_await carrySpoon(sp, kAbovePot);
  // From here targets tests the spoon against the serving bowl instead of the pot, until serve
  // clears it.
  occupied = true;
  stop = false;
}

eng::Routine riceBoiling::serve() {
  eng::GameObject* sp = spoon;
  selectedItem = nullptr;
  show(indicator2, false);
  co_await tipSpoon(sp, kAboveBowl, rice1PS);
  playEffect(rice1Sound);
  // Grows the served rice from 0 to 0.5 and then to 1.0, full size after two servings.
  val1 += 0.5f;
  tweens().scale(cookedRice, val1, 1.0f);
  if (spoonRice)
    co_await waitTween(tweens().scale(spoonRice, Vec3{0, 0, spoonRice->localScale().z}, 1.0f));
  co_await carrySpoon(sp, previousPosition);
  occupied = false;
  ++counter;
  stop = false;
  // After the first serving useSpoon and spoon are still set, so the player can scoop again.
  if (counter < 2) co_return;
  // Both servings are in: the bowl goes to the middle of the table.
  counter = 0;
  useSpoon = false;
  show(sp, false);
  spoon = nullptr;
  show(pot, false);
  co_await waitTween(tweens().move(riceBowl2, {0, -1, 0}, 1.0f));
  finish();
}

// Each flag is true only while its item is set and in turn, so no pointer test is needed beyond
// the jug's.
void riceBoiling::reenableAnimations() {
  if (jug) setAnimation(jug, true);
  if (waterPoured) setAnimation(riceBowl, true);
  if (useSalt) setAnimation(saltShaker, true);
  if (useSpoon) setAnimation(spoon, true);
}

void riceBoiling::GoToNextScene() { startRoutine(change()); }

eng::Routine riceBoiling::change() {
  co_await waitSeconds(1.0f);
  // Any choice other than 0 or 1 loads nothing.
  if (choice() == 0)
    LoadingScene::LoadScene(world(), 5);
  else if (choice() == 1)
    LoadingScene::LoadScene(world(), 6);
}

}  // namespace game

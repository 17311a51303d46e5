/*
 * Runs the rice station as a chain of steps held in pointers and flags. press() picks the current
 * step from whichever pointer is still set and whichever flag is up; targets() then starts the
 * routine for an item held over its goal. Those routines clear the finished item's pointer and
 * raise the next flag, which moves press() along. The lid, switch and closed lid are handled by
 * the press alone, without any dragging. After the last step the next button leads to change(),
 * which loads another scene.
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

namespace {
const Vec3 kPourPoint{-0.98f, 1.28f, 0};
// Lies 0.12 to the right of kPourPoint and 0.21 below it; shakeTwice() is given both.
const Vec3 kShakePoint{-0.86f, 1.07f, 0};
// Shared by the jug, rice bowl, shaker and spoon. The serving bowl, which comes together with the
// spoon, uses x = 3 instead and so keeps to the other side.
const Vec3 kSlideIn{-3, -1, 0};
const Vec3 kAbovePot{0.9f, 0.79f, 0};
// Same x as kAbovePot and 0.71 lower, so the two points lie on one vertical line.
const Vec3 kInPot{0.9f, 0.08f, 0};
const Vec3 kAboveBowl{3.77f, 0.19f, 0};
}  // namespace

riceBoiling::riceBoiling() : Station(stationConfig("riceBoiling")) {}

// switchButton, onlight, offlight and switchSound are inherited from Station, yet they are listed
// here. The progress fields are marked Access::Private.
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

// The listener captures `this`, so the station must live as long as the button can call it.
// Without a button, or a UIButton on it, nothing is bound.
void riceBoiling::awake() {
  if (button)
    if (auto* b = button->get<eng::UIButton>()) b->addListener([this] { GoToNextScene(); });
}

// Rewinds flags and levels only. Pointers nulled during play, such as lid, closedLid and
// saltShaker, are not restored here.
void riceBoiling::resetPhase() {
  closeLid = false;
  riceCooked = false;
  useSpoon = false;
  useSalt = false;
  waterPoured = false;
  // Level handed to scoop() for the pot, with 0.5 to take each time: two scoops account for 1.0 of
  // the 1.5. Keep it equal to the initialiser in the header.
  val = 1.5f;
  val1 = 0;
  counter = 0;
}

eng::Routine riceBoiling::open() {
  // The jug slides in; it can be taken only once it has arrived.
  eng::Routine jugIn = slideIn({{jug, kSlideIn}}, {.wake = {jug}});
  co_await jugIn;
}

// The order of the branches is the order of the recipe, and only the first that applies is tested.
// A non-null switchButton hides the two branches below it, so the closed lid and the spoon can be
// reached only once that pointer is null.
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
  show(lid, false);
  show(closedLid);
  // Lowering the flag lets press() fall through to the switch, although lid itself is still set;
  // openPot() needs that pointer later.
  closeLid = false;
}

void riceBoiling::startCooking() {
  show(indicator1, false);
  // Moved while hidden: this is where the hint reappears when cook() shows it again for the closed
  // lid.
  if (indicator1) indicator1->setPosition({0.8f, -0.5f, 0});
  startRoutine(cook());
}

// The cooker runs; then the rice is done and the spoon and the serving bowl come.
eng::Routine riceBoiling::cook() {
  co_await runMachine({.loop = machineSound, .seconds = 5});
  // The raw ingredients are swapped for one cooked object, potRice, which is also what scoop()
  // works on.
  show(rice, false);
  show(water, false);
  show(salt, false);
  show(potRice);
  halt(steamPS);
  completeStep();
  // riceCooked is left to slideIn() to set; until it is true, press() doesn't test the closed lid.
  eng::Routine servingIn = slideIn({{spoon, kSlideIn}, {riceBowl2, {3, -1, 0}}},
                                   {.set = {&riceCooked}, .show = {indicator1}});
  co_await servingIn;
}

void riceBoiling::openPot() {
  playEffect(lidOpenSound);
  show(closedLid, false);
  show(lid);
  riceCooked = false;
  setAnimation(spoon, true);
  show(indicator1, false);
  useSpoon = true;
  // Cleared last, since the calls above still need both objects. The open lid stays in view but
  // can't be pressed any more.
  lid = nullptr;
  closedLid = nullptr;
}

// Needs a non-null selectedItem. Items are told apart by their object names, not by pointer, so
// renaming "jug back", "bowl", "salt" or "spoon" in the scene breaks its step.
bool riceBoiling::targets() {
  eng::GameObject* item = selectedItem;
  if (item->name == "spoon") {
    // The spoon's tests leave lastPosition where it was.
    if (!occupied && overlaps(spoonCollider, pot, true))
      startRoutine(scoop({.spoon = spoon,
                          .hint = indicator,
                          .above = kAbovePot,
                          .in = kInPot,
                          .level = &val,
                          .take = 0.5f,
                          .pot = potRice,
                          .load = {spoonRice, {0.5f, 0.7f, 0}, ScaleTo::XY}}));
    else if (occupied && overlaps(spoonCollider, riceBowl2, true))
      startRoutine(serve({.spoon = spoon,
                          .hint = indicator2,
                          .above = kAboveBowl,
                          .particles = rice1PS,
                          .sound = rice1Sound,
                          .level = &val1,
                          .bowl = cookedRice,
                          .unload = {spoonRice, {0, 0, 0}, ScaleTo::XY},
                          .counter = &counter,
                          .useSpoon = &useSpoon,
                          .spoonField = &spoon,
                          .putAway = {pot},
                          .toMiddle = {riceBowl2, {0, -1, 0}}}));
    // True even if neither spoon test matched, whereas the other items return false when they miss
    // the pot.
    return true;
  }
  if (!overlaps(item, pot)) return false;
  // Water, then the raw rice, from the same point over the pot; `stop` stays set until the
  // next item has slid in.
  if (item->name == "jug back")
    startRoutine(
        pour(waterJug({&jug, jugWater, jugWater1, waterPS, waterPouringSound, water}, indicator,
                      kPourPoint)
                 .then({{riceBowl, kSlideIn}}, {.set = {&waterPoured}, .wake = {riceBowl}})));
  else if (item->name == "bowl")
    startRoutine(pour(grainBowl({&riceBowl, uncookedRice, ricePS, rice, nullptr, riceSound},
                                indicator, kPourPoint)
                          .then({{saltShaker, kSlideIn}}, {.set = {&useSalt}, .wake = {saltShaker}},
                                {&waterPoured})));
  else if (item->name == "salt")
    startRoutine(shakeSalt());
  else
    return false;
  return true;
}

// The salt goes in; then the lid is to be put on.
eng::Routine riceBoiling::shakeSalt() {
  dropped(indicator);
  co_await shakeTwice(saltShaker, kPourPoint, kShakePoint, salt, ShakerSound, saltPS);
  saltShaker = nullptr;
  useSalt = false;
  // Without this flag press() would skip the lid and go straight to the switch, as saltShaker is
  // now null.
  closeLid = true;
  show(indicator1);
  stop = false;
}

// The jug goes by its pointer alone because it comes first; later items go by their flags, as
// their pointers are set long before their turn.
void riceBoiling::reenableAnimations() {
  if (jug) setAnimation(jug, true);
  if (waterPoured) setAnimation(riceBowl, true);
  if (useSalt) setAnimation(saltShaker, true);
  if (useSpoon) setAnimation(spoon, true);
}

void riceBoiling::GoToNextScene() { startRoutine(change()); }

eng::Routine riceBoiling::change() {
  co_await waitSeconds(1.0f);
  // The dish is read after the wait. A choice other than 0 or 1 loads nothing and the scene stays.
  if (choice() == 0)
    LoadingScene::LoadScene(world(), 5);
  else if (choice() == 1)
    LoadingScene::LoadScene(world(), 6);
}

}  // namespace game

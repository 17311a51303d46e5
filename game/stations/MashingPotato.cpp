#include "game/stations/MashingPotato.h"

#include <algorithm>

#include "engine/core/world.h"
#include "game/stations/StationTable.h"

namespace game {

using eng::Access;
using eng::waitTween;

namespace {
const eng::Vec3 kSlideIn{-3, -1, 0};
const eng::Vec3 kShakeHigh{-0.7f, 0, 0};
const eng::Vec3 kShakeLow{-0.63f, -0.1f, 0};
const eng::Vec3 kScoopPoint{0.8f, -0.15f, 0};
const eng::Vec3 kSpoonRest{0.8f, 0.2f, 0};  // where the full spoon waits
const eng::Vec3 kTipPoint{3.66f, 0.15f, 0};
const ClampBox kMashBox{-0.4f, 0.3f, -0.45f, 0.35f};
}  // namespace

MashingPotato::MashingPotato() : Station(stationConfig("MashingPotato")) {}

void MashingPotato::describeStation(eng::Fields& f) {
  f.field("plate", plate);
  f.field("uncookedPotato", uncookedPotato);
  f.field("potato", potato);
  f.field("potatoR", potatoR);
  f.field("bowl", bowl);
  f.field("vegeBowl", vegeBowl);
  f.field("uncookedOnion", uncookedOnion);
  f.field("uncookedTomato", uncookedTomato);
  f.field("uncookedChilli", uncookedChilli);
  f.field("uncookedCorriender", uncookedCorriender);
  f.field("onion", onion);
  f.field("tomato", tomato);
  f.field("chilli", chilli);
  f.field("corriender", corriender);
  f.field("rpJarLid", rpJarLid);
  f.field("rpJar", rpJar);
  f.field("rpJarTilt", rpJarTilt);
  f.field("redPepper", redPepper);
  f.field("saltShaker", saltShaker);
  f.field("salt", salt);
  f.field("masher", masher);
  f.field("masherCollider", masherCollider);
  f.field("mashBoundary", mashBoundary);
  f.field("mashPotato", mashPotato);
  f.field("spoon", spoon);
  f.field("spoonCollider", spoonCollider);
  f.field("spoonPotato", spoonPotato);
  f.field("mBowl", mBowl);
  f.field("mashedPotate", mashedPotate);
  f.field("lidsSound", lidsSound);
  f.field("vegeSound", vegeSound);
  f.field("rpSound", rpSound);
  f.field("shakerSound", shakerSound);
  f.field("mashingSound", mashingSound);
  f.field("vegePS", vegePS);
  f.field("rpPS", rpPS);
  f.field("saltPS", saltPS);
  f.field("creamPS", creamPS);
  f.field("completePS1", completePS1);
  f.field("putPotato", putPotato, Access::Private);
  f.field("useLid", useLid, Access::Private);
  f.field("useJar", useJar, Access::Private);
  f.field("useShaker", useShaker, Access::Private);
  f.field("useMasher", useMasher, Access::Private);
  f.field("useSpoon", useSpoon, Access::Private);
  f.field("mash", mash, Access::Private);
  f.field("once", once, Access::Private);
  f.field("val", val, Access::Private);
  f.field("val1", val1, Access::Private);
  f.field("val2", val2, Access::Private);
  f.field("amount", amount, Access::Private);
}

void MashingPotato::resetPhase() {
  putPotato = false;
  useLid = false;
  useJar = false;
  useShaker = false;
  useMasher = false;
  useSpoon = false;
  mash = false;
  once = false;
  val = 0;
  val1 = 1;
  val2 = 1;
  amount = 0;
}

// The plate of potatoes slides in; no hint at the opening.
eng::Routine MashingPotato::open() {
  Arrival a{.wake = uncookedPotato};
  if (!uncookedPotato.empty()) a.set = {&putPotato};
  eng::Routine in = slideIn({{plate, kSlideIn}}, a);
  co_await in;
}

// The first candidate that applies is the only one tested.
void MashingPotato::press() {
  if (!uncookedPotato.empty()) {
    pickFromList(uncookedPotato, firstHit(uncookedPotato), true, indicator);
  } else if (vegeBowl) {
    if (hit(vegeBowl)) pick(vegeBowl, true, indicator);
  } else if (rpJarLid && !useLid) {
    // Every press lifts the lid again from where it is; its end applies once.
    if (hit(rpJarLid))
      startRoutine(
          liftLid(jarLid(rpJarLid, lidsSound, 0, {.set = {&useLid, &useJar}, .wake = {rpJar}})));
  } else if (rpJar) {
    if (hit(rpJar)) pick(rpJar, true, indicator);
  } else if (saltShaker) {
    if (hit(saltShaker)) pick(saltShaker, true, indicator);
  } else if (masher) {
    if (hit(masher)) pick(masher, true, indicator);
  } else if (spoon && useSpoon) {
    if (hit(spoon, true)) pickSpoon(spoon, indicator);
  }
}

// In the bowl the masher keeps within the mash.
void MashingPotato::follow() {
  selectedItem->setPosition(mash && selectedItem == masher ? kMashBox.clamp(location) : location);
}

bool MashingPotato::targets() {
  eng::GameObject* item = selectedItem;
  const std::string& name = item->name;
  // The masher and the spoon test on every frame: their tests keep lastPosition as it was.
  if (name == "masher") {
    masherMoved();
    return true;
  }
  if (name == "spoon") {
    if (!occupied && overlaps(spoonCollider, bowl, true))
      startRoutine(scoop(spoonful()));
    else if (occupied && overlaps(spoonCollider, mBowl, true))
      startRoutine(serve(serving()));
    return true;
  }
  if (!overlaps(item, bowl)) return false;
  if (std::find(uncookedPotato.begin(), uncookedPotato.end(), item) != uncookedPotato.end()) {
    // The bowl shows its own potatoes in their order; after the last, the bowl of vegetables
    // slides in, and can be taken on its way.
    if (dropInto(item, uncookedPotato, potato, potatoR, indicator)) {
      play(completePS);
      show(plate, false);
      startRoutine(slideIn({{vegeBowl, kSlideIn}}, {.wake = {vegeBowl}}));
    }
  } else if (name == "bowl (1)") {
    startRoutine(pour(vegetablePour()));
  } else if (name == "red chili") {
    useJar = false;
    startRoutine(pour(chiliPour()));
  } else if (name == "salt") {
    startRoutine(shakeSalt());
  } else {
    return false;
  }
  return true;
}

// The vegetables tip in; then the chili jar comes with its lid on.
Pour MashingPotato::vegetablePour() {
  return vegetableBowl({&vegeBowl,
                        {uncookedOnion, uncookedTomato, uncookedChilli, uncookedCorriender},
                        {onion, tomato, corriender, chilli},
                        vegePS,
                        vegeSound},
                       indicator, {-0.98f, 0.5f, 0})
      .then({{rpJarLid, {-3, -0.5f, 0}}, {rpJar, kSlideIn}}, {.wake = {rpJarLid}});
}

// The jar pours tilted; upright again it goes home and, with its lid, away; the salt comes.
Pour MashingPotato::chiliPour() {
  return spiceJar({&rpJar, rpJarTilt, rpJarLid, rpPS, rpSound, redPepper}, indicator,
                  {-0.98f, 0, 0})
      .then({{saltShaker, kSlideIn}}, {.set = {&useShaker}, .wake = {saltShaker}});
}

// Two quick shakes over the bowl, the salt growing to half and then full, done before the
// shaker tips back; then the masher comes.
eng::Routine MashingPotato::shakeSalt() {
  eng::GameObject* shaker = saltShaker;
  useShaker = false;
  dropped(indicator);
  co_await shakeTwice(shaker, kShakeHigh, kShakeLow, salt, shakerSound, saltPS,
                      {.firstDown = 0.3f, .up = 0.3f, .down = 0.5f, .doneBeforeTipBack = true});
  saltShaker = nullptr;
  eng::Routine in = slideIn({{masher, kSlideIn}}, {.set = {&useMasher}, .wake = {masher}});
  co_await in;
}

// The masher's head: into the bowl starts mashing; in the boundary it counts a stroke, once
// until it has been lifted out and to the top of its range.
void MashingPotato::masherMoved() {
  if (!mash && overlaps(masherCollider, bowl, true)) {
    mash = true;
    show(indicator, false);
    show(indicator1);
    setLayer(masher, eng::DrawLayer::Default);
  } else if (overlaps(masherCollider, mashBoundary, true)) {
    if (!once) stroke();
  } else if (masher->position().y >= kMashBox.top) {
    once = false;
  }
}

void MashingPotato::stroke() {
  val += 0.35f;
  val1 -= 0.35f;
  playEffect(mashingSound);
  const std::vector<eng::GameObject*> squashed{onion, tomato, corriender, chilli, salt, redPepper};
  auto squash = [&](float y) {
    for (eng::GameObject* o : squashed)
      if (o) o->setLocalScale({1, y, 0});
    for (eng::GameObject* o : potatoR)
      if (o) o->setLocalScale({1, y, 0});
  };
  if (mashPotato) mashPotato->setLocalScale({1, val, 0});
  squash(val1);
  once = true;
  if (val < 1) return;
  // The third stroke: all is mash; the masher goes home and the spoon and serving bowl come.
  useMasher = false;
  squash(0);
  val = 0;
  dropped(indicator1);
  mash = false;
  completeStep();
  startRoutine(masherHome());
}

eng::Routine MashingPotato::masherHome() {
  eng::GameObject* m = masher;
  setLayer(m, eng::DrawLayer::Drag);
  co_await waitTween(tweens().move(m, previousPosition, 1.0f));
  show(m, false);
  masher = nullptr;
  eng::Routine in =
      slideIn({{spoon, kSlideIn}, {mBowl, {3, -1, 0}}}, {.set = {&useSpoon}, .wake = {spoon}});
  co_await in;
}

// A spoonful straight from the mixing bowl; the full spoon rests above it.
Scoop MashingPotato::spoonful() {
  return {.spoon = spoon,
          .hint = indicator,
          .above = kSpoonRest,
          .in = kScoopPoint,
          .straightIn = true,
          .level = &val2,
          .take = 0.35f,
          .pot = mashPotato,
          .potAxes = ScaleTo::Y,
          .load = {spoonPotato, {1, 1, 1}},
          .turn = -40};
}

// Tipped into the serving bowl, it sparkles once home; the third spoonful fills the bowl,
// which takes the middle.
Serve MashingPotato::serving() {
  return {.spoon = spoon,
          .hint = indicator2,
          .above = kTipPoint,
          .particles = creamPS,
          .level = &amount,
          .give = 0.35f,
          .bowl = mashedPotate,
          .turn = 40,
          .unload = {spoonPotato, {0, 0, 0}},
          .served = completePS1,
          .servedAtHome = true,
          .homeSeconds = 0.5f,
          .useSpoon = &useSpoon,
          .spoonField = &spoon,
          .putAway = {bowl},
          .toMiddle = {mBowl, {0, -1, 0}}};
}

void MashingPotato::reenableAnimations() {
  if (putPotato)
    for (eng::GameObject* o : uncookedPotato) setAnimation(o, true);
  if (useJar && rpJar) setAnimation(rpJar, true);
  if (useSpoon && spoon) setAnimation(spoon, true);
  if (useShaker && saltShaker) setAnimation(saltShaker, true);
  if (useMasher && masher) setAnimation(masher, true);
}

void MashingPotato::afterRelease() { mash = false; }

}  // namespace game

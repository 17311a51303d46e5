#include "game/stations/IdliMaking.h"

#include "engine/core/world.h"
#include "game/stations/StationSteps.h"
#include "game/stations/StationTable.h"

namespace game {

using eng::Access;
using eng::DrawLayer;
using eng::GameObject;
using eng::Vec3;
using eng::waitSeconds;
using eng::waitTween;

namespace {
const Vec3 kSpoonIn{3.15f, -1.13f, 0};
const Vec3 kBowlIn{-3.4f, -1.38f, 0};
const Vec3 kInBowl{-2.5f, -0.5f, 0};
const Vec3 kAboveBowl{-2.5f, 0.3f, 0};
const Vec3 kClipperIn{-3.35f, -1.15f, 0};
const Vec3 kPlateIn{3.18f, -1.6f, 0};
const Vec3 kPlateMiddle{0, -1.6f, 0};
const Vec3 kLidHint{0.45f, -1.74f, 0};
const Vec3 kOnClipper{-0.76f, -0.7f, 0};  // where a lifted idli rides

template <typename T>
void eraseAt(std::vector<T>& v, size_t i) {
  if (i < v.size()) v.erase(v.begin() + static_cast<std::ptrdiff_t>(i));
}
}  // namespace

IdliMaking::IdliMaking() : Station(stationConfig("IdliMaking")) {}

void IdliMaking::describeStation(eng::Fields& f) {
  f.field("riceBowl", riceBowl);
  f.field("rice", rice);
  f.field("pot", pot);
  f.field("lid", lid);
  f.field("closedLid", closedLid);
  f.field("onlight", onlight);
  f.field("offlight", offlight);
  f.field("spoon", spoon);
  f.field("spoonCollider", spoonCollider);
  f.field("spoonRice", spoonRice);
  f.field("idliArea", idliArea);
  f.field("idliRice", idliRice);
  f.field("idliRice2", idliRice2);
  f.field("idliMould", idliMould);
  f.field("clipper", clipper);
  f.field("clipperCollider", clipperCollider);
  f.field("plate", plate);
  f.field("idliPlate", idliPlate);
  f.field("lidSound", lidSound);
  f.field("riceSound", riceSound);
  f.field("ricePS", ricePS);
  f.field("steamPS", steamPS);
  f.field("completePS2", completePS2);
  f.field("closeLid", closeLid, Access::Private);
  f.field("riceCooked", riceCooked, Access::Private);
  f.field("useSpoon", useSpoon, Access::Private);
  f.field("useClipper", useClipper, Access::Private);
  f.field("idliPicked", idliPicked, Access::Private);
  f.field("val", val, Access::Private);
  f.field("temp", temp, Access::Private);
}

void IdliMaking::resetPhase() {
  closeLid = false;
  riceCooked = false;
  useSpoon = false;
  useClipper = false;
  idliPicked = false;
  val = 1.5f;
  temp = nullptr;
}

eng::Routine IdliMaking::open() {
  // The spoon and the bowl slide in; the bowl's arrival opens the station.
  eng::Routine in = slideIn({{spoon, kSpoonIn}, {riceBowl, kBowlIn}}, {.wake = {spoon}});
  co_await in;
}

void IdliMaking::press() {
  if (spoon && !useSpoon) {
    if (hit(spoon, true)) pickSpoonHere();
  } else if (lid && closeLid) {
    if (hit(lid)) closeSteamer();
  } else if (closedLid && riceCooked) {
    if (hit(closedLid)) openSteamer();
  } else if (clipper && useClipper) {
    if (hit(clipper)) pick(clipper, true, idliPicked ? indicator3 : indicator1);
  }
}

// Taken full, the spoon keeps the place it was last taken from empty as its home.
void IdliMaking::pickSpoonHere() {
  if (!occupied) {
    pick(spoon, true, indicator);
    return;
  }
  const Vec3 home = previousPosition;
  pick(spoon, true, indicator1);
  previousPosition = home;
}

void IdliMaking::closeSteamer() {
  show(indicator2, false);
  if (indicator2) indicator2->setPosition(kLidHint);
  playEffect(lidSound);
  show(lid, false);
  show(closedLid);
  show(onlight);
  show(offlight, false);
  closeLid = false;
  play(steamPS);
  startRoutine(cook());
}

// Presses stay allowed while the idlis steam, but nothing answers them until the plate is in.
eng::Routine IdliMaking::cook() {
  co_await waitSeconds(5.0f);
  for (GameObject* b : idliRice2) show(b, false);
  for (size_t i = 0; i < idliMould.size() && i < idliRice2.size(); ++i) show(idliMould[i]);
  show(onlight, false);
  show(offlight);
  halt(steamPS);
  stopLoop();
  completeStep();
  eng::Routine in = slideIn({{clipper, kClipperIn}, {plate, kPlateIn}},
                            {.set = {&riceCooked}, .show = {indicator2}});
  co_await in;
}

void IdliMaking::openSteamer() {
  playEffect(lidSound);
  show(indicator2, false);
  show(closedLid, false);
  show(lid);
  riceCooked = false;
  useClipper = true;
  setAnimation(clipper, true);
  closedLid = nullptr;
  lid = nullptr;
}

bool IdliMaking::targets() {
  GameObject* item = selectedItem;
  if (item->name == "clipper") return clipperTargets();
  if (item->name != "spoon") return false;
  // The spoon's tests leave lastPosition where it was.
  if (!occupied) {
    if (overlaps(spoonCollider, riceBowl, true)) startRoutine(scoopBatter());
  } else if (int i = firstOverlap(idliArea, spoonCollider); i >= 0) {
    startRoutine(pourInto(static_cast<size_t>(i)));
  }
  return true;
}

eng::Routine IdliMaking::scoopBatter() {
  GameObject* sp = spoon;
  dropped(indicator);  // `stop` stays set until the spoon waits full above the bowl
  co_await waitTween(tweens().move(sp, kInBowl, 1.0f));
  setLayer(sp, DrawLayer::Default);
  tweens().rotateBy(sp, -30, 1.0f);
  val -= 0.25f;
  tweens().scale(rice, val, 1.0f);
  co_await waitTween(scaleTo({spoonRice, {0.5f, 0.7f, 0}, ScaleTo::XY}, 1.0f));
  co_await carrySpoon(sp, kAboveBowl);
  occupied = true;
  stop = false;
}

// The full spoon tips over the cavity, its batter fills it, and the spoon goes home.
eng::Routine IdliMaking::pourInto(size_t cavity) {
  GameObject* sp = spoon;
  GameObject* bowl = riceBowl;
  const Vec3 at = idliArea[cavity]->position();
  dropped(indicator1);
  co_await tipSpoon(sp, {at.x + 1, at.y + 1, 0}, ricePS);
  setLayer(sp, DrawLayer::Drag);
  playEffect(riceSound);
  if (cavity < idliRice.size()) tweens().scale(idliRice[cavity], 1, 1.0f);
  co_await waitTween(scaleTo({spoonRice, {0, 0, 0}, ScaleTo::XY}, 1.0f));
  completeStep();
  co_await waitTween(tweens().move(sp, previousPosition, 0.5f));
  setLayer(sp, DrawLayer::Default);
  setAnimation(sp, true);
  occupied = false;
  eraseAt(idliArea, cavity);
  eraseAt(idliRice, cavity);
  if (idliArea.empty()) {
    // Every cavity is full: the lid is next.
    useSpoon = true;
    closeLid = true;
    show(indicator2);
    show(sp, false);
    show(bowl, false);
  }
  stop = false;
}

bool IdliMaking::clipperTargets() {
  const Grip grip{
      .grip = clipperCollider, .hold = kOnClipper, .emptyHint = indicator1, .fullHint = indicator3};
  if (!idliPicked) {
    const int i = lift(grip, idliMould);
    if (i < 0) return false;
    idliPicked = true;
    temp = idliMould[static_cast<size_t>(i)];
    return true;  // the clipper stays held, carrying it
  }
  if (!handOver(grip, temp, plate, idliPlate, completePS2)) return false;
  std::erase(idliMould, temp);
  idliPicked = false;
  if (!idliPlate.empty()) return true;
  // The last idli is on the plate: the plate takes the middle of the table.
  stop = true;
  show(clipper, false);
  show(pot, false);
  startRoutine(slideIn({{plate, kPlateMiddle}}, {.opens = false, .finishes = true}));
  return true;
}

void IdliMaking::reenableAnimations() {
  if (!useSpoon) setAnimation(spoon, true);
  if (useClipper) setAnimation(clipper, true);
}

}  // namespace game

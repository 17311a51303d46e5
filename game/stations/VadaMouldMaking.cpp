#include "game/stations/VadaMouldMaking.h"

#include "engine/core/world.h"
#include "game/stations/StationSteps.h"
#include "game/stations/StationTable.h"

namespace game {

using eng::Access;
using eng::Vec3;
using eng::waitSeconds;
using eng::waitTween;

namespace {
const Vec3 kSpoonIn{3.15f, -1.13f, 0};
const Vec3 kBowlIn{-3.4f, -1.38f, 0};
const Vec3 kInBowl{-3, -0.5f, 0};
const Vec3 kAboveBowl{-3, 0.3f, 0};  // where the full ladle waits
const Vec3 kLidHint{0.45f, -1.74f, 0};
const Vec3 kClipperIn{-3.35f, -1.15f, 0};
const Vec3 kPlateIn{3.18f, -1.6f, 0};
const Vec3 kPlateMiddle{0, -1.6f, 0};
const Vec3 kInClipper{-0.76f, -0.7f, 0};
}  // namespace

VadaMouldMaking::VadaMouldMaking() : Station(stationConfig("VadaMouldMaking")) {}

void VadaMouldMaking::describeStation(eng::Fields& f) {
  f.field("riceBowl", riceBowl);
  f.field("rice", rice);
  f.field("pot", pot);
  f.field("lid", lid);
  f.field("closedLid", closedLid);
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
  f.field("creamSound", creamSound);
  f.field("creamPS", creamPS);
  f.field("steamPS", steamPS);
  f.field("completePS2", completePS2);
  f.field("closeLid", closeLid, Access::Private);
  f.field("riceCooked", riceCooked, Access::Private);
  f.field("useSpoon", useSpoon, Access::Private);
  f.field("useClipper", useClipper, Access::Private);
  f.field("vadaPicked", vadaPicked, Access::Private);
  f.field("val", val, Access::Private);
  f.field("temp", temp, Access::Private);
}

void VadaMouldMaking::resetPhase() {
  closeLid = false;
  riceCooked = false;
  useSpoon = false;
  useClipper = false;
  vadaPicked = false;
  val = 1;
  temp = nullptr;
}

eng::Routine VadaMouldMaking::open() {
  // The ladle and the bowl come in together; the ladle wakes when the bowl has arrived.
  eng::Routine in = slideIn({{spoon, kSpoonIn}, {riceBowl, kBowlIn}}, {.wake = {spoon}});
  co_await in;
}

void VadaMouldMaking::press() {
  if (spoon && !useSpoon) {
    if (hit(spoon, true)) pickLadle();
  } else if (lid && closeLid) {
    if (hit(lid)) closeMould();
  } else if (closedLid && riceCooked) {
    if (hit(closedLid)) openMould();
  } else if (clipper && useClipper) {
    if (hit(clipper)) pick(clipper, true, vadaPicked ? indicator3 : indicator1);
  }
}

// The empty ladle is taken from where it lies; the full one keeps that place as its home.
void VadaMouldMaking::pickLadle() {
  if (!occupied) {
    pick(spoon, true, indicator);
    return;
  }
  Vec3 home = previousPosition;
  pick(spoon, true, indicator1);
  previousPosition = home;
}

// Presses stay open while the vadas steam; nothing answers them until the plate is in.
void VadaMouldMaking::closeMould() {
  show(indicator2, false);
  if (indicator2) indicator2->setPosition(kLidHint);
  playEffect(lidSound);
  show(lid, false);
  show(closedLid);
  closeLid = false;
  play(steamPS);
  startRoutine(cook());
}

eng::Routine VadaMouldMaking::cook() {
  co_await waitSeconds(5.0f);
  for (size_t i = 0; i < idliRice2.size(); ++i) {
    show(idliRice2[i], false);
    if (i < idliMould.size()) show(idliMould[i]);
  }
  halt(steamPS);
  stopLoop();
  completeStep();
  eng::Routine in = slideIn({{clipper, kClipperIn}, {plate, kPlateIn}},
                            {.set = {&riceCooked}, .show = {indicator2}});
  co_await in;
}

void VadaMouldMaking::openMould() {
  show(indicator2, false);
  playEffect(lidSound);
  show(closedLid, false);
  show(lid);
  riceCooked = false;
  useClipper = true;
  setAnimation(clipper, true);
  closedLid = nullptr;
  lid = nullptr;
}

bool VadaMouldMaking::targets() {
  eng::GameObject* item = selectedItem;
  if (item->name == "spoon") {
    // The ladle's tests leave lastPosition where it was.
    if (!occupied) {
      if (overlaps(spoonCollider, riceBowl, true)) startRoutine(scoop());
    } else if (int ring = firstOverlap(idliArea, spoonCollider); ring >= 0) {
      startRoutine(pour(static_cast<size_t>(ring)));
    }
    return true;
  }
  if (item->name == "clipper") return vadaPicked ? serveVada() : takeVada();
  return false;
}

eng::Routine VadaMouldMaking::scoop() {
  eng::GameObject* sp = spoon;
  dropped(indicator);
  co_await waitTween(tweens().move(sp, kInBowl, 1.0f));
  setLayer(sp, eng::DrawLayer::Default);
  tweens().rotateBy(sp, -40, 1.0f);
  val -= 0.25f;
  tweens().scale(rice, val, 1.0f);
  co_await waitTween(tweens().scale(spoonRice, 1, 1.0f));
  co_await carrySpoon(sp, kAboveBowl);  // the full ladle waits above the bowl
  occupied = true;
  stop = false;
}

eng::Routine VadaMouldMaking::pour(size_t ring) {
  eng::GameObject* sp = spoon;
  eng::GameObject* area = idliArea[ring];
  eng::GameObject* batter = ring < idliRice.size() ? idliRice[ring] : nullptr;
  dropped(indicator1);
  const Vec3 at = area->position();
  co_await waitTween(tweens().move(sp, {at.x + 1, at.y + 1, 0}, 1.0f));
  play(creamPS);
  co_await waitTween(tweens().rotateBy(sp, 40, 1.0f));
  setLayer(sp, eng::DrawLayer::Drag);
  tweens().scale(batter, area->name == "moul_vada (1)" ? 1.0f : 0.85f, 1.0f);
  tweens().scale(spoonRice, 0, 1.0f);
  idliArea.erase(idliArea.begin() + static_cast<long>(ring));
  if (ring < idliRice.size()) idliRice.erase(idliRice.begin() + static_cast<long>(ring));
  startRoutine(MoveOn());
}

eng::Routine VadaMouldMaking::MoveOn() {
  eng::GameObject* sp = spoon;
  co_await waitSeconds(1.0f);
  completeStep();
  co_await waitTween(tweens().move(sp, previousPosition, 0.5f));
  setLayer(sp, eng::DrawLayer::Default);
  setAnimation(sp, true);
  occupied = false;
  if (idliArea.empty()) {
    useSpoon = true;
    closeLid = true;
    show(sp, false);
    show(indicator2);
    show(riceBowl, false);
  }
  stop = false;
}

Grip VadaMouldMaking::grip() const {
  return {
      .grip = clipperCollider, .hold = kInClipper, .emptyHint = indicator1, .fullHint = indicator3};
}

bool VadaMouldMaking::takeVada() {
  const int i = lift(grip(), idliMould);
  if (i < 0) return false;
  vadaPicked = true;
  temp = idliMould[static_cast<size_t>(i)];
  return true;
}

bool VadaMouldMaking::serveVada() {
  if (!handOver(grip(), temp, plate, idliPlate, completePS2)) return false;
  std::erase(idliMould, temp);
  vadaPicked = false;
  if (idliPlate.empty()) startRoutine(ending());
  return true;
}

eng::Routine VadaMouldMaking::ending() {
  stop = true;
  show(clipper, false);
  show(pot, false);
  eng::Routine toMiddle = slideIn({{plate, kPlateMiddle}}, {.opens = false, .finishes = true});
  co_await toMiddle;
}

void VadaMouldMaking::reenableAnimations() {
  if (!useSpoon) setAnimation(spoon, true);
  if (useClipper) setAnimation(clipper, true);
}

}  // namespace game

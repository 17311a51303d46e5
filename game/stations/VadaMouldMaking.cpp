#include "game/stations/VadaMouldMaking.h"

#include "engine/core/world.h"
#include "game/stations/StationSteps.h"
#include "game/stations/StationTable.h"

namespace game {

using eng::Access;
using eng::Vec3;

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
    // The full ladle keeps, as its home, the place it was last taken from empty.
    if (hit(spoon, true)) pickSpoon(spoon, indicator, indicator1);
  } else if (lid && closeLid) {
    if (hit(lid)) closeSteamer(steamer());
  } else if (closedLid && riceCooked) {
    if (hit(closedLid)) openSteamer(steamer());
  } else if (clipper && useClipper) {
    if (hit(clipper)) pick(clipper, true, vadaPicked ? indicator3 : indicator1);
  }
}

// Presses stay open while the vadas steam; nothing answers them until the plate is in.
Steamer VadaMouldMaking::steamer() {
  return {.lid = &lid,
          .closedLid = &closedLid,
          .hint = indicator2,
          .hintAt = kLidHint,
          .sound = lidSound,
          .steam = steamPS,
          .raw = idliRice2,
          .steamed = idliMould,
          .then = {{clipper, kClipperIn}, {plate, kPlateIn}},
          .closeLid = &closeLid,
          .cooked = &riceCooked,
          .useTool = &useClipper,
          .tool = clipper};
}

bool VadaMouldMaking::targets() {
  eng::GameObject* item = selectedItem;
  if (item->name == "spoon") {
    // The ladle's tests leave lastPosition where it was.
    if (!occupied) {
      // Straight down into the batter; the full ladle then waits above the bowl.
      if (overlaps(spoonCollider, riceBowl, true))
        startRoutine(scoop({.spoon = spoon,
                            .hint = indicator,
                            .above = kAboveBowl,
                            .in = kInBowl,
                            .straightIn = true,
                            .level = &val,
                            .take = 0.25f,
                            .pot = rice,
                            .load = {spoonRice, {1, 1, 1}},
                            .turn = -40}));
    } else if (int ring = firstOverlap(idliArea, spoonCollider); ring >= 0) {
      startRoutine(fillRing(static_cast<size_t>(ring)));
    }
    return true;
  }
  if (item->name == "clipper") return clipperTargets();
  return false;
}

// The ladle tips over the ring, still above everything, and its batter grows there; the ring
// leaves the lists of empty ones as the batter starts to grow.
eng::Routine VadaMouldMaking::fillRing(size_t ring) {
  eng::GameObject* sp = spoon;
  eng::GameObject* area = idliArea[ring];
  eng::GameObject* batter = ring < idliRice.size() ? idliRice[ring] : nullptr;
  const Vec3 at = area->position();
  const float grown = area->name == "moul_vada (1)" ? 1.0f : 0.85f;
  eng::Routine poured = fill({.spoon = sp,
                              .hint = indicator1,
                              .over = {at.x + 1, at.y + 1, 0},
                              .particles = creamPS,
                              .turn = 40,
                              .tipOnDefaultLayer = false,
                              .filled = {batter, {grown, grown, grown}},
                              .unload = {spoonRice, {0, 0, 0}},
                              .leaveAsFilled = {{&idliArea, area}, {&idliRice, batter}}});
  co_await poured;
  if (idliArea.empty()) {
    useSpoon = true;
    closeLid = true;
    show(sp, false);
    show(indicator2);
    show(riceBowl, false);
  }
  stop = false;
}

// The vadas go one at a time; after the last the plate takes the middle of the table.
bool VadaMouldMaking::clipperTargets() {
  return carryOne({.grip = {.grip = clipperCollider,
                            .hold = kInClipper,
                            .emptyHint = indicator1,
                            .fullHint = indicator3},
                   .items = &idliMould,
                   .carried = &temp,
                   .carrying = &vadaPicked,
                   .target = plate,
                   .placed = &idliPlate,
                   .done = completePS2,
                   .putAway = {clipper, pot},
                   .toMiddle = {plate, kPlateMiddle}});
}

void VadaMouldMaking::reenableAnimations() {
  if (!useSpoon) setAnimation(spoon, true);
  if (useClipper) setAnimation(clipper, true);
}

}  // namespace game

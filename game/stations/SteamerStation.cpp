#include "game/stations/SteamerStation.h"

#include "engine/core/world.h"

namespace game {

using eng::GameObject;
using eng::Vec3;

namespace {
const Vec3 kSpoonIn{3.15f, -1.13f, 0};
const Vec3 kBowlIn{-3.4f, -1.38f, 0};
const Vec3 kClipperIn{-3.35f, -1.15f, 0};
const Vec3 kPlateIn{3.18f, -1.6f, 0};
const Vec3 kPlateMiddle{0, -1.6f, 0};
const Vec3 kLidHint{0.45f, -1.74f, 0};
const Vec3 kOnClipper{-0.76f, -0.7f, 0};  // where a lifted item rides
}  // namespace

void SteamerStation::resetPhase() {
  closeLid = false;
  riceCooked = false;
  useSpoon = false;
  useClipper = false;
  picked = false;
  val = table_.level;
  temp = nullptr;
}

eng::Routine SteamerStation::open() {
  // The spoon and the bowl slide in together; the spoon wakes as the bowl arrives.
  eng::Routine in = slideIn({{spoon, kSpoonIn}, {riceBowl, kBowlIn}}, {.wake = {spoon}});
  co_await in;
}

void SteamerStation::press() {
  if (spoon && !useSpoon) {
    // The full spoon keeps, as its home, the place it was last taken from empty.
    if (hit(spoon, true)) pickSpoon(spoon, indicator, indicator1);
  } else if (lid && closeLid) {
    if (hit(lid)) closeSteamer(steamer());
  } else if (closedLid && riceCooked) {
    if (hit(closedLid)) openSteamer(steamer());
  } else if (clipper && useClipper) {
    if (hit(clipper)) pick(clipper, true, picked ? indicator3 : indicator1);
  }
}

// Presses stay open while it steams, but nothing answers them until the plate is in.
Steamer SteamerStation::steamer() {
  return {.lid = &lid,
          .closedLid = &closedLid,
          .hint = indicator2,
          .hintAt = kLidHint,
          .sound = lidSound,
          .steam = steamPS,
          .lamps = table_.lamps,
          .raw = idliRice2,
          .steamed = idliMould,
          .then = {{clipper, kClipperIn}, {plate, kPlateIn}},
          .closeLid = &closeLid,
          .cooked = &riceCooked,
          .useTool = &useClipper,
          .tool = clipper};
}

bool SteamerStation::targets() {
  GameObject* item = selectedItem;
  if (item->name == "clipper") return clipperTargets();
  if (item->name != "spoon") return false;
  // The spoon's tests leave lastPosition where it was.
  if (!occupied) {
    if (overlaps(spoonCollider, riceBowl, true))
      startRoutine(scoop({.spoon = spoon,
                          .hint = indicator,  // `stop` stays set until it waits full
                          .above = table_.aboveBowl,
                          .in = table_.inBowl,
                          .straightIn = true,
                          .level = &val,
                          .take = 0.25f,
                          .pot = rice,
                          .load = {spoonRice, table_.load, table_.loadAxes},
                          .turn = table_.scoopTurn}));
  } else if (int i = firstOverlap(idliArea, spoonCollider); i >= 0) {
    startRoutine(fillPlace(static_cast<size_t>(i)));
  }
  return true;
}

void SteamerStation::placeFilled() {
  if (idliArea.empty()) {
    // Every place is full: the lid is next.
    useSpoon = true;
    closeLid = true;
    show(indicator2);
    show(spoon, false);
    show(riceBowl, false);
  }
  stop = false;
}

// One at a time; after the last the plate takes the middle of the table.
bool SteamerStation::clipperTargets() {
  return carryOne({.grip = {.grip = clipperCollider,
                            .hold = kOnClipper,
                            .emptyHint = indicator1,
                            .fullHint = indicator3},
                   .items = &idliMould,
                   .carried = &temp,
                   .carrying = &picked,
                   .target = plate,
                   .placed = &idliPlate,
                   .done = completePS2,
                   .putAway = {clipper, pot},
                   .toMiddle = {plate, kPlateMiddle}});
}

void SteamerStation::reenableAnimations() {
  if (!useSpoon) setAnimation(spoon, true);
  if (useClipper) setAnimation(clipper, true);
}

}  // namespace game

#include "game/stations/IdliMaking.h"

#include "engine/core/world.h"
#include "game/stations/StationSteps.h"
#include "game/stations/StationTable.h"

namespace game {

using eng::Access;
using eng::GameObject;
using eng::Vec3;
using eng::waitSeconds;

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
    if (hit(spoon, true)) pickSpoon(spoon, indicator, indicator1);
  } else if (lid && closeLid) {
    if (hit(lid)) closeSteamer(steamer());
  } else if (closedLid && riceCooked) {
    if (hit(closedLid)) openSteamer(steamer());
  } else if (clipper && useClipper) {
    if (hit(clipper)) pick(clipper, true, idliPicked ? indicator3 : indicator1);
  }
}

// Presses stay allowed while the idlis steam, but nothing answers them until the plate is in.
Steamer IdliMaking::steamer() {
  return {.lid = &lid,
          .closedLid = &closedLid,
          .hint = indicator2,
          .hintAt = kLidHint,
          .sound = lidSound,
          .steam = steamPS,
          .lamps = true,
          .raw = idliRice2,
          .steamed = idliMould,
          .then = {{clipper, kClipperIn}, {plate, kPlateIn}},
          .closeLid = &closeLid,
          .cooked = &riceCooked,
          .useTool = &useClipper,
          .tool = clipper};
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

// The spoon dips straight into the bowl and waits full above it.
eng::Routine IdliMaking::scoopBatter() {
  eng::Routine scooped = scoop({.spoon = spoon,
                                .hint = indicator,  // `stop` stays set until it waits full
                                .above = kAboveBowl,
                                .in = kInBowl,
                                .straightIn = true,
                                .level = &val,
                                .take = 0.25f,
                                .pot = rice,
                                .load = {spoonRice, {0.5f, 0.7f, 0}, ScaleTo::XY}});
  co_await scooped;
}

// The full spoon tips over the cavity, its batter fills it, and the spoon goes home.
eng::Routine IdliMaking::pourInto(size_t cavity) {
  GameObject* sp = spoon;
  GameObject* bowl = riceBowl;
  const Vec3 at = idliArea[cavity]->position();
  eng::Routine poured =
      fill({.spoon = sp,
            .hint = indicator1,
            .over = {at.x + 1, at.y + 1, 0},
            .particles = ricePS,
            .sound = riceSound,
            .filled = {cavity < idliRice.size() ? idliRice[cavity] : nullptr, {1, 1, 1}},
            .unload = {spoonRice, {0, 0, 0}, ScaleTo::XY}});
  co_await poured;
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

// The idlis go one at a time; after the last the plate takes the middle of the table.
bool IdliMaking::clipperTargets() {
  return carryOne({.grip = {.grip = clipperCollider,
                            .hold = kOnClipper,
                            .emptyHint = indicator1,
                            .fullHint = indicator3},
                   .items = &idliMould,
                   .carried = &temp,
                   .carrying = &idliPicked,
                   .target = plate,
                   .placed = &idliPlate,
                   .done = completePS2,
                   .putAway = {clipper, pot},
                   .toMiddle = {plate, kPlateMiddle}});
}

void IdliMaking::reenableAnimations() {
  if (!useSpoon) setAnimation(spoon, true);
  if (useClipper) setAnimation(clipper, true);
}

}  // namespace game

/*
 * Sets up the shared steamer station for idlis and supplies the step that differs here, filling
 * one cavity with batter. The constructor passes the spoon's positions and the lamp setting to
 * SteamerStation, and fillPlace runs the pour, then reports back through placeFilled. idliArea and
 * idliRice are matched by index, so both lose the same entry after a pour.
 */
#include "game/stations/IdliMaking.h"

#include "engine/core/world.h"
#include "game/stations/StationSteps.h"
#include "game/stations/StationTable.h"

namespace game {

using eng::Access;
using eng::Vec3;

namespace {
// An index past the end is ignored, which lets the picture list be shorter than the cavity list.
template <typename T>
void eraseAt(std::vector<T>& v, size_t i) {
  if (i < v.size()) v.erase(v.begin() + static_cast<std::ptrdiff_t>(i));
}
}  // namespace

// The spoon dips straight into the bowl and waits full above it.
IdliMaking::IdliMaking()
    : SteamerStation(stationConfig("IdliMaking"), {.lamps = true,
                                                   .level = 1.5f,
                                                   .inBowl = {-2.5f, -0.5f, 0},
                                                   .aboveBowl = {-2.5f, 0.3f, 0},
                                                   .load = {0.5f, 0.7f, 0},
                                                   .loadAxes = ScaleTo::XY}) {}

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
  // The described name differs from the member: idliPicked stands for picked.
  f.field("idliPicked", picked, Access::Private);
  f.field("val", val, Access::Private);
  f.field("temp", temp, Access::Private);
}

// The full spoon tips over the cavity, its batter fills it, and the spoon goes home.
eng::Routine IdliMaking::fillPlace(size_t cavity) {
  // cavity must be a valid index into idliArea, as it is not checked. A cavity at (0.5, -1) puts
  // the spoon at (1.5, 0).
  const Vec3 at = idliArea[cavity]->position();
  eng::Routine poured =
      fill({.spoon = spoon,
            .hint = indicator1,
            .over = {at.x + 1, at.y + 1, 0},
            .particles = ricePS,
            .sound = riceSound,
            .filled = {cavity < idliRice.size() ? idliRice[cavity] : nullptr, {1, 1, 1}},
            .unload = {spoonRice, {0, 0, 0}, ScaleTo::XY}});
  // The entries go after the pour, and placeFilled comes last so that it finds the lists already
  // shortened.
  co_await poured;
  eraseAt(idliArea, cavity);
  eraseAt(idliRice, cavity);
  placeFilled();
}

}  // namespace game

/*
 * Supplies the vada table's ladle positions, field names and way of filling a ring to the shared
 * steamer flow. The base class finds the ring under the full ladle and starts fillPlace with its
 * index; the pour runs as a routine, and placeFilled then brings on the lid if no empty ring is
 * left.
 */
#include "game/stations/VadaMouldMaking.h"

#include "engine/core/world.h"
#include "game/stations/StationSteps.h"
#include "game/stations/StationTable.h"

namespace game {

using eng::Access;
using eng::Vec3;

// Straight down into the batter; the full ladle then waits above the bowl.
VadaMouldMaking::VadaMouldMaking()
    : SteamerStation(stationConfig("VadaMouldMaking"),
                     {.inBowl = {-3, -0.5f, 0}, .aboveBowl = {-3, 0.3f, 0}, .scoopTurn = -40}) {}

// The inherited members are bound here too, under this station's own names: `picked` goes by
// vadaPicked.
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
  f.field("vadaPicked", picked, Access::Private);
  f.field("val", val, Access::Private);
  f.field("temp", temp, Access::Private);
}

// The ladle tips over the ring, still above everything, and its batter grows there; the ring
// leaves the lists of empty ones as the batter starts to grow.
eng::Routine VadaMouldMaking::fillPlace(size_t ring) {
  // Both pointers are taken before the pour, because fill takes them out of their lists and the
  // index would then mean another ring. A ring with no batter entry gives null.
  eng::GameObject* area = idliArea[ring];
  eng::GameObject* batter = ring < idliRice.size() ? idliRice[ring] : nullptr;
  const Vec3 at = area->position();
  // One ring, known by its object name, gets batter at full scale; the others stop at 0.85.
  const float grown = area->name == "moul_vada (1)" ? 1.0f : 0.85f;
  eng::Routine poured = fill({.spoon = spoon,
                              .hint = indicator1,
                              .over = {at.x + 1, at.y + 1, 0},
                              .particles = creamPS,
                              .turn = 40,
                              .tipOnDefaultLayer = false,
                              .filled = {batter, {grown, grown, grown}},
                              .unload = {spoonRice, {0, 0, 0}},
                              .leaveAsFilled = {{&idliArea, area}, {&idliRice, batter}}});
  // placeFilled tests whether idliArea is empty, so it has to wait until the pour has taken this
  // ring out.
  co_await poured;
  placeFilled();
}

}  // namespace game

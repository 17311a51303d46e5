#include "game/stations/doughMaking.h"

#include "engine/core/world.h"
#include "game/stations/StationTable.h"

namespace game {

using eng::Access;

doughMaking::doughMaking() : Station(stationConfig("doughMaking")) {}

void doughMaking::describeStation(eng::Fields& f) {
  f.field("jug", jug);
  f.field("jugWater", jugWater);
  f.field("jugWater1", jugWater1);
  f.field("water", water);
  f.field("flourJug", flourJug);
  f.field("flour", flour);
  f.field("flourInBowl", flourInBowl);
  f.field("bowl", bowl);
  f.field("machine", machine);
  f.field("switchButton", switchButton);
  f.field("onlight", onlight);
  f.field("offlight", offlight);
  f.field("leftFlour", leftFlour);
  f.field("rightFlour", rightFlour);
  f.field("dough", dough);
  f.field("doughBowl", doughBowl);
  f.field("doughInBowl", doughInBowl);
  f.field("waterPouringSound", waterPouringSound);
  f.field("flourPouringSound", flourPouringSound);
  f.field("switchSound", switchSound);
  f.field("machineSound", machineSound);
  f.field("waterPS", waterPS);
  f.field("flourPS", flourPS);
  f.field("completePS1", completePS1);
  f.field("useJug", useJug, Access::Private);
  f.field("useFlourJug", useFlourJug, Access::Private);
  f.field("pickDough", pickDough, Access::Private);
}

void doughMaking::resetPhase() {
  useJug = false;
  useFlourJug = false;
  pickDough = false;
}

eng::Routine doughMaking::open() { co_return; }
void doughMaking::press() {}
bool doughMaking::targets() { return false; }
void doughMaking::reenableAnimations() {}

}  // namespace game

#include "game/stations/PotatoBoiling.h"

#include "engine/core/world.h"
#include "game/stations/StationTable.h"

namespace game {

using eng::Access;

PotatoBoiling::PotatoBoiling() : Station(stationConfig("PotatoBoiling")) {}

void PotatoBoiling::describeStation(eng::Fields& f) {
  f.field("stove", stove);
  f.field("pot", pot);
  f.field("water", water);
  f.field("jug", jug);
  f.field("jugWater", jugWater);
  f.field("jugWater1", jugWater1);
  f.field("plate", plate);
  f.field("uncookedPotato", uncookedPotato);
  f.field("potato", potato);
  f.field("potatoR", potatoR);
  f.field("boiledPotato", boiledPotato);
  f.field("plate1", plate1);
  f.field("cookedPotato", cookedPotato);
  f.field("thong", thong);
  f.field("thongCollider", thongCollider);
  f.field("waterPouringSound", waterPouringSound);
  f.field("boilingSound", boilingSound);
  f.field("waterPS", waterPS);
  f.field("steamPS", steamPS);
  f.field("completePS1", completePS1);
  f.field("useJug", useJug, Access::Private);
  f.field("useThong", useThong, Access::Private);
  f.field("potatoPicked", potatoPicked, Access::Private);
  f.field("index", index, Access::Private);
}

void PotatoBoiling::resetPhase() {
  useJug = false;
  useThong = false;
  potatoPicked = false;
  index = 0;
}

void PotatoBoiling::press() {}
bool PotatoBoiling::targets() { return false; }
void PotatoBoiling::reenableAnimations() {}
void PotatoBoiling::switchedOn() {}
void PotatoBoiling::switchedOff() {}

}  // namespace game

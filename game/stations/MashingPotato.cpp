#include "game/stations/MashingPotato.h"

#include "engine/core/world.h"
#include "game/stations/StationTable.h"

namespace game {

using eng::Access;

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

eng::Routine MashingPotato::open() { co_return; }
void MashingPotato::press() {}
void MashingPotato::follow() { Station::follow(); }
bool MashingPotato::targets() { return false; }
void MashingPotato::reenableAnimations() {}
void MashingPotato::afterRelease() { mash = false; }

}  // namespace game

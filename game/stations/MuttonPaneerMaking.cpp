#include "game/stations/MuttonPaneerMaking.h"

#include "engine/core/world.h"
#include "game/stations/StationTable.h"

namespace game {

using eng::Access;

MuttonPaneerMaking::MuttonPaneerMaking() : Station(stationConfig("MuttonPaneerMaking")) {}

void MuttonPaneerMaking::describeStation(eng::Fields& f) {
  f.field("oilPitcher", oilPitcher);
  f.field("oilInPitcher", oilInPitcher);
  f.field("pouringOil", pouringOil);
  f.field("panOil", panOil);
  f.field("MPBowl", MPBowl);
  f.field("cookedMP", cookedMP);
  f.field("vegeBowl", vegeBowl);
  f.field("uncookedOnion", uncookedOnion);
  f.field("uncookedTomato", uncookedTomato);
  f.field("uncookedChilli", uncookedChilli);
  f.field("uncookedPeas", uncookedPeas);
  f.field("uncookedGinger", uncookedGinger);
  f.field("rpJar", rpJar);
  f.field("rpJarTilt", rpJarTilt);
  f.field("rpJarLid", rpJarLid);
  f.field("tJar", tJar);
  f.field("tJarTilt", tJarTilt);
  f.field("tJarLid", tJarLid);
  f.field("saltShaker", saltShaker);
  f.field("stove", stove);
  f.field("pot", pot);
  f.field("redPepper", redPepper);
  f.field("turmeric", turmeric);
  f.field("salt", salt);
  f.field("chilli", chilli);
  f.field("onion", onion);
  f.field("tomato", tomato);
  f.field("peas", peas);
  f.field("ginger", ginger);
  f.field("potMuttonPaneer", potMuttonPaneer);
  f.field("finalMix", finalMix);
  f.field("imageCounter", imageCounter);
  f.field("spoon", spoon);
  f.field("spoonCollider", spoonCollider);
  f.field("spoonMP", spoonMP);
  f.field("MPanim", MPanim);
  f.field("lidsSound", lidsSound);
  f.field("fryingSound", fryingSound);
  f.field("oilSound", oilSound);
  f.field("ShakerSound", ShakerSound);
  f.field("vegeSound", vegeSound);
  f.field("rpSound", rpSound);
  f.field("tuSound", tuSound);
  f.field("oilPS", oilPS);
  f.field("vegePS", vegePS);
  f.field("saltPS", saltPS);
  f.field("rpPS", rpPS);
  f.field("tuPS", tuPS);
  f.field("creamPS", creamPS);
  f.field("completePS1", completePS1);
  f.field("useSpoon", useSpoon, Access::Private);
  f.field("lidOff", lidOff, Access::Private);
  f.field("lidOff1", lidOff1, Access::Private);
  f.field("vegePut", vegePut, Access::Private);
  f.field("rpPut", rpPut, Access::Private);
  f.field("useShaker", useShaker, Access::Private);
  f.field("useOil", useOil, Access::Private);
  f.field("pourVege", pourVege, Access::Private);
  f.field("mix", mix, Access::Private);
  f.field("mixing", mixing, Access::Private);
  f.field("val", val, Access::Private);
  f.field("val1", val1, Access::Private);
  f.field("amount", amount, Access::Private);
  f.field("checkVal", checkVal, Access::Private);
  f.field("counter", counter, Access::Private);
  f.field("n", n, Access::Private);
  f.field("a", a, Access::Private);
  f.field("cpos", cpos, Access::Private);
}

void MuttonPaneerMaking::resetPhase() {
  useSpoon = false;
  lidOff = false;
  lidOff1 = false;
  vegePut = false;
  rpPut = false;
  useShaker = false;
  useOil = false;
  pourVege = false;
  mix = false;
  mixing = false;
  val = 1;
  val1 = 0;
  amount = 0;
  checkVal = 0.2f;
  counter = 0;
  n = 1;
  a = 0;
  cpos = {};
}

}  // namespace game

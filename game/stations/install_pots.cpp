#include "engine/core/world.h"
#include "game/areas.h"
#include "game/shell/Decoration.h"
#include "game/shell/RateUsScript.h"
#include "game/stations/daalMaking.h"
#include "game/stations/riceBoiling.h"

namespace game {

void installPots(eng::World& world) {
  auto& c = world.controllers;
  c.add("daalMaking", [] { return std::make_unique<daalMaking>(); });
  c.add("riceBoiling", [] { return std::make_unique<riceBoiling>(); });
  c.add("Decoration", [] { return std::make_unique<Decoration>(); });
  c.add("RateUsScript", [] { return std::make_unique<RateUsScript>(); });
  // A new world is a new run of the game: the rate prompt counts from nothing.
  RateUsScript::resetCounting();
}

}  // namespace game

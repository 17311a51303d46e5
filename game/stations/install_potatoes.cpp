/*
 * Registers three stations with the world's controllers; each name is paired with a factory whose
 * every call returns a separate, caller-owned instance.
 */
#include "engine/core/world.h"
#include "game/areas.h"
#include "game/stations/MashingPotato.h"
#include "game/stations/PotatoBoiling.h"
#include "game/stations/doughMaking.h"

namespace game {

void installPotatoes(eng::World& world) {
  auto& c = world.controllers;
  c.add("PotatoBoiling", [] { return std::make_unique<PotatoBoiling>(); });
  c.add("MashingPotato", [] { return std::make_unique<MashingPotato>(); });
  c.add("doughMaking", [] { return std::make_unique<doughMaking>(); });
}

}  // namespace game

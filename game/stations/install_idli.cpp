/*
 * Registers two stations with the world's controllers by name, each with a factory that returns a
 * new, caller-owned instance.
 */
#include "engine/core/world.h"
#include "game/areas.h"
#include "game/stations/IdliMaking.h"
#include "game/stations/blendingbeans.h"

namespace game {

void installIdli(eng::World& world) {
  auto& c = world.controllers;
  c.add("IdliMaking", [] { return std::make_unique<IdliMaking>(); });
  c.add("blendingbeans", [] { return std::make_unique<blendingbeans>(); });
}

}  // namespace game

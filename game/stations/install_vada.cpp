/*
 * Registers two stations with the world's controllers by name, each with a factory that returns a
 * new, caller-owned instance.
 */
#include "engine/core/world.h"
#include "game/areas.h"
#include "game/stations/FryVada.h"
#include "game/stations/VadaMouldMaking.h"

namespace game {

void installVada(eng::World& world) {
  auto& c = world.controllers;
  c.add("VadaMouldMaking", [] { return std::make_unique<VadaMouldMaking>(); });
  c.add("FryVada", [] { return std::make_unique<FryVada>(); });
}

}  // namespace game

#include "engine/core/world.h"
#include "game/areas.h"
#include "game/stations/riceBoiling.h"

namespace game {

void installPots(eng::World& world) {
  auto& c = world.controllers;
  c.add("riceBoiling", [] { return std::make_unique<riceBoiling>(); });
}

}  // namespace game

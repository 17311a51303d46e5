#include "engine/core/world.h"
#include "game/areas.h"
#include "game/stations/daalMaking.h"
#include "game/stations/riceBoiling.h"

namespace game {

void installPots(eng::World& world) {
  auto& c = world.controllers;
  c.add("daalMaking", [] { return std::make_unique<daalMaking>(); });
  c.add("riceBoiling", [] { return std::make_unique<riceBoiling>(); });
}

}  // namespace game

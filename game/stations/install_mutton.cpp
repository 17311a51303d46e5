/*
 * Registers one station by name with a factory that builds a new instance per call.
 */
#include "engine/core/world.h"
#include "game/areas.h"
#include "game/stations/MuttonPaneerMaking.h"

namespace game {

void installMutton(eng::World& world) {
  world.controllers.add("MuttonPaneerMaking",
                        [] { return std::make_unique<MuttonPaneerMaking>(); });
}

}  // namespace game

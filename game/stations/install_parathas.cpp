/*
 * Registers three stations with the world's controllers; each name is paired with a factory
 * returning a new instance that the caller owns.
 */
#include "engine/core/world.h"
#include "game/areas.h"
#include "game/stations/DoughFlattening.h"
#include "game/stations/FillingDough.h"
#include "game/stations/MakeParatha.h"

namespace game {

void installParathas(eng::World& world) {
  auto& c = world.controllers;
  c.add("DoughFlattening", [] { return std::make_unique<DoughFlattening>(); });
  c.add("FillingDough", [] { return std::make_unique<FillingDough>(); });
  c.add("MakeParatha", [] { return std::make_unique<MakeParatha>(); });
}

}  // namespace game

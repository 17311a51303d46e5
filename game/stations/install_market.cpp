/*
 * Registers Shopping, VegetableCutiing and ShoppingListStrip with the world's controllers, each as
 * a factory under its class name, so that every call builds a new instance.
 */
#include "engine/core/world.h"
#include "game/areas.h"
#include "game/stations/Shopping.h"
#include "game/stations/ShoppingListStrip.h"
#include "game/stations/VegetableCutiing.h"

namespace game {

void installMarket(eng::World& world) {
  auto& c = world.controllers;
  c.add("Shopping", [] { return std::make_unique<Shopping>(); });
  c.add("VegetableCutiing", [] { return std::make_unique<VegetableCutiing>(); });
  c.add("ShoppingListStrip", [] { return std::make_unique<ShoppingListStrip>(); });
}

}  // namespace game

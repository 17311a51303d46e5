#include "engine/core/world.h"
#include "game/areas.h"

namespace game {

void installMarket(eng::World&) {}

}  // namespace game

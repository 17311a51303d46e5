#include "engine/core/world.h"
#include "game/areas.h"

namespace game {

void installPots(eng::World&) {}

}  // namespace game

#include "engine/core/world.h"
#include "game/areas.h"

namespace game {

void installMenus(eng::World&) {}

}  // namespace game

// The analytics half of the persistent services: the analytics SDK, the analytics service and
// the remote ad switches, each a persistent object of its own.
#pragma once

namespace eng {
class World;
}

namespace game {

// Made once at the start; each object keeps itself across loads, and one whose place is
// already taken destroys itself.
void createAnalyticsServices(eng::World& world);

}  // namespace game

#include "game/services/install_analytics.h"

#include "engine/core/world.h"
#include "game/game.h"
#include "game/sdk/LocalAnalyticsSdk.h"
#include "game/services/ByteBrewAnalytics.h"
#include "game/services/ByteBrewConnection.h"

namespace game {

void createAnalyticsServices(eng::World& world) {
  // The SDK first: the two services find it as they start.
  world.create("AnalyticsSdk").add<LocalAnalyticsSdk>();
  world.create("ByteBrewAnalytics").add<ByteBrewAnalytics>();
  if (serviceSettings(world).remoteSwitches)
    world.create("ByteBrewConnection").add<ByteBrewConnection>();
}

}  // namespace game

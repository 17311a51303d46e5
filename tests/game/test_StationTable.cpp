// Every kitchen station the game registers takes its row of the stations' table: a station
// added without one would open with no wait, no analytics name and no next button.
#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "game/game.h"
#include "game/stations/Station.h"
#include "game/stations/StationTable.h"

namespace {

TEST(StationTable, EveryRegisteredStationHasItsRow) {
  eng::World world;
  game::install(world);
  int stations = 0;
  for (const std::string& name : world.controllers.names()) {
    auto c = world.controllers.make(name);
    auto* station = dynamic_cast<game::Station*>(c.get());
    if (!station) continue;
    ++stations;
    EXPECT_TRUE(game::hasStationConfig(name)) << name;
    EXPECT_STRNE(station->config().sceneEventName, "") << name;
    EXPECT_GT(station->config().appearWait, 0) << name;
  }
  EXPECT_GE(stations, 4);  // the market, the cutting board, the rice and the daal
}

}  // namespace

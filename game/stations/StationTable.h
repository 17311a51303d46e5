// What the fifteen stations differ in, in one table: the scene's analytics name, the wait
// before the station opens, the next button's and the step particles' fields, the spoon's
// resting point and the stove switch. A station class takes its row by its class name.
#pragma once

#include <string_view>

#include "game/stations/Station.h"

namespace game {

// The row of a station class; a class not in the table gets an empty row (and a test fails).
const StationConfig& stationConfig(std::string_view className);
// Whether the class has a row.
bool hasStationConfig(std::string_view className);

}  // namespace game

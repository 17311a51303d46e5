// The game's calls into the analytics SDK's set-up and remote configuration, each written to
// the trace as it is made.
#pragma once

#include <functional>
#include <string>

#include "game/sdk/AnalyticsSdk.h"

namespace game {

void sdkInitialize(eng::World& world, AnalyticsSdk& sdk);
void sdkFetchConfig(eng::World& world, AnalyticsSdk& sdk, std::function<void()> onUpdated);
std::string sdkReadConfig(eng::World& world, const AnalyticsSdk& sdk, const std::string& key,
                          const std::string& fallback);

}  // namespace game

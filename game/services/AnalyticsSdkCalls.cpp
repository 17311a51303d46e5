/*
 * Forwards set-up, fetch and read calls to the analytics SDK and writes one trace line for each.
 */
#include "game/services/AnalyticsSdkCalls.h"

namespace game {

void sdkInitialize(eng::World& world, AnalyticsSdk& sdk) {
  world.trace.line(eng::TraceType::AnalyticsSdk).str("call", "initialize");
  sdk.initialize();
}

void sdkFetchConfig(eng::World& world, AnalyticsSdk& sdk, std::function<void()> onUpdated) {
  world.trace.line(eng::TraceType::AnalyticsSdk).str("call", "fetch_config");
  sdk.fetchRemoteConfig(std::move(onUpdated));
}

std::string sdkReadConfig(eng::World& world, const AnalyticsSdk& sdk, const std::string& key,
                          const std::string& fallback) {
  // Read before tracing, because the line records the value the caller gets, be it the delivered
  // one or the fallback.
  std::string value = sdk.remoteConfigValue(key, fallback);
  world.trace.line(eng::TraceType::AnalyticsSdk)
      .str("call", "read_config")
      .str("key", key)
      .str("value", value);
  return value;
}

}  // namespace game

// LocalAnalyticsSdk: the game's own analytics SDK, a persistent object of its own. It keeps
// every event in the durable queue of the player's data folder (beside the preferences), before
// and after it has initialised, online or not: an upload would drain that queue. It reports
// itself initialised a set delay of real time after its first initialise request, and serves
// the run's remote configuration (a JSON object of strings) 0.5 s of real time after a fetch
// made while the internet is reachable. Its callbacks come through the world's event queue.
#pragma once

#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/controller.h"
#include "game/sdk/AnalyticsQueue.h"
#include "game/sdk/AnalyticsSdk.h"

namespace game {

class LocalAnalyticsSdk final : public eng::Controller, public AnalyticsSdk {
 public:
  static constexpr double kConfigDeliverySeconds = 0.5;

  const char* className() const override { return "LocalAnalyticsSdk"; }
  void awake() override;
  void update() override;  // the frame's events reach the file
  void onDestroy() override;

  bool isInitialized() const override { return initialized_; }
  void initialize() override;
  void customEvent(const std::string& name, const EventParams& params = {}) override;
  void progressionEvent(ProgressionStatus status, const std::string& environment,
                        const std::string& stage) override;
  void progressionEvent(ProgressionStatus status, const std::string& environment,
                        const std::string& stage, const std::string& value) override;
  void adEvent(const std::string& adType, const std::string& adLocation, const std::string& adId,
               const std::string& provider) override;
  void purchaseEvent(const std::string& store, const std::string& currency, float amount,
                     const std::string& item, const std::string& category) override;
  void fetchRemoteConfig(std::function<void()> onUpdated) override;
  std::string remoteConfigValue(const std::string& key, const std::string& fallback) const override;

  // The queue (null for a duplicate that is going away).
  AnalyticsQueue* queue() { return queue_.get(); }

 private:
  void record(nlohmann::ordered_json event);
  void deliverConfig();

  std::unique_ptr<AnalyticsQueue> queue_;
  std::map<std::string, std::string> fileConfig_;  // what the run's file holds
  std::map<std::string, std::string> config_;      // what the last update delivered
  std::vector<std::function<void()>> handlers_;
  bool registered_ = false;
  bool initializing_ = false;
  bool initialized_ = false;
};

// The largest remote configuration file read; a bigger one is refused.
constexpr std::size_t kRemoteConfigMaxBytes = 64 * 1024;

// Reads a remote configuration file: a JSON object whose values are all strings. Anything else
// (unreadable, too big, truncated, not an object, a value that is not a string) gives no values
// and sets `warning` to one line saying why. An empty path gives no values and no warning.
std::map<std::string, std::string> readRemoteConfig(const std::string& path, std::string* warning);

}  // namespace game

// AnalyticsSdk: what the game needs of an analytics SDK, so that a vendor's SDK could sit behind
// it. Ours is local (LocalAnalyticsSdk): it keeps the events in a durable queue on the device
// and serves the remote configuration given to the run. Callbacks reach the game through the
// world's event queue, in a later frame.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/world.h"

namespace game {

// Parameters in the order they were filled.
using EventParams = std::vector<std::pair<std::string, std::string>>;

enum class ProgressionStatus { Started, Completed, Failed };

inline const char* progressionStatusName(ProgressionStatus s) {
  switch (s) {
    case ProgressionStatus::Started:
      return "started";
    case ProgressionStatus::Completed:
      return "completed";
    case ProgressionStatus::Failed:
      return "failed";
  }
  return "started";
}

class AnalyticsSdk {
 public:
  virtual ~AnalyticsSdk() = default;

  // Set-up. A request while one is in progress, or after it finished, does nothing.
  virtual bool isInitialized() const = 0;
  virtual void initialize() = 0;

  // Events.
  virtual void customEvent(const std::string& name, const EventParams& params = {}) = 0;
  virtual void progressionEvent(ProgressionStatus status, const std::string& environment,
                                const std::string& stage) = 0;
  virtual void progressionEvent(ProgressionStatus status, const std::string& environment,
                                const std::string& stage, const std::string& value) = 0;
  virtual void adEvent(const std::string& adType, const std::string& adLocation,
                       const std::string& adId, const std::string& provider) = 0;
  virtual void purchaseEvent(const std::string& store, const std::string& currency, float amount,
                             const std::string& item, const std::string& category) = 0;

  // Remote configuration: each fetch subscribes one more handler; every handler runs on each
  // update. A value is read with a default for an absent key.
  virtual void fetchRemoteConfig(std::function<void()> onUpdated) = 0;
  virtual std::string remoteConfigValue(const std::string& key,
                                        const std::string& fallback) const = 0;

  // The world's SDK, or null (made with the persistent services).
  static AnalyticsSdk* present(const eng::World& world) {
    return world.services.find<AnalyticsSdk>();
  }
};

}  // namespace game

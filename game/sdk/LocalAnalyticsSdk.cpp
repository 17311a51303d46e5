/*
 * Appends the game's analytics events to a queue on disk and serves remote configuration values
 * from a local file. awake claims the world's AnalyticsSdk place, then opens the queue and reads
 * the file once. The event methods each build a JSON object and hand it to record, which stamps
 * the time and appends it; update flushes the queue. Configuration moves in two steps: fileConfig_
 * holds what was read, and deliverConfig copies it to config_, the map that remoteConfigValue
 * searches.
 */
#include "game/sdk/LocalAnalyticsSdk.h"

#include <chrono>
#include <fstream>

#include "engine/core/world.h"
#include "game/game.h"

namespace game {

std::map<std::string, std::string> readRemoteConfig(const std::string& path, std::string* warning) {
  std::map<std::string, std::string> out;
  if (path.empty()) return out;
  // Each refusal returns a fresh empty map, so pairs already copied into out are dropped. warning
  // must point to a string unless path is empty.
  auto refuse = [&](const std::string& why) {
    *warning = "remote configuration " + path + " " + why + "; using the defaults";
    return std::map<std::string, std::string>{};
  };
  std::ifstream in(path, std::ios::binary);
  if (!in) return refuse("can't be read");
  // One byte past the cap tells a file that is too big.
  std::string text(kRemoteConfigMaxBytes + 1, '\0');
  in.read(text.data(), static_cast<std::streamsize>(text.size()));
  // A file shorter than the buffer ends the read with the eof and fail bits set, which is normal
  // here, so only bad counts as an error. gcount then gives the true length: a 300-byte file
  // leaves text at 300 bytes, while one of 65,537 bytes fills the buffer and is refused.
  if (in.bad()) return refuse("can't be read");
  text.resize(static_cast<std::size_t>(in.gcount()));
  if (text.size() > kRemoteConfigMaxBytes)
    return refuse("is larger than " + std::to_string(kRemoteConfigMaxBytes / 1024) + " KiB");
  // The false argument makes a syntax error come back as a discarded value instead of an
  // exception.
  nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
  if (j.is_discarded()) return refuse("is not valid JSON (truncated?)");
  if (!j.is_object()) return refuse("is not a JSON object");
  for (auto& [k, v] : j.items()) {
    if (!v.is_string()) return refuse("holds a value that is not a string (\"" + k + "\")");
    out[k] = v.get<std::string>();
  }
  return out;
}

void LocalAnalyticsSdk::awake() {
  object().setKeepAcrossLoads(true);
  // A duplicate leaves before it sets registered_ or makes a queue, so its onDestroy does nothing
  // and the first object keeps its place.
  if (AnalyticsSdk::present(world()) && AnalyticsSdk::present(world()) != this) {
    object().destroy();
    return;
  }
  world().services.provide<AnalyticsSdk>(this);
  registered_ = true;
  eng::Log& log = world().log;
  queue_ = std::make_unique<AnalyticsQueue>(analyticsQueuePath(world().prefs.path()),
                                            [&log](const std::string& w) { log.warning(w); });
  std::string warning;
  fileConfig_ = readRemoteConfig(serviceSettings(world()).remoteConfigFile, &warning);
  if (!warning.empty()) log.warning(warning);
}

void LocalAnalyticsSdk::update() {
  if (queue_) queue_->flush();
}

void LocalAnalyticsSdk::onDestroy() {
  if (!registered_) return;
  queue_.reset();  // writes what is left
  world().services.withdraw<AnalyticsSdk>(this);
  registered_ = false;
}

void LocalAnalyticsSdk::initialize() {
  // initializing_ is never cleared, so repeated calls post a single event.
  if (initialized_ || initializing_) return;
  initializing_ = true;
  eng::Ref<eng::GameObject> self(&object());
  world().events.post(
      [self, this] {
        if (self) initialized_ = true;
      },
      serviceSettings(world()).sdkInitDelay);
}

void LocalAnalyticsSdk::record(nlohmann::ordered_json event) {
  if (!queue_) return;
  using namespace std::chrono;
  // Milliseconds since the Unix epoch, taken from the wall clock: a change to the system clock can
  // give a later event an earlier time.
  event["time"] = duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
  queue_->append(event);
}

void LocalAnalyticsSdk::customEvent(const std::string& name, const EventParams& params) {
  nlohmann::ordered_json e = {{"kind", "custom"}, {"name", name}};
  if (!params.empty()) {
    nlohmann::ordered_json p = nlohmann::ordered_json::object();
    for (const auto& [k, v] : params) p[k] = v;
    e["params"] = std::move(p);
  }
  record(std::move(e));
}

void LocalAnalyticsSdk::progressionEvent(ProgressionStatus status, const std::string& environment,
                                         const std::string& stage) {
  // Each inner pair starts with a string, so the JSON library builds an object from the list;
  // ordered_json keeps the keys in this order, with time added last.
  record({{"kind", "progression"},
          {"status", progressionStatusName(status)},
          {"environment", environment},
          {"stage", stage}});
}

void LocalAnalyticsSdk::progressionEvent(ProgressionStatus status, const std::string& environment,
                                         const std::string& stage, const std::string& value) {
  record({{"kind", "progression"},
          {"status", progressionStatusName(status)},
          {"environment", environment},
          {"stage", stage},
          {"value", value}});
}

void LocalAnalyticsSdk::adEvent(const std::string& adType, const std::string& adLocation,
                                const std::string& adId, const std::string& provider) {
  record({{"kind", "ad"},
          {"ad_type", adType},
          {"location", adLocation},
          {"id", adId},
          {"provider", provider}});
}

void LocalAnalyticsSdk::purchaseEvent(const std::string& store, const std::string& currency,
                                      float amount, const std::string& item,
                                      const std::string& category) {
  record({{"kind", "purchase"},
          {"store", store},
          {"currency", currency},
          {"amount", amount},
          {"item", item},
          {"category", category}});
}

// Each fetch subscribes its handler. Only a fetch made online, after initialisation, brings an
// update, and only while the internet is still there when it arrives; every handler subscribed
// so far runs on it.
void LocalAnalyticsSdk::fetchRemoteConfig(std::function<void()> onUpdated) {
  // Two online fetches 0.2 s apart, with handlers A and B, bring two updates, and each update runs
  // both A and B.
  if (onUpdated) handlers_.push_back(std::move(onUpdated));
  if (!initialized_ || !world().platform.internetReachable()) return;
  eng::Ref<eng::GameObject> self(&object());
  world().events.post(
      [self, this] {
        if (self && world().platform.internetReachable()) deliverConfig();
      },
      kConfigDeliverySeconds);
}

void LocalAnalyticsSdk::deliverConfig() {
  // Replaced before the handlers run, so that they read the new values.
  config_ = fileConfig_;
  // A handler may fetch again; it subscribes for the next update, not this one.
  const std::vector<std::function<void()>> now = handlers_;
  for (const auto& h : now) h();
}

std::string LocalAnalyticsSdk::remoteConfigValue(const std::string& key,
                                                 const std::string& fallback) const {
  // config_ is empty until the first delivery, so until then each key gives its fallback.
  auto it = config_.find(key);
  return it == config_.end() ? fallback : it->second;
}

}  // namespace game

// A stand-in for the analytics SDK: it records each call in the trace's own shape ({"kind":
// "custom", "name": ...} for events, {"call": "initialize"} for the set-up) and answers as a
// test sets it up: initialised or not, and a configuration handler run inside the fetch itself
// (as a vendor's SDK might) or never.
#pragma once

#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/trace.h"
#include "game/sdk/AnalyticsSdk.h"
#include "tests/game/fake_services.h"

namespace gametest {

// Stands in for the game's analytics interface by appending one JSON object per call to a list, in
// call order, so a test can compare whole records. Attaching registers the object with a world's
// services under the interface type. Tests steer the answers through the public fields, and the
// event methods only record and never look at them. Ordered JSON keeps each record's fields in the
// order written here.
class FakeAnalyticsSdk final : public game::AnalyticsSdk, public FakeService {
 public:
  void attach(eng::World& world) override { world.services.provide<game::AnalyticsSdk>(this); }

  bool isInitialized() const override { return initialized; }
  // Only records the call. The initialized flag stays as the test set it, so a test that wants the
  // SDK ready must change it itself.
  void initialize() override { calls.push_back({{"call", "initialize"}}); }
  void customEvent(const std::string& name, const game::EventParams& params) override {
    nlohmann::ordered_json e = {{"kind", "custom"}, {"name", name}};
    // An event without parameters has no "params" key at all, rather than an empty object.
    if (!params.empty()) {
      nlohmann::ordered_json p = nlohmann::ordered_json::object();
      for (auto& [k, v] : params) p[k] = v;
      e["params"] = p;
    }
    calls.push_back(e);
  }
  void progressionEvent(game::ProgressionStatus s, const std::string& env,
                        const std::string& stage) override {
    calls.push_back({{"kind", "progression"},
                     {"status", game::progressionStatusName(s)},
                     {"environment", env},
                     {"stage", stage}});
  }
  // Same kind as the form without a value; the extra "value" key tells the two apart.
  void progressionEvent(game::ProgressionStatus s, const std::string& env, const std::string& stage,
                        const std::string& value) override {
    calls.push_back({{"kind", "progression"},
                     {"status", game::progressionStatusName(s)},
                     {"environment", env},
                     {"stage", stage},
                     {"value", value}});
  }
  void adEvent(const std::string& type, const std::string& where, const std::string& id,
               const std::string& provider) override {
    calls.push_back({{"kind", "ad"},
                     {"ad_type", type},
                     {"location", where},
                     {"id", id},
                     {"provider", provider}});
  }
  void purchaseEvent(const std::string& store, const std::string& currency, float amount,
                     const std::string& item, const std::string& category) override {
    // Stored directly, the float would widen to a double and 0.1f would read 0.10000000149011612.
    // Writing it as text and parsing that gives the number a trace line would show.
    std::string a;
    eng::JsonWriter(a).num(amount);  // as the trace prints a float
    calls.push_back({{"kind", "purchase"},
                     {"store", store},
                     {"currency", currency},
                     {"amount", nlohmann::ordered_json::parse(a)},
                     {"item", item},
                     {"category", category}});
  }
  void fetchRemoteConfig(std::function<void()> onUpdated) override {
    // Recorded before the handler runs, so whatever the handler records comes after the fetch.
    calls.push_back({{"call", "fetch_config"}});
    // Calling an empty std::function throws, hence the second check. The handler isn't stored, so
    // with the flag off it never runs later either.
    if (answerInsideFetch && onUpdated) onUpdated();
  }
  std::string remoteConfigValue(const std::string& key,
                                const std::string& fallback) const override {
    // Uses find because indexing a map would insert the missing key, which a const method can't
    // do.
    auto it = config.find(key);
    return it == config.end() ? fallback : it->second;
  }

  bool initialized = false;
  bool answerInsideFetch = false;
  std::map<std::string, std::string> config;
  std::vector<nlohmann::ordered_json> calls;
};

}  // namespace gametest

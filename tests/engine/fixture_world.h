// A world over the test fixtures (tests/fixtures: scenes, art, a sound) with their controller
// classes registered and the trace kept as parsed lines.
#pragma once

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/world.h"
#include "tests/engine/fixture_controllers.h"

namespace eng::fixture {

inline testing::AssertionResult mentions(const std::string& text, const std::string& part) {
  if (text.find(part) != std::string::npos) return testing::AssertionSuccess();
  return testing::AssertionFailure() << "'" << text << "' does not mention '" << part << "'";
}

class FixtureWorld : public testing::Test {
 protected:
  FixtureWorld() {
    world.assets.setRoot(TADKA_TEST_FIXTURES);
    world.trace.open(&traceText);
    world.controllers.add("Probe", [] { return std::make_unique<Probe>(); });
    world.controllers.add("Recorder", [this] { return std::make_unique<Recorder>(&journal); });
  }

  // Registers the fixture file as a scene of the same name and loads it now.
  bool load(const std::string& file) {
    world.addScene(file, file);
    return world.loadSceneNow(file);
  }
  void frames(int n, const InputState& in = {}) {
    for (int i = 0; i < n; ++i) world.step(in, 1.0f / 60);
  }
  // The trace so far, one parsed line each; optionally only one type.
  std::vector<nlohmann::json> traceLines(const std::string& type = "") const {
    std::vector<nlohmann::json> out;
    std::istringstream in(traceText.str());
    std::string line;
    while (std::getline(in, line)) {
      auto j = nlohmann::json::parse(line);
      if (type.empty() || j["type"] == type) out.push_back(j);
    }
    return out;
  }
  std::vector<std::string> logTexts(const std::string& level) const {
    std::vector<std::string> out;
    for (auto& l : traceLines("log"))
      if (l["level"] == level) out.push_back(l["text"]);
    return out;
  }
  GameObject& need(std::string_view name) {
    GameObject* o = world.find(name);
    if (!o) ADD_FAILURE() << "no object " << name;
    return o ? *o : world.create("missing");
  }

  std::vector<std::string> journal;
  std::ostringstream traceText;
  World world;
};

}  // namespace eng::fixture

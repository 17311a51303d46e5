// What the tests of the two vada stations share: their scene data read as written, and
// position checks on state lines.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

namespace gametest {

// The fields of the first controller of `className` in a real scene file, as written there.
inline nlohmann::json sceneFields(const std::string& file, const std::string& className) {
  std::ifstream in(std::string(TADKA_TEST_FIXTURES) + "/../../assets/scenes/" + file);
  nlohmann::json scene = nlohmann::json::parse(in, nullptr, false);
  if (scene.is_discarded()) return nullptr;
  for (const auto& o : scene["objects"])
    if (o.contains("controllers") && o["controllers"].is_array())
      for (const auto& c : o["controllers"])
        if (c.value("class", "") == className) return c["fields"];
  return nullptr;
}

// The x and y of a state line's position.
inline void expectAt(const nlohmann::json& state, float x, float y, const char* what = "") {
  ASSERT_FALSE(state.is_null()) << what;
  EXPECT_NEAR(state["position"][0].get<float>(), x, 1e-4f) << what;
  EXPECT_NEAR(state["position"][1].get<float>(), y, 1e-4f) << what;
}

}  // namespace gametest

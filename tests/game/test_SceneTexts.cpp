// Every text a scene lays out fits the width of its box, measured with the game's own font:
// the drawing does not shrink a text to its box, so a longer one runs over its plate or off
// the screen.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/backends/sdl/sdl_renderer.h"
#include "tests/game/harness.h"

namespace {

using nlohmann::json;

// About the pixels per unit of the 1200 x 800 view of 9 x 6 units.
constexpr float kPixelsPerUnit = 133;

struct Scale {
  float x = 1, y = 1;
};

Scale scaleOf(const json& o, Scale parent) {
  if (!o.contains("scale")) return parent;
  const json& s = o["scale"];
  if (s.is_number()) return {parent.x * s.get<float>(), parent.y * s.get<float>()};
  return {parent.x * s[0].get<float>(), parent.y * s[1].get<float>()};
}

json withInclude(const json& o, const std::string& scenes) {
  if (!o.contains("include")) return o;
  std::ifstream in(scenes + "/" + o["include"].get<std::string>());
  json merged = json::parse(in);
  for (auto it = o.begin(); it != o.end(); ++it)
    if (it.key() != "include") merged[it.key()] = it.value();
  return merged;
}

struct TooWide {
  std::string object, text;
  float width, box;
};

void measure(eng::SdlRenderer& r, const json& raw, Scale parent, const std::string& scenes,
             std::vector<TooWide>& out, int& measured) {
  const json o = withInclude(raw, scenes);
  const Scale sc = scaleOf(o, parent);
  if (o.contains("text")) {
    const json& t = o["text"];
    const std::string s = t.value("text", "");
    const float fontSize = t.value("fontSize", 0.3f);
    const float box = t.contains("size") ? t["size"][0].get<float>() : 4.0f;
    if (!s.empty()) {
      const int px =
          std::max(6, static_cast<int>(std::lround(fontSize * kPixelsPerUnit * std::abs(sc.y))));
      int w = 0, h = 0;
      if (r.renderText(s, {t.value("bold", false), px}, &w, &h)) {
        ++measured;
        const float width = static_cast<float>(w) / kPixelsPerUnit / std::abs(sc.x);
        if (width > box) out.push_back({o.value("name", "?"), s, width, box});
      }
    }
  }
  if (o.contains("children"))
    for (const json& c : o["children"]) measure(r, c, sc, scenes, out, measured);
}

class SceneTexts : public testing::TestWithParam<const char*> {};

TEST_P(SceneTexts, FitTheirBoxes) {
  if (eng::SdlRenderer::fontPath(true).empty()) GTEST_SKIP() << "no Quicksand or DejaVu font";
  auto renderer = eng::SdlRenderer::offscreen(16, 16);
  ASSERT_NE(renderer, nullptr);
  const std::string scenes = gametest::buildAssets() + "/scenes";
  std::ifstream in(scenes + "/" + GetParam());
  ASSERT_TRUE(in.good()) << GetParam();
  json scene = json::parse(in);
  std::vector<TooWide> tooWide;
  int measured = 0;
  for (const json& o : scene["objects"]) measure(*renderer, o, {}, scenes, tooWide, measured);
  EXPECT_GT(measured, 0);
  for (const TooWide& t : tooWide)
    ADD_FAILURE() << t.object << ": \"" << t.text << "\" is " << t.width
                  << " units wide in a box of " << t.box;
}

INSTANTIATE_TEST_SUITE_P(Shell, SceneTexts,
                         testing::Values("splash.json", "loading.json", "main_menu.json",
                                         "selection.json", "decoration.json", "mash_potato.json"),
                         [](const testing::TestParamInfo<const char*>& i) {
                           std::string n = i.param;
                           return n.substr(0, n.find('.'));
                         });

}  // namespace

// Every text of every scene fits the width of its box, and of the plate (the UI image) it sits
// on, less the plate's border, measured with the game's own font: the drawing does not shrink
// a text to its box, so a longer one runs over its plate or off the screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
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
// A plate's painted border and rounded ends, on each side, that a text must stay inside (a
// small card's border is thinner: 8 % of its width at most).
constexpr float kPlateBorder = 0.18f;

struct Scale {
  float x = 1, y = 1;
};

// A scale of 0 is an object that grows in before it is seen: its texts are measured at full size.
Scale scaleOf(const json& o, Scale parent) {
  if (!o.contains("scale")) return parent;
  const json& s = o["scale"];
  auto grown = [](float v) { return v == 0 ? 1.0f : v; };
  if (s.is_number()) return {parent.x * grown(s.get<float>()), parent.y * grown(s.get<float>())};
  return {parent.x * grown(s[0].get<float>()), parent.y * grown(s[1].get<float>())};
}

// The object's own keys win over those of the included file. The merge is shallow: an object that
// sets "text" replaces the whole included "text" block, so a font size given only in the include
// is lost. An include inside the included file is not followed.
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

struct Count {
  int texts = 0, measured = 0;
};

// The fraction of a plate's width that text may use: a picture whose painted plate is narrower
// than the picture (ribbon tails, a frame) says so in its root as data-text-width="0.7".
float textWidthOf(const std::string& picture) {
  if (picture.empty()) return 1;
  std::ifstream in(std::string(TADKA_SOURCE_DIR) + "/assets/art/" + picture + ".svg");
  std::string head(512, '\0');
  in.read(head.data(), static_cast<std::streamsize>(head.size()));
  const auto at = head.find("data-text-width=\"");
  if (at == std::string::npos) return 1;
  return std::stof(head.substr(at + 17));
}

// `plate` is the width, in this object's units, of the UI image of its nearest parent (0: none).
void measure(eng::SdlRenderer& r, const json& raw, Scale parent, float plate,
             const std::string& scenes, std::vector<TooWide>& out, Count& count) {
  const json o = withInclude(raw, scenes);
  const Scale sc = scaleOf(o, parent);
  if (o.contains("text")) {
    const json& t = o["text"];
    const std::string s = t.value("text", "");
    const float fontSize = t.value("fontSize", 0.3f);
    float box = t.contains("size") ? t["size"][0].get<float>() : 4.0f;
    if (plate > 0) box = std::min(box, plate - 2 * std::min(kPlateBorder, 0.08f * plate));
    if (!s.empty()) {
      ++count.texts;
      const int px =
          std::max(6, static_cast<int>(std::lround(fontSize * kPixelsPerUnit * std::abs(sc.y))));
      int w = 0, h = 0;
      if (r.renderText(s, {t.value("bold", false), px}, &w, &h)) {
        ++count.measured;
        const float width = static_cast<float>(w) / kPixelsPerUnit / std::abs(sc.x);
        if (width > box) out.push_back({o.value("name", "?"), s, width, box});
      }
    }
  }
  // A child's units are its own scale's: a plate of width w under a scale of 2 is w / 2 there.
  float childPlate = 0;
  if (o.contains("image") && o["image"].contains("size"))
    childPlate = o["image"]["size"][0].get<float>() * textWidthOf(o["image"].value("picture", ""));
  else if (plate > 0)
    childPlate = plate;
  if (o.contains("children"))
    for (const json& c : o["children"]) {
      const Scale cs = scaleOf(c, {1, 1});
      measure(r, c, sc, childPlate > 0 ? childPlate / std::abs(cs.x) : 0, scenes, out, count);
    }
}

// Every scene file beside the shared includes, found in the source tree so a new scene is
// measured as soon as it is added.
std::vector<std::string> sceneFiles() {
  std::vector<std::string> files;
  for (const auto& e : std::filesystem::directory_iterator(TADKA_SOURCE_DIR "/assets/scenes"))
    if (e.path().extension() == ".json" && e.path().filename() != "animations.json")
      files.push_back(e.path().filename().string());
  std::sort(files.begin(), files.end());
  return files;
}

class SceneTexts : public testing::TestWithParam<std::string> {};

TEST_P(SceneTexts, FitTheirBoxes) {
  if (eng::SdlRenderer::fontPath(true).empty()) GTEST_SKIP() << "no Quicksand or DejaVu font";
  auto renderer = eng::SdlRenderer::offscreen(16, 16);
  ASSERT_NE(renderer, nullptr);
  const std::string scenes = gametest::buildAssets() + "/scenes";
  std::ifstream in(scenes + "/" + GetParam());
  ASSERT_TRUE(in.good()) << GetParam();
  json scene = json::parse(in);
  std::vector<TooWide> tooWide;
  Count count;
  for (const json& o : scene["objects"]) measure(*renderer, o, {}, 0, scenes, tooWide, count);
  EXPECT_EQ(count.measured, count.texts);
  for (const TooWide& t : tooWide)
    ADD_FAILURE() << t.object << ": \"" << t.text << "\" is " << t.width
                  << " units wide in a box of " << t.box;
}

INSTANTIATE_TEST_SUITE_P(Every, SceneTexts, testing::ValuesIn(sceneFiles()),
                         [](const testing::TestParamInfo<std::string>& i) {
                           return i.param.substr(0, i.param.find('.'));
                         });

}  // namespace

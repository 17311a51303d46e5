// The look of every built scene as it opens and of each station in the middle of its work,
// against pictures kept in tests/golden (a quarter of the headless size, so small differences
// of anti-aliasing or font hinting wash out). A change that spoils a scene's look shows here;
// a change meant to alter the look is accepted by refreshing the pictures:
//
//   TADKA_GOLDEN_REFRESH=1 build/tests/runner_tests --gtest_filter='*GoldenPictures*'
//
// and looking at what changed (git diff shows the pictures) before committing them.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/backends/sdl/sdl_renderer.h"
#include "tests/game/harness.h"

namespace {

namespace fs = std::filesystem;

struct Golden {
  const char* name;
  const char* start;
  int choice;
  const char* scenario;  // played from its start up to `lines` lines (none: only the wait)
  int lines;
  double wait;  // then this long, then the picture
};

// The first `lines` lines of a scenario of the repository.
std::string firstLines(const std::string& scenario, int lines) {
  std::ifstream in(std::string(TADKA_SOURCE_DIR) + "/scenarios/" + scenario);
  std::string line, out;
  for (int i = 0; i < lines && std::getline(in, line); ++i) out += line + "\n";
  return out;
}

// Box-filtered to a quarter in each direction.
std::vector<unsigned char> quarter(const std::vector<unsigned char>& rgb, int w, int h, int* qw,
                                   int* qh) {
  *qw = w / 4;
  *qh = h / 4;
  std::vector<unsigned char> out(static_cast<size_t>(*qw) * *qh * 3);
  for (int y = 0; y < *qh; ++y)
    for (int x = 0; x < *qw; ++x)
      for (int c = 0; c < 3; ++c) {
        int sum = 0;
        for (int dy = 0; dy < 4; ++dy)
          for (int dx = 0; dx < 4; ++dx)
            sum += rgb[(static_cast<size_t>(y * 4 + dy) * w + x * 4 + dx) * 3 + c];
        out[(static_cast<size_t>(y) * *qw + x) * 3 + c] = static_cast<unsigned char>(sum / 16);
      }
  return out;
}

void PrintTo(const Golden& g, std::ostream* os) { *os << g.name; }

class GoldenPictures : public testing::TestWithParam<Golden> {};

TEST_P(GoldenPictures, LookAsTheyDid) {
  const Golden& g = GetParam();
  if (eng::SdlRenderer::fontPath(true).empty()) GTEST_SKIP() << "no Quicksand or DejaVu font";
  const std::string shot = gametest::scratchDir("golden") + "/" + g.name + ".png";
  gametest::Scenario s;
  s.start = g.start;
  s.choice = g.choice;
  s.noServices = true;                            // no ads over the scene
  s.prefs = {{"Consent", 1}, {"ConsentSet", 1}};  // nor the consent prompt
  std::ostringstream script;
  if (g.scenario) script << firstLines(g.scenario, g.lines);
  script << "wait " << g.wait << "\nshot " << shot << "\n";
  s.script = script.str();
  const gametest::Outcome r = gametest::play(s);
  ASSERT_EQ(r.status, 0) << r.err;
  int w = 0, h = 0, qw = 0, qh = 0;
  std::vector<unsigned char> rgb;
  ASSERT_TRUE(eng::readPngRgb(shot, &w, &h, &rgb)) << shot;
  const std::vector<unsigned char> now = quarter(rgb, w, h, &qw, &qh);
  const std::string golden = std::string(TADKA_SOURCE_DIR) + "/tests/golden/" + g.name + ".png";
  const char* refresh = std::getenv("TADKA_GOLDEN_REFRESH");
  if (refresh && *refresh && std::string(refresh) != "0") {
    ASSERT_TRUE(eng::writePngRgb(golden, qw, qh, now)) << golden;
    GTEST_SKIP() << "refreshed " << golden;
  }
  int gw = 0, gh = 0;
  std::vector<unsigned char> want;
  ASSERT_TRUE(eng::readPngRgb(golden, &gw, &gh, &want))
      << golden << " is missing: refresh the golden pictures (see the top of this file)";
  ASSERT_EQ(gw, qw);
  ASSERT_EQ(gh, qh);
  // Small changes everywhere (a shade) or large ones in a few places (a moved item) both count.
  double total = 0;
  int far = 0;
  for (size_t p = 0; p < now.size(); p += 3) {
    int worst = 0;
    for (int c = 0; c < 3; ++c) {
      const int d = std::abs(now[p + c] - want[p + c]);
      total += d;
      worst = std::max(worst, d);
    }
    if (worst > 48) ++far;
  }
  const double mean = total / static_cast<double>(now.size());
  const double farShare = static_cast<double>(far) / static_cast<double>(now.size() / 3);
  EXPECT_LE(mean, 2.0) << g.name << ": the picture changed on average (see " << shot << ")";
  EXPECT_LE(farShare, 0.005) << g.name << ": " << far << " pixels changed a lot (see " << shot
                             << ")";
}

const Golden kGoldens[] = {
    {"splash_start", "splash", 0, nullptr, 0, 1.0},
    {"menu_start", "1. MainMenuScene", 0, nullptr, 0, 6.0},
    {"selection_start", "2. SelectionScene", 0, nullptr, 0, 1.0},
    {"loading_start", "load:2", 0, nullptr, 0, 1.5},
    {"market_start", "3. ShoppingScene", 0, nullptr, 0, 1.2},
    {"market_mid", "3. ShoppingScene", 0, "market_dish0.txt", 5, 0.3},
    {"cutting_start", "4. VegetableCuttingScene", 0, nullptr, 0, 1.0},
    {"cutting_mid", "4. VegetableCuttingScene", 0, "cutting.txt", 21, 0.2},
    {"rice_start", "5. RiceBoilingScene", 0, nullptr, 0, 1.0},
    {"rice_mid", "5. RiceBoilingScene", 0, "rice_dish0.txt", 12, 3.0},
    {"daal_start", "6. DaalMakingScene", 0, nullptr, 0, 1.0},
    {"daal_mid", "6. DaalMakingScene", 0, "daal.txt", 17, 4.0},
    {"serving_start", "18. DecorationScene", 0, nullptr, 0, 1.2},
};

INSTANTIATE_TEST_SUITE_P(Scenes, GoldenPictures, testing::ValuesIn(kGoldens),
                         [](const testing::TestParamInfo<Golden>& i) { return i.param.name; });

}  // namespace

// The look of every built scene as it opens and of each station in the middle of its work,
// against pictures kept in tests/golden (a quarter of the headless size). The pictures come
// from our own software renderer, so a redraw is nearly exact: a pixel counts as changed when
// one of its channels is off by more than a shade of anti-aliasing, and a picture fails when
// more than a handful of pixels changed, or a small clump of them touch (a missing arrow, a
// moved item, another colour, another word). A failing scene leaves its fresh picture and a
// picture of the changed pixels in golden-failures/ of the build folder; the message names them.
// A change meant to alter the look is accepted by refreshing the pictures:
//
//   TADKA_GOLDEN_REFRESH=1 build/tests/runner_tests --gtest_filter='*GoldenPictures*'
//
// and looking at what changed (git diff shows the pictures) before committing them.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/backends/sdl/sdl_renderer.h"
#include "engine/core/world.h"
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

const Golden kGoldens[] = {
    {"splash_start", "splash", 0, nullptr, 0, 1.0},
    {"menu_start", "1. MainMenuScene", 0, nullptr, 0, 6.0},
    {"selection_start", "2. SelectionScene", 0, nullptr, 0, 1.0},
    {"loading_start", "load:2", 0, nullptr, 0, 1.5},
    {"market_start", "3. ShoppingScene", 0, nullptr, 0, 1.2},
    {"market_scroll", "3. ShoppingScene", 3, nullptr, 0, 1.2},  // a list long enough to scroll
    {"market_mid", "3. ShoppingScene", 0, "market_dish0.txt", 5, 0.3},
    {"cutting_start", "4. VegetableCuttingScene", 0, nullptr, 0, 1.0},
    {"cutting_mid", "4. VegetableCuttingScene", 0, "cutting.txt", 21, 0.2},
    {"rice_start", "5. RiceBoilingScene", 0, nullptr, 0, 1.0},
    {"rice_mid", "5. RiceBoilingScene", 0, "rice_dish0.txt", 12, 3.0},
    {"daal_start", "6. DaalMakingScene", 0, nullptr, 0, 1.0},
    {"daal_mid", "6. DaalMakingScene", 0, "daal.txt", 17, 4.0},
    {"serving_start", "18. DecorationScene", 0, nullptr, 0, 1.2},
};

const Golden& golden(const std::string& name) {
  for (const Golden& g : kGoldens)
    if (name == g.name) return g;
  ADD_FAILURE() << "no golden picture called " << name;
  return kGoldens[0];
}

// How far a fresh picture may stray from its golden one. A channel within kShade is
// anti-aliasing; past it the pixel changed. A few changed pixels scattered over the picture
// are rounding; a clump of them is something drawn differently. (Release and sanitizer builds,
// gcc and clang, draw every picture here to the same bytes; the margins are for a renderer or
// font library a little different elsewhere. An item nudged by one pixel of the headless
// picture already changes a clump of about 17.)
constexpr int kShade = 16;
constexpr int kMaxChangedPixels = 40;
constexpr int kMaxClump = 6;

struct Picture {
  int w = 0, h = 0;
  std::vector<unsigned char> rgb;
};

// The first `lines` lines of a scenario of the repository.
std::string firstLines(const std::string& scenario, int lines) {
  std::ifstream in(std::string(TADKA_SOURCE_DIR) + "/scenarios/" + scenario);
  std::string line, out;
  for (int i = 0; i < lines && std::getline(in, line); ++i) out += line + "\n";
  return out;
}

// Box-filtered to a quarter in each direction.
Picture quarter(const Picture& full) {
  Picture q;
  q.w = full.w / 4;
  q.h = full.h / 4;
  q.rgb.resize(static_cast<size_t>(q.w) * q.h * 3);
  for (int y = 0; y < q.h; ++y)
    for (int x = 0; x < q.w; ++x)
      for (int c = 0; c < 3; ++c) {
        int sum = 0;
        for (int dy = 0; dy < 4; ++dy)
          for (int dx = 0; dx < 4; ++dx)
            sum += full.rgb[(static_cast<size_t>(y * 4 + dy) * full.w + x * 4 + dx) * 3 + c];
        q.rgb[(static_cast<size_t>(y) * q.w + x) * 3 + c] = static_cast<unsigned char>(sum / 16);
      }
  return q;
}

// Sets an environment variable for as long as it lives, then puts the old value back.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    setenv(name, value, 1);
  }
  ~ScopedEnv() {
    if (old_)
      setenv(name_, old_->c_str(), 1);
    else
      unsetenv(name_);
  }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  const char* name_;
  std::optional<std::string> old_;
};

// Something done to the world before every frame's scene start (a fault planted in the scene).
using SceneChange = std::function<void(eng::World&)>;

// Plays the golden's scene headless and takes its picture at a quarter size.
Picture draw(const Golden& g, const SceneChange& change = {}) {
  // Drawn afresh every time: rasters cached on disk by other builds must not make the picture.
  ScopedEnv noCache("TADKA_CACHE_DIR", "");
  const std::string shot = gametest::scratchDir("golden") + "/" + g.name + ".png";
  gametest::Scenario s;
  s.start = g.start;
  s.choice = g.choice;
  s.noServices = true;                            // no ads over the scene
  s.prefs = {{"Consent", 1}, {"ConsentSet", 1}};  // nor the consent prompt
  if (change)
    s.install = [change](eng::World& w) {
      w.beforeSceneStart = [&w, change, before = w.beforeSceneStart] {
        if (before) before();
        change(w);
      };
    };
  std::ostringstream script;
  if (g.scenario) script << firstLines(g.scenario, g.lines);
  script << "wait " << g.wait << "\nshot " << shot << "\n";
  s.script = script.str();
  const gametest::Outcome r = gametest::play(s);
  EXPECT_EQ(r.status, 0) << r.err;
  Picture full;
  EXPECT_TRUE(eng::readPngRgb(shot, &full.w, &full.h, &full.rgb)) << shot;
  return quarter(full);
}

// Which pixels changed past a shade, and how they lie.
struct Difference {
  std::vector<bool> changed;  // one per pixel
  int pixels = 0;             // how many changed
  int clump = 0;              // the most changed pixels that touch (eight neighbours)
  int worst = 0;              // the largest difference of a channel
  bool fits() const { return pixels <= kMaxChangedPixels && clump <= kMaxClump; }
};

int largestClump(const std::vector<bool>& changed, int w, int h) {
  std::vector<bool> seen(changed.size());
  std::vector<int> stack;
  int largest = 0;
  for (int start = 0; start < w * h; ++start) {
    if (!changed[start] || seen[start]) continue;
    int size = 0;
    seen[start] = true;
    stack.push_back(start);
    while (!stack.empty()) {
      const int p = stack.back();
      stack.pop_back();
      ++size;
      for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
          const int x = p % w + dx, y = p / w + dy;
          if (x < 0 || y < 0 || x >= w || y >= h) continue;
          const int q = y * w + x;
          if (changed[q] && !seen[q]) {
            seen[q] = true;
            stack.push_back(q);
          }
        }
    }
    largest = std::max(largest, size);
  }
  return largest;
}

// Both pictures of the same size.
Difference compare(const Picture& now, const Picture& want) {
  Difference d;
  d.changed.resize(static_cast<size_t>(now.w) * now.h);
  for (size_t p = 0; p < d.changed.size(); ++p) {
    int far = 0;
    for (int c = 0; c < 3; ++c)
      far = std::max(far, std::abs(now.rgb[p * 3 + c] - want.rgb[p * 3 + c]));
    d.worst = std::max(d.worst, far);
    if (far > kShade) {
      d.changed[p] = true;
      ++d.pixels;
    }
  }
  d.clump = largestClump(d.changed, now.w, now.h);
  return d;
}

std::string describe(const Difference& d) {
  std::ostringstream os;
  os << d.pixels << " pixels changed (at most " << kMaxChangedPixels << "), the largest clump "
     << d.clump << " (at most " << kMaxClump << "), a channel off by up to " << d.worst;
  return os.str();
}

// The golden picture faded, with the changed pixels in red.
Picture diffPicture(const Picture& want, const Difference& d) {
  Picture out = want;
  for (size_t p = 0; p < d.changed.size(); ++p)
    for (int c = 0; c < 3; ++c) {
      unsigned char& v = out.rgb[p * 3 + c];
      v = d.changed[p] ? (c == 0 ? 255 : 0) : static_cast<unsigned char>(64 + v / 4);
    }
  return out;
}

bool goldenFontHere() {
  for (bool bold : {true, false})
    if (fs::path(eng::SdlRenderer::fontPath(bold)).filename().string().rfind("Quicksand", 0) != 0)
      return false;
  return true;
}

std::string goldenFile(const Golden& g) {
  return std::string(TADKA_SOURCE_DIR) + "/tests/golden/" + g.name + ".png";
}

bool refreshing() {
  const char* refresh = std::getenv("TADKA_GOLDEN_REFRESH");
  return refresh && *refresh && std::string(refresh) != "0";
}

Picture readGolden(const Golden& g) {
  Picture want;
  EXPECT_TRUE(eng::readPngRgb(goldenFile(g), &want.w, &want.h, &want.rgb))
      << goldenFile(g) << " is missing: refresh the golden pictures (see the top of this file)";
  return want;
}

void PrintTo(const Golden& g, std::ostream* os) { *os << g.name; }

class GoldenPictures : public testing::TestWithParam<Golden> {
 protected:
  void SetUp() override {
    if (!goldenFontHere())
      GTEST_SKIP() << "the golden pictures' texts are drawn in Quicksand, not found here";
  }
};

TEST_P(GoldenPictures, LookAsTheyDid) {
  const Golden& g = GetParam();
  const Picture now = draw(g);
  ASSERT_FALSE(now.rgb.empty());
  if (refreshing()) {
    ASSERT_TRUE(eng::writePngRgb(goldenFile(g), now.w, now.h, now.rgb)) << goldenFile(g);
    GTEST_SKIP() << "refreshed " << goldenFile(g);
  }
  const Picture want = readGolden(g);
  ASSERT_FALSE(want.rgb.empty());
  ASSERT_EQ(want.w, now.w);
  ASSERT_EQ(want.h, now.h);
  const Difference d = compare(now, want);
  const fs::path failures = fs::path(TADKA_BINARY_DIR) / "golden-failures";
  const std::string actual = (failures / (std::string(g.name) + ".actual.png")).string();
  const std::string diff = (failures / (std::string(g.name) + ".diff.png")).string();
  std::error_code ec;
  if (d.fits()) {
    fs::remove(actual, ec);  // a picture of an old failure would mislead
    fs::remove(diff, ec);
    return;
  }
  fs::create_directories(failures, ec);
  const Picture marked = diffPicture(want, d);
  EXPECT_TRUE(eng::writePngRgb(actual, now.w, now.h, now.rgb)) << actual;
  EXPECT_TRUE(eng::writePngRgb(diff, marked.w, marked.h, marked.rgb)) << diff;
  ADD_FAILURE() << g.name << " looks different: " << describe(d) << "\n  now:     " << actual
                << "\n  changed: " << diff << "\n  golden:  " << goldenFile(g)
                << "\nIf the change is meant, refresh the pictures (see the top of "
                   "tests/game/test_GoldenPictures.cpp).";
}

INSTANTIATE_TEST_SUITE_P(Scenes, GoldenPictures, testing::ValuesIn(kGoldens),
                         [](const testing::TestParamInfo<Golden>& i) { return i.param.name; });

// Faults planted in a scene before it is drawn: each must fail the comparison with the scene's
// golden picture, while the scene redrawn as it is passes.
// A change is done before every frame, given where the scene first put the object.
using Change = std::function<void(eng::GameObject&, eng::Vec3 placed)>;

struct Fault {
  const char* what;
  const char* golden;
  const char* object;
  Change change;
  bool caught;
};

// A nudge of about `px` pixels of the headless picture (800 pixels high, 6 units of world).
constexpr float pixels(float px) { return px * 6.0f / 800.0f; }

Change moved(eng::Vec3 by) {
  return [by](eng::GameObject& o, eng::Vec3 placed) {
    o.setLocalPosition({placed.x + by.x, placed.y + by.y, placed.z + by.z});
  };
}

void hide(eng::GameObject& o, eng::Vec3) { o.setActive(false); }

void PrintTo(const Fault& f, std::ostream* os) { *os << f.what; }

class GoldenFaults : public testing::TestWithParam<Fault> {
 protected:
  void SetUp() override {
    if (!goldenFontHere())
      GTEST_SKIP() << "the golden pictures' texts are drawn in Quicksand, not found here";
    if (refreshing()) GTEST_SKIP() << "the golden pictures are being refreshed";
  }
};

TEST_P(GoldenFaults, AreCaught) {
  const Fault& f = GetParam();
  const Golden& g = golden(f.golden);
  std::map<const eng::GameObject*, eng::Vec3> placed;
  const Picture now = draw(g, [&f, &placed](eng::World& w) {
    if (eng::GameObject* o = w.find(f.object))
      f.change(*o, placed.emplace(o, o->localPosition()).first->second);
  });
  ASSERT_FALSE(placed.empty()) << f.object << " is not in " << g.start;
  const Picture want = readGolden(g);
  ASSERT_EQ(want.rgb.size(), now.rgb.size());
  const Difference d = compare(now, want);
  EXPECT_EQ(!d.fits(), f.caught) << f.what << ": " << describe(d);
}

void tint(eng::GameObject& o, eng::Color c) {
  if (auto* sprite = o.get<eng::Sprite>()) sprite->color = c;
  if (auto* image = o.get<eng::UIImage>()) image->color = c;
}

Change tinted(eng::Color c) {
  return [c](eng::GameObject& o, eng::Vec3) { tint(o, c); };
}

Change retold(std::string text) {
  return [text](eng::GameObject& o, eng::Vec3) { o.get<eng::UIText>()->text = text; };
}

const Fault kFaults[] = {
    // the scene redrawn through the same hook, nothing drawn differently
    {"a hidden prompt hidden again", "menu_start", "ExitPopUp", hide, false},
    {"a shelf item moved by nothing", "market_start", "ginger", moved({0, 0, 0}), false},
    // missing
    {"the left scroll arrow gone", "market_scroll", "back", hide, true},
    {"the right scroll arrow gone", "market_scroll", "front", hide, true},
    {"a shelf item gone", "market_start", "salt", hide, true},
    // moved
    {"a shelf item one pixel right", "market_start", "ginger", moved({pixels(1), 0, 0}), true},
    {"a shelf item four pixels up", "market_start", "mutton", moved({0, pixels(4), 0}), true},
    {"the heading two pixels left", "selection_start", "heading", moved({-pixels(2), 0, 0}), true},
    // another colour
    {"the basket a little redder", "market_start", "basket front", tinted({1, 0.88f, 0.88f, 1}),
     true},
    {"the heading's ribbon greyer", "selection_start", "heading", tinted({0.8f, 0.8f, 0.8f, 1}),
     true},
    // another text
    {"a dish label with one letter changed", "selection_start", "daal label", retold("Daal & Rica"),
     true},
    {"a dish label with a full stop", "selection_start", "daal label", retold("Daal & Rice."),
     true},
    {"the hint with a word changed", "selection_start", "hint",
     retold("Tap a dish to start cooking  -  locked ones open with a quick video"), true},
};

INSTANTIATE_TEST_SUITE_P(Planted, GoldenFaults, testing::ValuesIn(kFaults),
                         [](const testing::TestParamInfo<Fault>& i) {
                           std::string n;
                           for (const char* c = i.param.what; *c; ++c)
                             n += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
                           return n;
                         });

}  // namespace

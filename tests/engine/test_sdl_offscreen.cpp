// The SDL backend without a display: the offscreen renderer checked pixel by pixel through the
// PNG it saves, the window's pointer and keys driven by events pushed into SDL's queue under
// its dummy video driver, and the voices of the mixer on the dummy audio driver.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <malloc.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "engine/backends/sdl/sdl_audio.h"
#include "engine/backends/sdl/sdl_renderer.h"
#include "engine/backends/sdl/sdl_window.h"

namespace fs = std::filesystem;
using eng::DrawList;
using eng::TextureId;
using eng::Vertex;

namespace {

struct Rgb {
  int r, g, b;
};

std::ostream& operator<<(std::ostream& os, const Rgb& c) {
  return os << "(" << c.r << ", " << c.g << ", " << c.b << ")";
}

// Lays the corners out clockwise from the top left, with texture coordinates from 0 to 1, so the
// whole picture spans the rectangle. The default colour is white, which leaves a texture's own
// colours as they are.
void addRect(DrawList& list, TextureId tex, float x, float y, float w, float h, float r = 1,
             float g = 1, float b = 1, float a = 1) {
  const Vertex corners[4] = {{x, y, r, g, b, a, 0, 0},
                             {x + w, y, r, g, b, a, 1, 0},
                             {x + w, y + h, r, g, b, a, 1, 1},
                             {x, y + h, r, g, b, a, 0, 1}};
  list.addQuad(tex, corners);
}

struct Point {
  float x, y;
};
void addTriangle(DrawList& list, Point a, Point b, Point c, float r, float g, float bl, float al) {
  // Taken before the vertices are pushed, so the local indices 0, 1, 2 point at the new ones. With
  // 8 vertices already in the list, base is 8 and the triangle uses vertices 8, 9 and 10.
  int base = static_cast<int>(list.vertices.size());
  for (Point p : {a, b, c}) list.vertices.push_back({p.x, p.y, r, g, bl, al, 0, 0});
  static const int idx[3] = {0, 1, 2};
  list.addIndices(0, idx, 3, base);
}

// A saved screenshot read back as RGBA, so every check reads what a person would see.
class Png {
 public:
  // A failed load or conversion leaves surface_ null, which ok() reports. Check ok() before asking
  // for a size or a pixel, because those read through the pointer without a test.
  explicit Png(const fs::path& path) {
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (loaded) {
      // IMG_Load picks a pixel layout to suit the file. RGBA32 fixes the byte order in memory as
      // R, G, B, A on any machine, and at() depends on that when it reads p[0] to p[2].
      surface_ = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
      SDL_FreeSurface(loaded);
    }
  }
  // SDL_FreeSurface accepts null, so a picture that failed to load needs no special case.
  ~Png() { SDL_FreeSurface(surface_); }
  // The surface has one owner. A copy would hold the same pointer and free it a second time.
  Png(const Png&) = delete;
  Png& operator=(const Png&) = delete;

  bool ok() const { return surface_ != nullptr; }
  int width() const { return surface_->w; }
  int height() const { return surface_->h; }
  Rgb at(int x, int y) const {
    // Rows are stepped by pitch, not by width times 4, because SDL may pad a row. The coordinates
    // are not range-checked, so callers must stay inside the picture.
    const Uint8* p = static_cast<const Uint8*>(surface_->pixels) + y * surface_->pitch + x * 4;
    return {p[0], p[1], p[2]};
  }

 private:
  SDL_Surface* surface_ = nullptr;
};

// The tolerance is inclusive and applies to the channels separately: with 2, a red of 253 matches
// 255 and 252 does not.
bool near(const Rgb& a, const Rgb& b, int tolerance) {
  return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
         std::abs(a.b - b.b) <= tolerance;
}

// Four coloured quarters: any flip or rotation of the texture coordinates moves a colour.
constexpr const char* kQuartersSvg =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="40" height="40">
  <rect x="0" y="0" width="20" height="20" fill="#ffff00"/>
  <rect x="20" y="0" width="20" height="20" fill="#00ff00"/>
  <rect x="0" y="20" width="20" height="20" fill="#ff00ff"/>
  <rect x="20" y="20" width="20" height="20" fill="#00ffff"/>
</svg>)";

// Gives a test its own scratch folder and a new offscreen renderer. The folder carries the test's
// name, so tests of this fixture running side by side do not overwrite each other's files.
class SdlOffscreen : public ::testing::Test {
 protected:
  // The width fits two 32 pixel boxes with clear space around them: one from x 8 to 40, the other
  // from 56 to 88. The probe coordinates in the tests are worked out from this layout.
  static constexpr int kW = 96, kH = 64;

  void SetUp() override {
    dir_ = fs::path(::testing::TempDir()) /
           ("sdl_offscreen_" +
            std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    // Clears what an interrupted earlier run may have left. The screenshot test counts the entries
    // in this folder, so a stale file would fail it.
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    renderer_ = eng::SdlRenderer::offscreen(kW, kH);
    ASSERT_NE(renderer_, nullptr) << SDL_GetError();
  }
  void TearDown() override {
    renderer_.reset();
    fs::remove_all(dir_);
  }

  fs::path write(const std::string& name, const std::string& content) {
    fs::path p = dir_ / name;
    // The stream is a temporary that closes at the end of this statement, so the content is on
    // disk before the path is handed to a loader.
    std::ofstream(p, std::ios::binary) << content;
    return p;
  }
  // Renders the list and saves the frame, always under the same name, so a second shot replaces
  // the first. A Png made from the earlier shot stays valid because it holds its pixels in memory.
  fs::path shot(const DrawList& list) {
    renderer_->render(list);
    fs::path p = dir_ / "shot.png";
    // EXPECT rather than ASSERT, because gtest's fatal checks return without a value and this
    // function returns a path. If saving fails, the caller's ok() check stops the test.
    EXPECT_TRUE(renderer_->saveScreenshot(p.string()));
    return p;
  }

  fs::path dir_;
  std::unique_ptr<eng::SdlRenderer> renderer_;
};

TEST_F(SdlOffscreen, DrawsQuadsPicturesAndBlendsOverTheClearColour) {
  EXPECT_EQ(renderer_->outputWidth(), kW);
  EXPECT_EQ(renderer_->outputHeight(), kH);
  // The 40 pixel drawing is rastered at 32, so a quarter is 16 pixels wide. Drawn at (56, 8), its
  // inner borders fall on x = 72 and y = 24, and the picture probes at x 64 and 80, y 16 and 32
  // sit in the middle of the quarters.
  TextureId quarters = renderer_->loadPicture(write("quarters.svg", kQuartersSvg).string(), 32, 32);
  ASSERT_NE(quarters, 0u);

  DrawList list;
  list.clearR = 0, list.clearG = 0, list.clearB = 1;
  addRect(list, 0, 8, 8, 32, 32, 1, 0, 0);  // opaque red
  addRect(list, quarters, 56, 8, 32, 32);   // the picture at its raster size
  // Slanted triangles, which take the renderer's general path (upright rectangles may not).
  addTriangle(list, {8, 46}, {44, 46}, {8, 62}, 1, 1, 1, 0.5f);  // half-transparent white
  // With alpha 0 the blue must show through. A renderer that ignored vertex alpha would turn the
  // probe at (62, 50) green.
  addTriangle(list, {56, 46}, {92, 46}, {56, 62}, 0, 1, 0, 0);   // fully transparent green
  Png png(shot(list));
  ASSERT_TRUE(png.ok()) << IMG_GetError();
  ASSERT_EQ(png.width(), kW);
  ASSERT_EQ(png.height(), kH);

  struct Probe {
    const char* what;
    int x, y;
    Rgb expected;
    int tolerance;
  };
  // Half white over blue is 0.5 * 255 = 127.5 in red and green while blue stays 255, hence 128
  // with a wider tolerance for rounding. The probe at (40, 60) lies inside the first triangle's
  // bounding box but beyond its slanted edge, so it tells a triangle from a filled box.
  const Probe probes[] = {
      {"inside the red quad", 24, 24, {255, 0, 0}, 2},
      {"red quad, near its top-left corner", 9, 9, {255, 0, 0}, 2},
      {"just outside the red quad", 41, 24, {0, 0, 255}, 2},
      {"top-left corner of the output", 0, 0, {0, 0, 255}, 2},
      {"bottom-right corner of the output", kW - 1, kH - 1, {0, 0, 255}, 2},
      {"picture, top-left quarter", 64, 16, {255, 255, 0}, 2},
      {"picture, top-right quarter", 80, 16, {0, 255, 0}, 2},
      {"picture, bottom-left quarter", 64, 32, {255, 0, 255}, 2},
      {"picture, bottom-right quarter", 80, 32, {0, 255, 255}, 2},
      {"half white over blue", 14, 50, {128, 128, 255}, 4},
      {"transparent triangle leaves the clear colour", 62, 50, {0, 0, 255}, 2},
      {"beside the slanted edge", 40, 60, {0, 0, 255}, 2},
  };
  for (const Probe& p : probes) {
    Rgb got = png.at(p.x, p.y);
    EXPECT_TRUE(near(got, p.expected, p.tolerance))
        << p.what << " at (" << p.x << ", " << p.y << "): got " << got << ", expected "
        << p.expected;
  }
}

TEST_F(SdlOffscreen, PicturesThatCannotBeReadGiveNoTexture) {
  // A drawing that does load, used again in the last two cases so that the requested size is the
  // only thing wrong with them.
  fs::path good = write("good.svg", kQuartersSvg);
  struct Case {
    const char* what;
    fs::path path;
    int w, h;
  };
  // The write() calls run while the array is being built, so those files exist before the loop
  // starts. The two missing paths are only named, never created.
  const Case cases[] = {
      {"missing SVG", dir_ / "missing.svg", 32, 32},
      {"missing PNG", dir_ / "missing.png", 32, 32},
      {"empty SVG file", write("empty.svg", ""), 32, 32},
      {"SVG without a size", write("nosize.svg", R"(<svg xmlns="http://www.w3.org/2000/svg"/>)"),
       32, 32},
      {"text that is no picture", write("words.png", "not a picture"), 32, 32},
      {"zero width", good, 0, 32},
      {"negative height", good, 32, -4},
  };
  for (const Case& c : cases)
    EXPECT_EQ(renderer_->loadPicture(c.path.string(), c.w, c.h), 0u) << c.what;
  // Failures leave the renderer usable.
  EXPECT_NE(renderer_->loadPicture(good.string(), 32, 32), 0u);
}

TEST_F(SdlOffscreen, ReleasedOrUnknownTexturesDrawNothing) {
  TextureId quarters = renderer_->loadPicture(write("quarters.svg", kQuartersSvg).string(), 32, 32);
  ASSERT_NE(quarters, 0u);
  DrawList list;
  list.clearR = 0, list.clearG = 0, list.clearB = 1;
  addRect(list, quarters, 8, 8, 32, 32);
  addRect(list, quarters + 100, 56, 8, 32, 32);  // never handed out
  {
    // The first frame proves that the id draws before it is released; without it, the blue
    // expected afterwards would also fit a picture that never drew. (16, 16) is the centre of the
    // yellow quarter and (72, 24) the centre of the rectangle with the unknown id.
    Png before(shot(list));
    ASSERT_TRUE(before.ok());
    EXPECT_TRUE(near(before.at(16, 16), {255, 255, 0}, 2)) << before.at(16, 16);
    EXPECT_TRUE(near(before.at(72, 24), {0, 0, 255}, 2)) << before.at(72, 24);
  }
  renderer_->releaseTexture(quarters);
  renderer_->releaseTexture(quarters);  // twice is harmless
  // The same list is drawn again with the released id still in it, as a caller holding an old list
  // would do.
  Png after(shot(list));
  ASSERT_TRUE(after.ok());
  EXPECT_TRUE(near(after.at(16, 16), {0, 0, 255}, 2)) << after.at(16, 16);
  // A new texture may not come back under the released id and be drawn by a stale list.
  EXPECT_NE(renderer_->loadPicture(write("again.svg", kQuartersSvg).string(), 32, 32), quarters);
}

TEST_F(SdlOffscreen, TextIsWhiteGlyphsTintedByVertexColour) {
  if (eng::SdlRenderer::fontPath(true).empty()) GTEST_SKIP() << "no Quicksand or DejaVu font";
  // Starting at -1 shows that the empty text really writes 0 into both sizes and does not just
  // leave them untouched.
  int w = -1, h = -1;
  EXPECT_EQ(renderer_->renderText("", {true, 20}, &w, &h), 0u);
  EXPECT_EQ(w, 0);
  EXPECT_EQ(h, 0);

  TextureId text = renderer_->renderText("Daal", {true, 20}, &w, &h);
  ASSERT_NE(text, 0u);
  ASSERT_GT(w, 10);
  ASSERT_GT(h, 10);
  // The text is drawn at (2, 2), so this keeps a 2 pixel margin on the far sides too, and the
  // pixel loops below never read outside the screenshot.
  ASSERT_LE(w, kW - 4);
  ASSERT_LE(h, kH - 4);

  DrawList list;  // black clear
  addRect(list, text, 2, 2, static_cast<float>(w), static_cast<float>(h), 1, 0.5f, 0);
  Png png(shot(list));
  ASSERT_TRUE(png.ok());
  // Red carries the tint at full strength, so it serves as the measure of ink. Glyph edges between
  // 20 and 200 count as neither inked nor bare, but their tint is still checked: a pixel of (100,
  // 50, 0) passes, as 50 * 2 - 100 is 0, while an untinted (100, 100, 100) does not.
  int inked = 0, bare = 0, offTint = 0;
  for (int y = 2; y < 2 + h; ++y) {
    for (int x = 2; x < 2 + w; ++x) {
      Rgb c = png.at(x, y);
      if (c.r > 200) ++inked;
      if (c.r < 20) ++bare;
      // White glyphs times (1, 0.5, 0): green is half of red, blue stays 0.
      if (c.b > 2 || std::abs(c.g * 2 - c.r) > 6) ++offTint;
    }
  }
  EXPECT_GT(inked, 20) << "glyphs should be solid where they are drawn";
  EXPECT_GT(bare, 20) << "the space between glyphs should stay clear";
  EXPECT_EQ(offTint, 0);
}

TEST_F(SdlOffscreen, ScreenshotFailsWithoutAFrameOrAWritablePlace) {
  fs::path early = dir_ / "early.png";
  // Nothing has been rendered yet, so there is no frame to save although the folder is writable.
  EXPECT_FALSE(renderer_->saveScreenshot(early.string()));
  EXPECT_FALSE(fs::exists(early));

  // An empty list still makes a frame, which leaves the path as the only reason for the next save
  // to fail.
  renderer_->render(DrawList{});
  fs::path nowhere = dir_ / "no" / "such" / "dir" / "shot.png";
  EXPECT_FALSE(renderer_->saveScreenshot(nowhere.string()));
  EXPECT_FALSE(fs::exists(nowhere.parent_path()));
  // The distance from the first entry to the end iterator is the number of entries. This test
  // never calls write() or shot(), so the folder must still be empty.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 0)
      << "a failed save leaves no partial file behind";
}

TEST_F(SdlOffscreen, FontDirectoryFromTheEnvironmentComesFirst) {
  const char* old = std::getenv("TADKA_FONT_DIR");
  // Copied because setenv may invalidate the text getenv pointed to. Afterwards old is only tested
  // for null, to tell whether the variable was set at all.
  std::string saved = old ? old : "";
  // An empty file is enough, since fontPath is expected to return the path without the font being
  // opened here.
  write("Quicksand-Bold.ttf", "");
  setenv("TADKA_FONT_DIR", dir_.c_str(), 1);
  EXPECT_EQ(eng::SdlRenderer::fontPath(true), (dir_ / "Quicksand-Bold.ttf").string());
  // Regular is not in that folder, so it comes from the system.
  EXPECT_NE(fs::path(eng::SdlRenderer::fontPath(false)).parent_path(), dir_);
  // A variable that was unset is removed again, not set to an empty text, because later tests in
  // this process see the same environment.
  if (old)
    setenv("TADKA_FONT_DIR", saved.c_str(), 1);
  else
    unsetenv("TADKA_FONT_DIR");
}

// Rasters kept on disk between runs: reused for the same drawing and size, never for an edited
// drawing, and a torn file is drawn afresh.
TEST(SdlRasterise, TheDiskCacheServesOnlyTheSameDrawingAtTheSameSize) {
  fs::path dir = fs::path(::testing::TempDir()) / "sdl_picture_cache";
  fs::remove_all(dir);
  fs::create_directories(dir / "cache");
  // A cache folder of its own starts empty, so the number of files in it shows exactly when a new
  // raster was stored.
  setenv("TADKA_CACHE_DIR", (dir / "cache").c_str(), 1);
  fs::path svg = dir / "quarters.svg";
  std::ofstream(svg) << kQuartersSvg;
  // Rasters the drawing and samples the centre of its top-left quarter: (10, 10) at 40 x 40 and
  // (5, 5) at 20 x 20. A failure is reported and gives black, which matches neither the yellow nor
  // the blue expected below.
  auto draw = [&](int w, int h) {
    fs::path png = dir / "out.png";
    EXPECT_TRUE(eng::rasteriseSvgToPng(svg.string(), w, h, png.string()));
    Png out(png);
    EXPECT_TRUE(out.ok());
    return out.ok() ? out.at(w / 4, h / 4) : Rgb{};
  };
  // Returns a snapshot of the paths, so the loops below can change the files without walking a
  // live directory.
  auto cached = [&] {
    std::vector<fs::path> files;
    for (auto& e : fs::directory_iterator(dir / "cache")) files.push_back(e.path());
    return files;
  };
  Rgb first = draw(40, 40);
  ASSERT_EQ(cached().size(), 1u);
  // The tolerance is 0 because a cached raster must give back exactly the pixel that was first
  // drawn.
  EXPECT_TRUE(near(draw(40, 40), first, 0));  // from the cache
  EXPECT_EQ(cached().size(), 1u);
  draw(20, 20);
  EXPECT_EQ(cached().size(), 2u);  // another size, another raster
  std::string edited = kQuartersSvg;
  // Both colours have seven characters, so the file keeps its length and the size alone cannot
  // reveal the edit. The replaced colour is the quarter that draw() samples, so a stale raster
  // would come back yellow.
  edited.replace(edited.find("#ffff00"), 7, "#0000ff");
  std::ofstream(svg, std::ios::trunc) << edited;
  EXPECT_TRUE(near(draw(40, 40), {0, 0, 255}, 12)) << "an edited drawing is drawn anew";
  // Cuts down whatever entries are there, so the test need not know which of them belongs to the
  // edited drawing. Only 20 bytes remain, far fewer than a 40 x 40 raster needs.
  for (const fs::path& f : cached()) fs::resize_file(f, 20);  // torn files
  EXPECT_TRUE(near(draw(40, 40), {0, 0, 255}, 12));
  // Pixel bytes damaged on disk, header intact: the checksum sends it back to the rasteriser,
  // and the entry is written anew for the runs after.
  for (const fs::path& f : cached()) {
    // Opening for both reading and writing keeps the existing content; an output-only stream would
    // empty the file, and this would become another torn-file case.
    std::fstream io(f, std::ios::binary | std::ios::in | std::ios::out);
    // Eight rows of 40 pixels at 4 bytes are 1280 bytes. The value 0x7f is 127, well outside the
    // tolerance of 12 around pure blue, so serving the damaged pixels would be noticed.
    std::string junk(40 * 4 * 8, '\x7f');
    // The offset is 16 + 800 = 816, and the damage runs up to byte 2096. The sampled pixel (10,
    // 10) starts at 16 + 10 * 160 + 40 = 1656, inside that stretch.
    io.seekp(16 + 40 * 4 * 5);  // rows 5 to 12, over the sampled pixel at (10, 10)
    io.write(junk.data(), static_cast<std::streamsize>(junk.size()));
  }
  EXPECT_TRUE(near(draw(40, 40), {0, 0, 255}, 12)) << "a damaged entry is drawn afresh";
  EXPECT_TRUE(near(draw(40, 40), {0, 0, 255}, 12)) << "and rewritten whole";
  unsetenv("TADKA_CACHE_DIR");
  fs::remove_all(dir);
}

// While it lives, every block SDL hands out comes filled with one byte, so a drawing whose
// raster depends on memory the rasteriser never wrote comes out differently under two fills.
class FilledSdlMemory {
 public:
  // The hooks are plain function pointers with no user data, so the fill and the original
  // functions live in statics. Only one object may exist at a time: a second would save the hooks
  // as the originals, and filledMalloc would then call itself without end.
  explicit FilledSdlMemory(unsigned char fill) {
    fill_ = fill;
    SDL_GetMemoryFunctions(&malloc_, &calloc_, &realloc_, &free_);
    // The fill and the originals must be in place before this call, as the hooks use them at once.
    // calloc passes through unchanged because its callers are promised zeroed memory.
    SDL_SetMemoryFunctions(filledMalloc, calloc_, filledRealloc, free_);
  }
  // Blocks obtained under the hooks may still be freed after this, because the hooks took them
  // from the same original allocator.
  ~FilledSdlMemory() { SDL_SetMemoryFunctions(malloc_, calloc_, realloc_, free_); }
  FilledSdlMemory(const FilledSdlMemory&) = delete;
  FilledSdlMemory& operator=(const FilledSdlMemory&) = delete;

 private:
  static void* filledMalloc(size_t n) {
    void* p = malloc_(n);
    if (p) std::memset(p, fill_, n);
    return p;
  }
  // The bytes a block grows by are filled too.
  static void* filledRealloc(void* p, size_t n) {
    // Measured before the call, since realloc may free p. Growing a block of 24 usable bytes to 40
    // fills bytes 24 to 39, shrinking fills nothing, and a null p counts as size 0, so the whole
    // new block is filled. malloc_usable_size needs blocks from the C library's heap.
    const size_t old = p ? malloc_usable_size(p) : 0;
    void* q = realloc_(p, n);
    if (q && n > old) std::memset(static_cast<char*>(q) + old, fill_, n - old);
    return q;
  }
  static inline unsigned char fill_ = 0;
  static inline SDL_malloc_func malloc_ = nullptr;
  static inline SDL_calloc_func calloc_ = nullptr;
  static inline SDL_realloc_func realloc_ = nullptr;
  static inline SDL_free_func free_ = nullptr;
};

// The vector rasteriser reads memory it never wrote when it strokes some dashed outlines (a
// rounded rectangle's, the locked cards' tape among them), which showed as stray slivers that
// changed from run to run. Every drawing of the game must raster the same whatever the heap held.
TEST(SdlRasterise, EveryPictureOfTheGameDrawsTheSameWhateverTheHeapHeld) {
  fs::path dir = fs::path(::testing::TempDir()) / "sdl_heap_fill";
  fs::create_directories(dir);
  const char* cache = std::getenv("TADKA_CACHE_DIR");
  // An optional keeps "not set" apart from "set to an empty text", and its own copy of the value
  // survives the setenv below.
  const std::optional<std::string> savedCache =
      cache ? std::optional<std::string>(cache) : std::nullopt;
  setenv("TADKA_CACHE_DIR", "", 1);  // rastered afresh each time, never served from the disk
  // Returns the whole PNG as bytes, so the comparison is exact and not limited to sampled pixels.
  // The fill also names the file, 0.png or 255.png, so a failed second run cannot read back the
  // first run's output.
  auto draw = [&](const fs::path& svg, unsigned char fill) {
    const fs::path png = dir / (std::to_string(fill) + ".png");
    FilledSdlMemory filled(fill);
    EXPECT_TRUE(eng::rasteriseSvgToPng(svg.string(), 96, 96, png.string())) << svg;
    std::ifstream in(png, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  int drawings = 0;
  for (const auto& e : fs::directory_iterator(fs::path(TADKA_SOURCE_DIR) / "assets/art")) {
    if (e.path().extension() != ".svg") continue;
    ++drawings;
    // The fills 0x00 and 0xff differ in all eight bits, so a value read from unwritten memory
    // differs between the two runs. Pixels that depend on it can then change the bytes.
    EXPECT_EQ(draw(e.path(), 0x00), draw(e.path(), 0xff)) << e.path().filename();
  }
  // Without this the test would pass without checking anything if the folder held no drawings.
  EXPECT_GT(drawings, 0);
  if (savedCache)
    setenv("TADKA_CACHE_DIR", savedCache->c_str(), 1);
  else
    unsetenv("TADKA_CACHE_DIR");
  fs::remove_all(dir);
}

TEST(SdlRasterise, SvgToPngHasTheAskedSizeEvenForAnotherShape) {
  fs::path dir = fs::path(::testing::TempDir()) / "sdl_rasterise";
  fs::create_directories(dir);
  fs::path svg = dir / "quarters.svg";
  std::ofstream(svg) << kQuartersSvg;
  struct Case {
    int w, h;
  };
  // One size in the drawing's own square shape, one wide and one tall. A rasteriser that kept the
  // proportions would leave empty bands in the last two or return another size.
  for (Case c : {Case{40, 40}, Case{64, 32}, Case{30, 90}}) {
    fs::path png = dir / "out.png";
    ASSERT_TRUE(eng::rasteriseSvgToPng(svg.string(), c.w, c.h, png.string()));
    Png out(png);
    ASSERT_TRUE(out.ok());
    EXPECT_EQ(out.width(), c.w);
    EXPECT_EQ(out.height(), c.h);
    // The quarters stretch with the box and their borders stay sharp: the pixels on either
    // side of each middle line are pure colours, not a blur of both.
    const struct {
      // The probes come in pairs on both sides of a middle line. At 64 x 32 the vertical border
      // lies between x = 31 and x = 32, checked at y = 8; at 30 x 90 it lies between 14 and 15,
      // checked at y = 22.
      int x, y;
      Rgb expected;
    } probes[] = {
        {c.w / 2 - 1, c.h / 4, {255, 255, 0}},     {c.w / 2, c.h / 4, {0, 255, 0}},
        {c.w / 4, c.h / 2 - 1, {255, 255, 0}},     {c.w / 4, c.h / 2, {255, 0, 255}},
        {3 * c.w / 4, 3 * c.h / 4, {0, 255, 255}},
    };
    for (const auto& p : probes)
      EXPECT_TRUE(near(out.at(p.x, p.y), p.expected, 12))
          << c.w << "x" << c.h << " at (" << p.x << ", " << p.y << "): " << out.at(p.x, p.y);
  }
  fs::remove_all(dir);
}

// ---- The window's input, on SDL's dummy video driver ----

constexpr int kWinW = 300, kWinH = 200;

// The which field names the mouse. Passing SDL_TOUCH_MOUSEID marks the event as SDL's mouse copy
// of a touch, which the window has to tell apart from a real click.
SDL_Event mouseButton(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
  SDL_Event e{};
  e.type = type;
  e.button.which = which;
  e.button.button = button;
  e.button.x = x;
  e.button.y = y;
  return e;
}
SDL_Event down(int x, int y) { return mouseButton(SDL_MOUSEBUTTONDOWN, x, y); }
SDL_Event up(int x, int y) { return mouseButton(SDL_MOUSEBUTTONUP, x, y); }
SDL_Event move(int x, int y, Uint32 which = 0) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.which = which;
  e.motion.x = x;
  e.motion.y = y;
  return e;
}
// Positions are fractions of the window from 0 to 1, as SDL reports touches. The default device 1
// stands for a real touch screen, while SDL_MOUSE_TOUCHID marks the touch copy of a mouse event.
SDL_Event finger(Uint32 type, SDL_FingerID id, float fx, float fy, SDL_TouchID touch = 1) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.touchId = touch;
  e.tfinger.fingerId = id;
  e.tfinger.x = fx;
  e.tfinger.y = fy;
  return e;
}
// Only the scancode is filled in and keysym.sym stays 0, so these events reach code that
// recognises keys by scancode.
SDL_Event key(Uint32 type, SDL_Scancode sc, Uint16 mod = KMOD_NONE, Uint8 repeat = 0) {
  SDL_Event e{};
  e.type = type;
  e.key.keysym.scancode = sc;
  e.key.keysym.mod = mod;
  e.key.repeat = repeat;
  return e;
}

// Opens a window on the dummy driver and feeds it through SDL's real event queue, so the tests
// cover the path from queued event to InputState.
class SdlWindowInput : public ::testing::Test {
 protected:
  void SetUp() override {
    // Has to be set before the window opens, because SDL chooses its video driver when the video
    // system starts.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    std::string error;
    window_ = eng::SdlWindow::open("input test", kWinW, kWinH, &error);
    ASSERT_NE(window_, nullptr) << error;
    poll();  // whatever the window said about itself on opening
    // Drops what the opening events set, so a test starts from a blank state with the pointer at
    // (0, 0).
    in_ = {};
  }
  void TearDown() override { window_.reset(); }

  // One call is one frame: the events are queued in order, then polled once. in_ carries over
  // between calls, and the result refers to it, so a reference kept from an earlier frame shows
  // the newest values.
  const eng::InputState& poll(const std::vector<SDL_Event>& events = {}) {
    for (SDL_Event e : events) SDL_PushEvent(&e);
    window_->pollInput(in_);
    return in_;
  }

  std::unique_ptr<eng::SdlWindow> window_;
  eng::InputState in_;
};

TEST_F(SdlWindowInput, OutputIsTheWindowSizeWithoutHighDpi) {
  EXPECT_EQ(window_->renderer().outputWidth(), kWinW);
  EXPECT_EQ(window_->renderer().outputHeight(), kWinH);
}

// What the game should see on one frame.
struct Seen {
  bool pressed, held, released;
  float x, y;
};
// The press frame already counts as held and the release frame no longer does. No expected frame
// has pressed and released together, which is why a click within one frame has to be spread over
// two.
Seen pressedAt(float x, float y) { return {true, true, false, x, y}; }
Seen heldAt(float x, float y) { return {false, true, false, x, y}; }
Seen releasedAt(float x, float y) { return {false, false, true, x, y}; }
Seen upAt(float x, float y) { return {false, false, false, x, y}; }

// One step of a pointer story: the events queued before a poll and the state that poll must give.
struct Frame {
  std::vector<SDL_Event> events;  // arriving before this frame's poll
  Seen seen;
};
struct PointerCase {
  const char* what;
  std::vector<Frame> frames;
};

SDL_Event touchDown(SDL_FingerID id, float fx, float fy) {
  return finger(SDL_FINGERDOWN, id, fx, fy);
}
SDL_Event touchMove(SDL_FingerID id, float fx, float fy) {
  return finger(SDL_FINGERMOTION, id, fx, fy);
}
SDL_Event touchUp(SDL_FingerID id, float fx, float fy) { return finger(SDL_FINGERUP, id, fx, fy); }

TEST_F(SdlWindowInput, PointerIsOneMouseOrFirstFingerAndLosesNoTap) {
  // Fingers are placed by fractions of the window: (0.1, 0.1) is (30, 20), the middle (150, 100).
  const float mx = 0.5f * kWinW, my = 0.5f * kWinH;
  // The position is checked on idle frames too, and it stays where the pointer was last seen. Two
  // clicks in one frame take four polls to come out, one change per poll. In the drag case the
  // first frame reports (10, 10), not the later (50, 60), so the game knows what was grabbed.
  const PointerCase cases[] = {
      {"a click inside one frame is pressed, then released on the next",
       {{{down(10, 20), up(10, 20)}, pressedAt(10, 20)},
        {{}, releasedAt(10, 20)},
        {{}, upAt(10, 20)}}},
      {"two clicks inside one frame are both seen",
       {{{down(10, 20), up(10, 20), down(30, 40), up(30, 40)}, pressedAt(10, 20)},
        {{}, releasedAt(10, 20)},
        {{}, pressedAt(30, 40)},
        {{}, releasedAt(30, 40)}}},
      {"a drag presses where it went down, then follows",
       {{{down(10, 10), move(50, 60)}, pressedAt(10, 10)},
        {{move(70, 80)}, heldAt(70, 80)},
        {{up(90, 95)}, releasedAt(90, 95)}}},
      {"other mouse buttons are not the pointer",
       {{{mouseButton(SDL_MOUSEBUTTONDOWN, 5, 5, SDL_BUTTON_RIGHT)}, upAt(0, 0)},
        {{mouseButton(SDL_MOUSEBUTTONUP, 5, 5, SDL_BUTTON_RIGHT)}, upAt(0, 0)}}},
      {"a finger presses, moves and lifts",
       {{{touchDown(7, 0.5f, 0.5f)}, pressedAt(mx, my)},
        {{touchMove(7, 0.1f, 0.1f)}, heldAt(30, 20)},
        {{touchUp(7, 0.1f, 0.1f)}, releasedAt(30, 20)}}},
      // SDL posts its copy of an event just before the event itself.
      {"the mouse copy of a touch is ignored",
       {{{mouseButton(SDL_MOUSEBUTTONDOWN, 1, 1, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID),
          touchDown(7, 0.5f, 0.5f)},
         pressedAt(mx, my)},
        {{move(2, 2, SDL_TOUCH_MOUSEID)}, heldAt(mx, my)},
        {{mouseButton(SDL_MOUSEBUTTONUP, 2, 2, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID),
          touchUp(7, 0.5f, 0.5f)},
         releasedAt(mx, my)},
        {{move(3, 3, SDL_TOUCH_MOUSEID)}, upAt(mx, my)}}},
      {"the touch copy of a click is ignored",
       {{{finger(SDL_FINGERDOWN, 0, 0.9f, 0.9f, SDL_MOUSE_TOUCHID), down(10, 20)},
         pressedAt(10, 20)},
        {{finger(SDL_FINGERMOTION, 0, 0.8f, 0.8f, SDL_MOUSE_TOUCHID), move(12, 22)},
         heldAt(12, 22)},
        {{finger(SDL_FINGERUP, 0, 0.8f, 0.8f, SDL_MOUSE_TOUCHID), up(12, 22)}, releasedAt(12, 22)},
        {{}, upAt(12, 22)}}},
      {"a second finger does not move or release the first",
       {{{touchDown(1, 0.1f, 0.1f)}, pressedAt(30, 20)},
        {{touchDown(2, 0.9f, 0.9f), touchMove(2, 0.8f, 0.8f), touchUp(2, 0.8f, 0.8f)},
         heldAt(30, 20)},
        {{touchUp(1, 0.1f, 0.1f)}, releasedAt(30, 20)}}},
      {"a finger resting when the pointer lifts never becomes the pointer",
       {{{touchDown(1, 0.1f, 0.1f), touchDown(2, 0.9f, 0.9f)}, pressedAt(30, 20)},
        {{touchUp(1, 0.1f, 0.1f)}, releasedAt(30, 20)},
        {{touchMove(2, 0.8f, 0.8f), touchUp(2, 0.8f, 0.8f)}, upAt(30, 20)},
        {{touchDown(3, 0.5f, 0.5f)}, pressedAt(mx, my)}}},
      {"the mouse can't take over while a finger holds the pointer",
       {{{touchDown(1, 0.1f, 0.1f)}, pressedAt(30, 20)},
        {{down(200, 150), move(210, 160), up(210, 160)}, heldAt(30, 20)},
        {{touchUp(1, 0.1f, 0.1f)}, releasedAt(30, 20)}}},
  };
  for (const PointerCase& c : cases) {
    SCOPED_TRACE(c.what);
    // A new window for each case, since some stories end with a finger still down, which would
    // otherwise hold the pointer in the next case.
    TearDown();
    SetUp();
    for (size_t f = 0; f < c.frames.size(); ++f) {
      const Seen& want = c.frames[f].seen;
      const eng::PointerState& p = poll(c.frames[f].events).pointer;
      EXPECT_EQ(p.pressed, want.pressed) << "frame " << f;
      EXPECT_EQ(p.held, want.held) << "frame " << f;
      EXPECT_EQ(p.released, want.released) << "frame " << f;
      EXPECT_FLOAT_EQ(p.x, want.x) << "frame " << f;
      EXPECT_FLOAT_EQ(p.y, want.y) << "frame " << f;
    }
  }
}

TEST_F(SdlWindowInput, EscapeAndBackKeyPressOnceAndHold) {
  for (SDL_Scancode sc : {SDL_SCANCODE_ESCAPE, SDL_SCANCODE_AC_BACK}) {
    SCOPED_TRACE(SDL_GetScancodeName(sc));
    // first, repeat and upFrame all refer to in_, so the checks on a frame must come before the
    // next poll.
    const eng::InputState& first = poll({key(SDL_KEYDOWN, sc)});
    EXPECT_TRUE(first.escapePressed);
    EXPECT_TRUE(first.escapeHeld);
    const eng::InputState& repeat = poll({key(SDL_KEYDOWN, sc, KMOD_NONE, 1)});
    EXPECT_FALSE(repeat.escapePressed) << "key repeat is not a new press";
    EXPECT_TRUE(repeat.escapeHeld);
    const eng::InputState& upFrame = poll({key(SDL_KEYUP, sc)});
    EXPECT_FALSE(upFrame.escapePressed);
    EXPECT_FALSE(upFrame.escapeHeld);
  }
  // Pressed and let go inside one frame still counts as a press.
  const eng::InputState& quick =
      poll({key(SDL_KEYDOWN, SDL_SCANCODE_ESCAPE), key(SDL_KEYUP, SDL_SCANCODE_ESCAPE)});
  // The press is remembered for the frame even though the key is already up, while escapeHeld
  // shows the state at the end of the frame.
  EXPECT_TRUE(quick.escapePressed);
  EXPECT_FALSE(quick.escapeHeld);
  EXPECT_FALSE(quick.quitRequested);
}

TEST_F(SdlWindowInput, ClosingTheWindowAsksToQuit) {
  SDL_Event close{};
  close.type = SDL_WINDOWEVENT;
  close.window.event = SDL_WINDOWEVENT_CLOSE;
  // The event carries the real window's id, as SDL would send it, so it still counts if the window
  // filters events by id.
  close.window.windowID = SDL_GetWindowID(window_->sdlWindow());
  EXPECT_TRUE(poll({close}).quitRequested);

  // Without the reset, the second check could pass on the flag left by the first.
  in_ = {};
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  EXPECT_TRUE(poll({quit}).quitRequested);
}

SDL_Event windowEvent(SDL_Window* w, Uint8 what) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = what;
  e.window.windowID = SDL_GetWindowID(w);
  return e;
}

TEST_F(SdlWindowInput, LosingThePlayerAndGettingThemBackAreReported) {
  struct Case {
    const char* what;
    std::vector<SDL_Event> events;
    bool background, back;
  };
  SDL_Event toBack{}, toFront{};
  toBack.type = SDL_APP_WILLENTERBACKGROUND;
  toFront.type = SDL_APP_DIDENTERFOREGROUND;
  SDL_Window* w = window_->sdlWindow();
  const Case cases[] = {
      {"focus lost", {windowEvent(w, SDL_WINDOWEVENT_FOCUS_LOST)}, true, false},
      {"minimised", {windowEvent(w, SDL_WINDOWEVENT_MINIMIZED)}, true, false},
      {"app to the background", {toBack}, true, false},
      {"focus back", {windowEvent(w, SDL_WINDOWEVENT_FOCUS_GAINED)}, false, true},
      {"app to the front", {toFront}, false, true},
      // the later of two events in one frame is what holds
      {"lost then back",
       {windowEvent(w, SDL_WINDOWEVENT_FOCUS_LOST), windowEvent(w, SDL_WINDOWEVENT_FOCUS_GAINED)},
       false,
       true},
      {"nothing", {}, false, false},
  };
  for (const Case& c : cases) {
    // Starts from a blank state so that a flag from the previous case cannot satisfy this one. The
    // case without events then shows that neither flag is raised unprompted.
    in_ = {};
    const eng::InputState& in = poll(c.events);
    EXPECT_EQ(in.wentToBackground, c.background) << c.what;
    EXPECT_EQ(in.cameBack, c.back) << c.what;
  }
}

// Fullscreen and back: every frame is drawn over the whole output at its size of that moment,
// so a full-output rectangle reaches all four corners and nothing is cropped or zoomed.
TEST_F(SdlWindowInput, FullscreenAndBackDrawTheWholeOutputAtOnce) {
  const fs::path shot = fs::path(::testing::TempDir()) / "fullscreen_round_trip.png";
  // Goes round twice, so leaving fullscreen and entering it again are covered as well as the first
  // change.
  for (bool full : {true, false, true, false}) {
    window_->setFullscreen(full);
    // Lets the window handle the events of the change before its size is read. The size is then
    // asked for anew in each round, as it may differ between the two modes.
    poll();
    EXPECT_EQ(window_->isFullscreen(), full);
    const int w = window_->renderer().outputWidth(), h = window_->renderer().outputHeight();
    DrawList list;
    list.clearR = 0;
    addRect(list, 0, 0, 0, static_cast<float>(w), static_cast<float>(h), 1, 0, 0);
    // A 4 x 4 mark around the centre. At 300 x 200 it covers x 148 to 152 and y 98 to 102, so the
    // pixel (150, 100) is blue only if the picture is not shifted.
    addRect(list, 0, static_cast<float>(w) / 2 - 2, static_cast<float>(h) / 2 - 2, 4, 4, 0, 0, 1);
    window_->renderer().render(list);
    ASSERT_TRUE(window_->renderer().saveScreenshot(shot.string()));
    Png png(shot);
    ASSERT_TRUE(png.ok());
    ASSERT_EQ(png.width(), w);
    ASSERT_EQ(png.height(), h);
    for (auto [x, y] : {std::pair{0, 0}, {w - 1, 0}, {0, h - 1}, {w - 1, h - 1}})
      EXPECT_TRUE(near(png.at(x, y), {255, 0, 0}, 2)) << "full " << full << " at " << x << "," << y;
    EXPECT_TRUE(near(png.at(w / 2, h / 2), {0, 0, 255}, 2)) << "the middle stays the middle";
  }
  fs::remove(shot);
}

TEST_F(SdlWindowInput, FingersBeyondThePointerAreCountedOnlyWithMultiTouch) {
  for (bool multi : {false, true}) {
    SCOPED_TRACE(multi ? "multi-touch on" : "multi-touch off");
    // Fingers 2 and 3 are never lifted, so the second round needs a new window to count from zero.
    TearDown();
    SetUp();
    window_->setMultiTouch(multi);
    poll({touchDown(1, 0.1f, 0.1f), touchDown(2, 0.5f, 0.5f), touchDown(3, 0.9f, 0.9f)});
    EXPECT_EQ(window_->fingersDown(), multi ? 3 : 1);
    poll({touchUp(1, 0.1f, 0.1f)});
    // Lifting the pointer's finger leaves 2 with multi-touch and 0 without it: the resting fingers
    // are not taken up as a new pointer. The release is reported in both modes.
    EXPECT_EQ(window_->fingersDown(), multi ? 2 : 0);
    EXPECT_TRUE(in_.pointer.released);
  }
}

// ---- Voices, on SDL's dummy audio driver ----

// A tenth of a second of a quiet tone: 16-bit mono PCM, as the sound generator writes them.
void writeWav(const fs::path& path) {
  // 44100 / 10 gives 4410 samples, which makes 8820 bytes of sound data.
  const std::uint32_t rate = 44100, samples = rate / 10;
  std::ofstream out(path, std::ios::binary);
  // Both helpers write the number as it lies in memory. WAV fields are little-endian, so this
  // holds on little-endian machines.
  auto u32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
  auto u16 = [&](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
  out.write("RIFF", 4);
  // The RIFF size leaves out its own first 8 bytes: 4 for "WAVE", 24 for the format chunk and 8
  // for the data header make 36, plus 8820 bytes of samples, 8856 in total.
  u32(36 + samples * 2);
  out.write("WAVEfmt ", 8);
  u32(16);
  u16(1);  // PCM
  u16(1);  // mono
  u32(rate);
  // Bytes per second: 44100 samples of one channel at 2 bytes each are 88200. The next two fields,
  // 2 bytes per frame and 16 bits per sample, must agree with it.
  u32(rate * 2);
  u16(2);
  u16(16);
  out.write("data", 4);
  u32(samples * 2);
  // A step of 0.0627 radians at 44100 samples a second is about 440 Hz. The peak of 8000 is
  // roughly a quarter of the 16-bit range, so no sample overflows.
  for (std::uint32_t i = 0; i < samples; ++i)
    u16(static_cast<std::uint16_t>(static_cast<std::int16_t>(8000 * std::sin(i * 0.0627))));
}

// Gives a test an open mixer and one loaded tone. Clip and voice ids are numbers from 0 up, and -1
// means there is none.
class SdlAudioVoices : public ::testing::Test {
 protected:
  void SetUp() override {
    // Has to come before the mixer opens, because that is when SDL picks its audio driver.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    // A folder per test: ctest runs them side by side.
    dir_ =
        fs::path(::testing::TempDir()) /
        ("sdl_audio_" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::create_directories(dir_);
    wav_ = dir_ / "tone.wav";
    writeWav(wav_);
    std::string warning;
    audio_ = eng::SdlAudio::open(&warning);
    ASSERT_NE(audio_, nullptr) << warning;
    clip_ = audio_->loadClip(wav_.string());
    ASSERT_GE(clip_, 0);
  }
  void TearDown() override {
    audio_.reset();
    fs::remove_all(dir_);
  }

  fs::path dir_, wav_;
  std::unique_ptr<eng::SdlAudio> audio_;
  eng::ClipId clip_ = -1;
};

TEST_F(SdlAudioVoices, ClipsAreDecodedOncePerPathAndBadOnesGiveNoClip) {
  EXPECT_EQ(audio_->loadClip(wav_.string()), clip_);
  std::ofstream(dir_ / "noise.wav") << "not a wave file";
  EXPECT_EQ(audio_->loadClip((dir_ / "noise.wav").string()), -1);
  EXPECT_EQ(audio_->loadClip((dir_ / "missing.wav").string()), -1);
  EXPECT_EQ(audio_->loadClip((dir_ / "missing.wav").string()), -1) << "asked again";
  // Tries the "no clip" value, the id just after the loaded clip, which the failed loads above
  // must not have used up, and one far out of range.
  for (eng::ClipId bad : {-1, clip_ + 1, 1000}) EXPECT_EQ(audio_->play(bad, true, 1), -1) << bad;
}

// Loops keep playing until stopped, so what is playing never depends on how fast the test runs.
TEST_F(SdlAudioVoices, AStoppedVoiceCannotReachTheSoundThatTookItsChannel) {
  eng::VoiceId first = audio_->play(clip_, true, 1.0f);
  ASSERT_GE(first, 0);
  EXPECT_TRUE(audio_->isPlaying(first));
  audio_->stop(first);
  EXPECT_FALSE(audio_->isPlaying(first));

  eng::VoiceId second = audio_->play(clip_, true, 1.0f);  // may reuse the freed channel
  ASSERT_GE(second, 0);
  // The ids must differ even when the new sound takes the same channel. The calls below that use
  // the old id rely on this to leave the new sound alone.
  EXPECT_NE(second, first);
  EXPECT_FALSE(audio_->isPlaying(first));
  // Both calls use the id of a sound that is over, and must do nothing rather than act on the
  // channel it once had.
  audio_->stop(first);
  audio_->setVolume(first, 0.0f);
  EXPECT_TRUE(audio_->isPlaying(second)) << "stopping the old voice stopped the new sound";
  audio_->stop(second);
  EXPECT_FALSE(audio_->isPlaying(second));
  EXPECT_FALSE(audio_->isPlaying(-1));
}

TEST_F(SdlAudioVoices, EveryChannelPlaysUntilNoneIsFreeAndStopAllFreesThem) {
  std::vector<eng::VoiceId> voices;
  for (int i = 0; i < eng::SdlAudio::kChannels; ++i) {
    // Looping voices never end by themselves, so the channels are certain to be still taken when
    // the next play is tried.
    eng::VoiceId v = audio_->play(clip_, true, 0.5f);
    ASSERT_GE(v, 0) << "voice " << i;
    voices.push_back(v);
  }
  // With every channel busy a new sound is refused, not given the channel of a playing one. The
  // loop that follows confirms that none of the earlier voices was cut off.
  EXPECT_EQ(audio_->play(clip_, false, 1.0f), -1);
  for (eng::VoiceId v : voices) EXPECT_TRUE(audio_->isPlaying(v));
  audio_->stopAll();
  for (eng::VoiceId v : voices) EXPECT_FALSE(audio_->isPlaying(v));
  eng::VoiceId again = audio_->play(clip_, true, 1.0f);
  EXPECT_GE(again, 0);
  // The channel is reused but the id is new, so an owner still holding an id from before stopAll
  // cannot control this sound.
  for (eng::VoiceId v : voices) EXPECT_NE(again, v);
}

}  // namespace

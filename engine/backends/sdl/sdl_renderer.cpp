#include "engine/backends/sdl/sdl_renderer.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string_view>

namespace eng {
namespace {

Uint8 toByte(float c) {
  c = std::clamp(c, 0.0f, 1.0f);
  return static_cast<Uint8>(c * 255.0f + 0.5f);
}

bool endsWithSvg(const std::string& path) {
  if (path.size() < 4) return false;
  std::string ext = path.substr(path.size() - 4);
  for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return ext == ".svg";
}

// Takes ownership of `s`; returns an RGBA32 surface of exactly w x h (or null).
SDL_Surface* toExactRgba(SDL_Surface* s, int w, int h) {
  if (!s) return nullptr;
  if (s->format->format != SDL_PIXELFORMAT_RGBA32) {
    SDL_Surface* converted = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(s);
    if (!converted) return nullptr;
    s = converted;
  }
  if (s->w == w && s->h == h) return s;
  SDL_Surface* sized = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
  if (sized && SDL_SoftStretchLinear(s, nullptr, sized, nullptr) != 0) {
    SDL_FreeSurface(sized);
    sized = nullptr;
  }
  SDL_FreeSurface(s);
  return sized;
}

// SDL_image leaks its parse result when an SVG has no size (and for text that is no SVG), so
// such files are turned away before they reach it. A size comes from width or viewBox.
bool looksDrawable(const char* data, size_t size) {
  std::string_view text(data, size);
  size_t open = text.find("<svg");
  if (open == std::string_view::npos) return false;
  size_t close = text.find('>', open);
  std::string_view tag = text.substr(open, close == std::string_view::npos ? close : close - open);
  return tag.find("width") != std::string_view::npos ||
         tag.find("viewBox") != std::string_view::npos;
}

// The vector rasteriser scales uniformly, fitting inside the box. When the box has another
// shape than the drawing, rasterise to cover it instead and squeeze the long side down:
// shrinking stays sharp where stretching a smaller raster would blur.
SDL_Surface* rasteriseSvg(const void* data, size_t size, int w, int h) {
  if (!looksDrawable(static_cast<const char*>(data), size)) return nullptr;
  SDL_RWops* rw = SDL_RWFromConstMem(data, static_cast<int>(size));
  if (!rw) return nullptr;
  SDL_Surface* s = IMG_LoadSizedSVG_RW(rw, w, h);
  if (s && (s->w < w - 1 || s->h < h - 1)) {
    bool widthShort = s->w < w - 1;
    SDL_FreeSurface(s);
    SDL_RWseek(rw, 0, RW_SEEK_SET);
    s = widthShort ? IMG_LoadSizedSVG_RW(rw, w, 0) : IMG_LoadSizedSVG_RW(rw, 0, h);
  }
  SDL_RWclose(rw);
  return s;
}

// Rasterised drawings are kept on disk between runs, named by a hash of the drawing's bytes
// and the pixel size, so an edited picture never shows stale. TADKA_CACHE_DIR names the folder
// (empty: no cache); by default it is the user's cache folder.
std::string pictureCacheDir() {
  if (const char* d = std::getenv("TADKA_CACHE_DIR")) return d;
  if (const char* x = std::getenv("XDG_CACHE_HOME"); x && *x)
    return std::string(x) + "/tadka-kitchen/pictures";
  if (const char* home = std::getenv("HOME"); home && *home)
    return std::string(home) + "/.cache/tadka-kitchen/pictures";
  return {};
}

// A cached raster: magic, width and height, the pixel rows, then a checksum of the rows, so a
// file damaged on disk is drawn afresh rather than shown damaged on every later run.
constexpr char kCacheMagic[8] = {'T', 'K', 'P', 'X', '0', '0', '0', '2'};

constexpr std::uint64_t kFnvStart = 1469598103934665603ull;
void fnvMix(std::uint64_t& hash, const unsigned char* p, size_t n) {
  for (size_t i = 0; i < n; ++i) hash = (hash ^ p[i]) * 1099511628211ull;
}

std::string cacheFile(const std::string& dir, const void* data, size_t size, int w, int h) {
  std::uint64_t hash = kFnvStart;  // FNV-1a
  auto mix = [&hash](const unsigned char* p, size_t n) { fnvMix(hash, p, n); };
  mix(static_cast<const unsigned char*>(data), size);
  const int dims[2] = {w, h};
  mix(reinterpret_cast<const unsigned char*>(dims), sizeof dims);
  char name[40];
  std::snprintf(name, sizeof name, "%016llx.px", static_cast<unsigned long long>(hash));
  return dir + "/" + name;
}

// A cached raster of exactly w x h, or null (missing, torn, damaged or of another size).
SDL_Surface* readCached(const std::string& file, int w, int h) {
  std::FILE* f = std::fopen(file.c_str(), "rb");
  if (!f) return nullptr;
  char magic[8];
  std::int32_t dims[2];
  SDL_Surface* s = nullptr;
  if (std::fread(magic, 1, 8, f) == 8 && std::memcmp(magic, kCacheMagic, 8) == 0 &&
      std::fread(dims, sizeof dims, 1, f) == 1 && dims[0] == w && dims[1] == h) {
    s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    std::uint64_t sum = kFnvStart;
    for (int y = 0; s && y < h; ++y) {
      auto* row = static_cast<unsigned char*>(s->pixels) + static_cast<size_t>(y) * s->pitch;
      if (std::fread(row, 4, static_cast<size_t>(w), f) != static_cast<size_t>(w)) {
        SDL_FreeSurface(s);
        s = nullptr;
      } else {
        fnvMix(sum, row, static_cast<size_t>(w) * 4);
      }
    }
    std::uint64_t stored = 0;
    if (s && (std::fread(&stored, sizeof stored, 1, f) != 1 || stored != sum)) {
      SDL_FreeSurface(s);
      s = nullptr;
    }
  }
  std::fclose(f);
  return s;
}

// Written beside its place and renamed, so a reader never meets half a file.
void writeCached(const std::string& dir, const std::string& file, SDL_Surface* s) {
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  // Named for this process: runs side by side may be drawing the same picture.
  std::string tmp = file + "." + std::to_string(getpid()) + ".partial";
  std::FILE* f = std::fopen(tmp.c_str(), "wb");
  if (!f) return;
  const std::int32_t dims[2] = {s->w, s->h};
  bool ok = std::fwrite(kCacheMagic, 1, 8, f) == 8 && std::fwrite(dims, sizeof dims, 1, f) == 1;
  std::uint64_t sum = kFnvStart;
  for (int y = 0; ok && y < s->h; ++y) {
    auto* row = static_cast<const unsigned char*>(s->pixels) + static_cast<size_t>(y) * s->pitch;
    ok = std::fwrite(row, 4, static_cast<size_t>(s->w), f) == static_cast<size_t>(s->w);
    fnvMix(sum, row, static_cast<size_t>(s->w) * 4);
  }
  ok = ok && std::fwrite(&sum, sizeof sum, 1, f) == 1;
  ok = std::fclose(f) == 0 && ok;
  if (!ok || std::rename(tmp.c_str(), file.c_str()) != 0) std::remove(tmp.c_str());
}

SDL_Surface* loadPictureSurface(const std::string& path, int w, int h) {
  if (w <= 0 || h <= 0) return nullptr;
  if (!endsWithSvg(path)) return toExactRgba(IMG_Load(path.c_str()), w, h);
  size_t size = 0;
  void* data = SDL_LoadFile(path.c_str(), &size);
  if (!data) return nullptr;
  const std::string dir = pictureCacheDir();
  const std::string file = dir.empty() ? std::string() : cacheFile(dir, data, size, w, h);
  SDL_Surface* s = file.empty() ? nullptr : readCached(file, w, h);
  if (!s) {
    s = toExactRgba(rasteriseSvg(data, size, w, h), w, h);
    if (s && !file.empty()) writeCached(dir, file, s);
  }
  SDL_free(data);
  return s;
}

// Writes beside the target and renames, so a failed save leaves no half-written file.
bool savePngAtomically(SDL_Surface* s, const std::string& pngPath) {
  std::string tmp = pngPath + ".partial";
  if (IMG_SavePNG(s, tmp.c_str()) != 0) {
    std::remove(tmp.c_str());
    return false;
  }
  if (std::rename(tmp.c_str(), pngPath.c_str()) != 0) {
    std::remove(tmp.c_str());
    return false;
  }
  return true;
}

}  // namespace

std::unique_ptr<SdlRenderer> SdlRenderer::forWindow(SDL_Window* window) {
  if (!window) return nullptr;
  SDL_Renderer* r =
      SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
  if (!r) r = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  if (!r) return nullptr;
  SDL_RendererInfo info{};
  SDL_GetRendererInfo(r, &info);
  bool software = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
  return std::unique_ptr<SdlRenderer>(new SdlRenderer(r, nullptr, software));
}

std::unique_ptr<SdlRenderer> SdlRenderer::offscreen(int w, int h) {
  if (w <= 0 || h <= 0) return nullptr;
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
  if (!surface) return nullptr;
  SDL_Renderer* r = SDL_CreateSoftwareRenderer(surface);
  if (!r) {
    SDL_FreeSurface(surface);
    return nullptr;
  }
  return std::unique_ptr<SdlRenderer>(new SdlRenderer(r, surface, true));
}

SdlRenderer::SdlRenderer(SDL_Renderer* r, SDL_Surface* target, bool software)
    : renderer_(r), target_(target), software_(software) {
  ttfReady_ = TTF_Init() == 0;
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

SdlRenderer::~SdlRenderer() {
  for (auto& [id, tex] : textures_) SDL_DestroyTexture(tex);
  for (auto& [key, f] : fonts_)
    if (f) TTF_CloseFont(f);
  if (ttfReady_) TTF_Quit();
  SDL_DestroyRenderer(renderer_);
  if (target_) SDL_FreeSurface(target_);
}

int SdlRenderer::outputWidth() const {
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(renderer_, &w, &h);
  return w;
}

int SdlRenderer::outputHeight() const {
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(renderer_, &w, &h);
  return h;
}

TextureId SdlRenderer::adopt(SDL_Surface* surface) {
  if (!surface) return 0;
  SDL_Texture* tex = SDL_CreateTextureFromSurface(renderer_, surface);
  SDL_FreeSurface(surface);
  if (!tex) return 0;
  SDL_SetTextureScaleMode(tex, SDL_ScaleModeLinear);
  SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
  while (nextId_ == 0 || textures_.count(nextId_)) ++nextId_;
  TextureId id = nextId_++;
  textures_[id] = tex;
  return id;
}

TextureId SdlRenderer::loadPicture(const std::string& path, int pixelW, int pixelH) {
  return adopt(loadPictureSurface(path, pixelW, pixelH));
}

std::string SdlRenderer::fontPath(bool bold) {
  namespace fs = std::filesystem;
  const char* quicksand = bold ? "Quicksand-Bold.ttf" : "Quicksand-Regular.ttf";
  const char* dejavu = bold ? "DejaVuSans-Bold.ttf" : "DejaVuSans.ttf";
  std::vector<fs::path> candidates;
  if (const char* dir = std::getenv("TADKA_FONT_DIR"); dir && *dir) {
    candidates.push_back(fs::path(dir) / quicksand);
    candidates.push_back(fs::path(dir) / dejavu);
  }
  candidates.push_back(fs::path("/usr/share/fonts/truetype/quicksand") / quicksand);
  candidates.push_back(fs::path("/usr/share/fonts/truetype/dejavu") / dejavu);
  for (const fs::path& p : candidates) {
    std::error_code ec;
    if (fs::is_regular_file(p, ec)) return p.string();
  }
  return {};
}

TTF_Font* SdlRenderer::font(const TextStyle& style) {
  if (!ttfReady_) return nullptr;
  int size = std::max(1, style.pixelSize);
  auto key = std::make_pair(style.bold, size);
  auto it = fonts_.find(key);
  if (it != fonts_.end()) return it->second;
  std::string path = fontPath(style.bold);
  TTF_Font* f = path.empty() ? nullptr : TTF_OpenFont(path.c_str(), size);
  fonts_[key] = f;
  return f;
}

TextureId SdlRenderer::renderText(const std::string& utf8, const TextStyle& style, int* pixelW,
                                  int* pixelH) {
  if (pixelW) *pixelW = 0;
  if (pixelH) *pixelH = 0;
  if (utf8.empty()) return 0;
  TTF_Font* f = font(style);
  if (!f) return 0;
  SDL_Surface* s = TTF_RenderUTF8_Blended(f, utf8.c_str(), SDL_Color{255, 255, 255, 255});
  if (!s) return 0;
  int w = s->w, h = s->h;
  TextureId id = adopt(s);
  if (id) {
    if (pixelW) *pixelW = w;
    if (pixelH) *pixelH = h;
  }
  return id;
}

void SdlRenderer::releaseTexture(TextureId id) {
  auto it = textures_.find(id);
  if (it == textures_.end()) return;
  SDL_DestroyTexture(it->second);
  textures_.erase(it);
}

void SdlRenderer::fitViewportToOutput() {
  SDL_RenderSetScale(renderer_, 1, 1);
  SDL_RenderSetViewport(renderer_, nullptr);
  SDL_RenderSetClipRect(renderer_, nullptr);
}

void SdlRenderer::draw(const DrawList& list) {
  if (!target_) fitViewportToOutput();
  SDL_SetRenderDrawColor(renderer_, toByte(list.clearR), toByte(list.clearG), toByte(list.clearB),
                         255);
  SDL_RenderClear(renderer_);

  scratch_.resize(list.vertices.size());
  for (size_t i = 0; i < list.vertices.size(); ++i) {
    const Vertex& v = list.vertices[i];
    scratch_[i] = SDL_Vertex{SDL_FPoint{v.x, v.y},
                             SDL_Color{toByte(v.r), toByte(v.g), toByte(v.b), toByte(v.a)},
                             SDL_FPoint{v.u, v.v}};
  }
  const int vertexCount = static_cast<int>(scratch_.size());
  for (const DrawBatch& b : list.batches) {
    if (b.indexCount == 0 || b.firstIndex + b.indexCount > list.indices.size()) continue;
    SDL_Texture* tex = nullptr;
    if (b.texture != 0) {
      auto it = textures_.find(b.texture);
      if (it == textures_.end()) continue;  // released or never made: draw nothing, not white
      tex = it->second;
    }
    // Whole triangles only; SDL rejects the batch otherwise.
    int count = static_cast<int>(b.indexCount - b.indexCount % 3);
    SDL_RenderGeometry(renderer_, tex, scratch_.data(), vertexCount,
                       list.indices.data() + b.firstIndex, count);
  }
}

void SdlRenderer::render(const DrawList& list) {
  draw(list);
  haveFrame_ = true;
  if (target_) {
    SDL_RenderFlush(renderer_);
    return;
  }
  // assign() keeps the capacity, so this copy does not allocate once the frame size settles.
  last_.clearR = list.clearR;
  last_.clearG = list.clearG;
  last_.clearB = list.clearB;
  last_.vertices.assign(list.vertices.begin(), list.vertices.end());
  last_.indices.assign(list.indices.begin(), list.indices.end());
  last_.batches.assign(list.batches.begin(), list.batches.end());
  SDL_RenderPresent(renderer_);
}

bool SdlRenderer::saveScreenshot(const std::string& pngPath) {
  if (!haveFrame_) return false;
  // The window's back buffer is undefined after present: draw the last frame again (without
  // presenting it; the next frame clears it anyway) and read that.
  if (!target_) draw(last_);
  int w = 0, h = 0;
  if (SDL_GetRendererOutputSize(renderer_, &w, &h) != 0 || w <= 0 || h <= 0) return false;
  SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, w, h, 24, SDL_PIXELFORMAT_RGB24);
  if (!shot) return false;
  bool ok = SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGB24, shot->pixels,
                                 shot->pitch) == 0 &&
            savePngAtomically(shot, pngPath);
  SDL_FreeSurface(shot);
  return ok;
}

bool rasteriseSvgToPng(const std::string& svgPath, int w, int h, const std::string& pngPath) {
  SDL_Surface* s = loadPictureSurface(svgPath, w, h);
  if (!s) return false;
  bool ok = savePngAtomically(s, pngPath);
  SDL_FreeSurface(s);
  return ok;
}

bool readPngRgb(const std::string& path, int* w, int* h, std::vector<unsigned char>* rgb) {
  SDL_Surface* loaded = IMG_Load(path.c_str());
  if (!loaded) return false;
  SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGB24, 0);
  SDL_FreeSurface(loaded);
  if (!s) return false;
  *w = s->w;
  *h = s->h;
  rgb->resize(static_cast<size_t>(s->w) * s->h * 3);
  for (int y = 0; y < s->h; ++y)
    std::memcpy(rgb->data() + static_cast<size_t>(y) * s->w * 3,
                static_cast<const unsigned char*>(s->pixels) + static_cast<size_t>(y) * s->pitch,
                static_cast<size_t>(s->w) * 3);
  SDL_FreeSurface(s);
  return true;
}

bool writePngRgb(const std::string& path, int w, int h, const std::vector<unsigned char>& rgb) {
  if (w <= 0 || h <= 0 || rgb.size() < static_cast<size_t>(w) * h * 3) return false;
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 24, SDL_PIXELFORMAT_RGB24);
  if (!s) return false;
  for (int y = 0; y < h; ++y)
    std::memcpy(static_cast<unsigned char*>(s->pixels) + static_cast<size_t>(y) * s->pitch,
                rgb.data() + static_cast<size_t>(y) * w * 3, static_cast<size_t>(w) * 3);
  const bool ok = savePngAtomically(s, path);
  SDL_FreeSurface(s);
  return ok;
}

}  // namespace eng

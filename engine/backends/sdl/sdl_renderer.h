// SdlRenderer: the engine's Renderer on an SDL_Renderer, either a window's (which it does not
// own) or its own software renderer on an RGBA surface for headless screenshots. It owns every
// texture it hands out and the fonts it opened.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/render/renderer.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
struct SDL_Vertex;
typedef struct _TTF_Font TTF_Font;

namespace eng {

class SdlRenderer final : public Renderer {
 public:
  // Accelerated with vsync, or software when no accelerated driver will take the window.
  // Null (with SDL_GetError() set) when neither works.
  static std::unique_ptr<SdlRenderer> forWindow(SDL_Window* window);
  // Draws into a w x h RGBA surface. Needs no display and no video subsystem.
  static std::unique_ptr<SdlRenderer> offscreen(int w, int h);

  ~SdlRenderer() override;
  SdlRenderer(const SdlRenderer&) = delete;
  SdlRenderer& operator=(const SdlRenderer&) = delete;

  // The viewport and scale back to the whole output, whatever size events were missed.
  void fitViewportToOutput();
  int outputWidth() const override;
  int outputHeight() const override;
  TextureId loadPicture(const std::string& path, int pixelW, int pixelH) override;
  TextureId renderText(const std::string& utf8, const TextStyle& style, int* pixelW,
                       int* pixelH) override;
  void releaseTexture(TextureId id) override;
  void render(const DrawList& list) override;
  bool saveScreenshot(const std::string& pngPath) override;

  // Where the font for a style comes from (empty when no candidate exists).
  static std::string fontPath(bool bold);
  bool isSoftware() const { return software_; }

 private:
  SdlRenderer(SDL_Renderer* r, SDL_Surface* target, bool software);
  void draw(const DrawList& list);
  TextureId adopt(SDL_Surface* surface);  // takes the surface, returns 0 on failure
  TTF_Font* font(const TextStyle& style);

  SDL_Renderer* renderer_ = nullptr;
  SDL_Surface* target_ = nullptr;  // offscreen only; owned
  bool software_ = false;
  bool ttfReady_ = false;
  TextureId nextId_ = 1;
  std::unordered_map<TextureId, SDL_Texture*> textures_;
  std::map<std::pair<bool, int>, TTF_Font*> fonts_;  // null entries remember a font that failed
  std::vector<SDL_Vertex> scratch_;                  // reused every frame
  // In a window the back buffer is gone after present, so a screenshot redraws the last list.
  DrawList last_;
  bool haveFrame_ = false;
};

// Rasterises an SVG file to a PNG of exactly w x h pixels (for tools and tests).
// A PNG as 8-bit RGB rows (false when it can't be read), and back (written atomically).
bool readPngRgb(const std::string& path, int* w, int* h, std::vector<unsigned char>* rgb);
bool writePngRgb(const std::string& path, int w, int h, const std::vector<unsigned char>& rgb);
bool rasteriseSvgToPng(const std::string& svgPath, int w, int h, const std::string& pngPath);

}  // namespace eng

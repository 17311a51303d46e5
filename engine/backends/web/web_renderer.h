// WebRenderer: the engine's Renderer on a WebGL2 canvas. Pictures come from atlas pages drawn
// at build time (1x and 2x the drawing's own size), text from a baked glyph page; a page is
// fetched by the browser the first time one of its pictures is asked for, so a scene's art
// arrives with the scene. Until a page has arrived its quads are left out of the frame.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/renderer.h"

namespace eng {

class WebRenderer final : public Renderer {
 public:
  // `atlasDir` holds atlas.json in the virtual file system; `atlasUrl` is where the browser
  // finds the pages. Null when the canvas gives no WebGL2 context or the index is unreadable.
  static std::unique_ptr<WebRenderer> create(const std::string& canvas, const std::string& atlasDir,
                                             const std::string& atlasUrl, std::string* why);
  ~WebRenderer() override;

  int outputWidth() const override;
  int outputHeight() const override;
  TextureId loadPicture(const std::string& path, int pixelW, int pixelH) override;
  TextureId renderText(const std::string& utf8, const TextStyle& style, int* pixelW,
                       int* pixelH) override;
  void releaseTexture(TextureId id) override;
  void render(const DrawList& list) override;
  // The page takes its own screenshots; nothing is written here.
  bool saveScreenshot(const std::string&) override { return false; }

  // Pages asked for and pages arrived (the loading bar and tests).
  int pagesRequested() const;
  int pagesReady() const;

  struct Rect {
    int page = -1;
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
  };
  struct Glyph {
    float x0, x1;  // in the text's own pixels
    Rect rect;
  };

 private:
  WebRenderer() = default;
  bool readIndex(const std::string& file, std::string* why);
  unsigned pageTexture(int page);  // 0 until the page has arrived
  void emit(const Vertex& v, float u, float w);
  void emitPicture(const DrawList& list, const DrawBatch& b, const Rect& r);
  void emitText(const DrawList& list, const DrawBatch& b, const std::vector<Glyph>& glyphs,
                float textW);
  void flushSegment();

  struct Page {
    std::string url;
    int w = 0, h = 0;
    unsigned texture = 0;  // made when first asked for
    bool ready = false;
  };
  struct Entry {
    bool picture = true;
    Rect rect;                  // pictures
    std::vector<Glyph> glyphs;  // text
    float width = 0;
  };
  struct Font {
    float size = 64, height = 80;
    std::map<unsigned, std::pair<float, Rect>> glyphs;  // advance and cell
  };
  struct Picture {
    Rect one, two;
    int w1 = 0, h1 = 0;
  };

  int context_ = 0;
  std::string canvas_;
  std::vector<Page> pages_;
  std::unordered_map<std::string, Picture> pictures_;
  Font fonts_[2];
  std::unordered_map<TextureId, Entry> entries_;
  TextureId nextId_ = 1;
  unsigned program_ = 0, vao_ = 0, buffer_ = 0, white_ = 0;
  int sizeUniform_ = -1;
  std::vector<float> verts_;
  struct Segment {
    unsigned texture;
    int first, count;
  };
  std::vector<Segment> segments_;
  unsigned current_ = 0;
  int segmentStart_ = 0;
};

}  // namespace eng

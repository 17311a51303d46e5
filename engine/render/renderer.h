// Renderer: the one seam between the engine and a graphics backend. The engine builds a draw
// list of textured triangles in output pixels; a backend (SDL window, SDL offscreen surface,
// later WebGL) rasterises pictures and text into textures and draws the list.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace eng {

using TextureId = std::uint32_t;  // 0 means "no texture": the triangles are filled with colour

struct Vertex {
  float x = 0, y = 0;                // output pixels, y down
  float r = 1, g = 1, b = 1, a = 1;  // modulation, clamped to 0..1 by the engine
  float u = 0, v = 0;                // texture coordinates 0..1
};

struct DrawBatch {
  TextureId texture = 0;
  std::uint32_t firstIndex = 0;
  std::uint32_t indexCount = 0;
};

// Triangles in submission order; consecutive triangles on one texture share a batch.
struct DrawList {
  float clearR = 0, clearG = 0, clearB = 0;  // colour outside the letterboxed view
  std::vector<Vertex> vertices;
  std::vector<int> indices;
  std::vector<DrawBatch> batches;

  void clear() {
    vertices.clear();
    indices.clear();
    batches.clear();
  }
  // Appends triangles whose indices are relative to `base` (the vertex count before the
  // caller pushed its vertices).
  void addIndices(TextureId tex, const int* idx, int count, int base) {
    if (batches.empty() || batches.back().texture != tex)
      batches.push_back({tex, static_cast<std::uint32_t>(indices.size()), 0});
    for (int i = 0; i < count; ++i) indices.push_back(base + idx[i]);
    batches.back().indexCount += static_cast<std::uint32_t>(count);
  }
  // A quad given by its four corners in order (top-left, top-right, bottom-right, bottom-left).
  void addQuad(TextureId tex, const Vertex (&corners)[4]) {
    int base = static_cast<int>(vertices.size());
    for (const Vertex& v : corners) vertices.push_back(v);
    static const int idx[6] = {0, 1, 2, 0, 2, 3};
    addIndices(tex, idx, 6, base);
  }
};

struct TextStyle {
  bool bold = false;
  int pixelSize = 32;
};

class Renderer {
 public:
  virtual ~Renderer() = default;
  // Size of the drawable output in pixels (high-DPI: real pixels, not points).
  virtual int outputWidth() const = 0;
  virtual int outputHeight() const = 0;
  // Rasterises a picture file (SVG or PNG) at exactly pixelW x pixelH. 0 on failure.
  virtual TextureId loadPicture(const std::string& path, int pixelW, int pixelH) = 0;
  // Renders one line of UTF-8 text in white (tinted by vertex colour). 0 on failure or empty text.
  virtual TextureId renderText(const std::string& utf8, const TextStyle& style, int* pixelW,
                               int* pixelH) = 0;
  virtual void releaseTexture(TextureId id) = 0;
  // Clears, draws the list and (in a window) presents.
  virtual void render(const DrawList& list) = 0;
  // Saves the last rendered frame as PNG; false (and nothing written) on failure.
  virtual bool saveScreenshot(const std::string& pngPath) = 0;
};

}  // namespace eng

// A renderer test double for the draw builder.
#pragma once

#include <map>
#include <string>

#include "engine/render/renderer.h"

namespace eng::fixture {

// Draws nothing: hands out texture ids, one per picture file and size, so that a draw list can be
// read back.
class ListRenderer final : public Renderer {
 public:
  int outputWidth() const override { return 1200; }
  int outputHeight() const override { return 800; }
  TextureId loadPicture(const std::string& path, int, int) override {
    pictures[++next_] = path;
    return next_;
  }
  TextureId renderText(const std::string&, const TextStyle&, int* w, int* h) override {
    *w = *h = 1;
    return ++next_;
  }
  void releaseTexture(TextureId) override {}
  void render(const DrawList&) override {}
  bool saveScreenshot(const std::string&) override { return false; }

  std::map<TextureId, std::string> pictures;  // the file each texture was made from

 private:
  TextureId next_ = 0;
};

}  // namespace eng::fixture

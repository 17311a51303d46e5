// DrawBuilder: turns the world into a draw list of textured triangles (sprites by layer and
// order, particles, UI, overlays), rasterising each picture once per scale bucket.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "engine/core/world.h"
#include "engine/render/renderer.h"

namespace eng {

class DrawBuilder {
 public:
  explicit DrawBuilder(Renderer& r) : renderer_(r) {}
  ~DrawBuilder();
  void build(const World& world, DrawList& out);
  // Extra drawing on top of everything (the ad views).
  std::function<void(DrawBuilder&, const World&, DrawList&)> drawOnTop;

  // A picture's texture for a drawn size in pixels (bucketed so scaling tweens reuse it).
  TextureId texture(const Picture* p, float pixelW, float pixelH);
  TextureId text(const std::string& s, bool bold, int pixelSize, int* w, int* h);
  size_t rasterisedCount() const { return rasterised_; }

  // Helpers for overlays drawn in world space.
  void quad(DrawList& out, const World& w, TextureId tex, const Affine& m, float hw, float hh,
            Color c, float u0 = 0, float v0 = 0, float u1 = 1, float v1 = 1);

 private:
  Renderer& renderer_;
  std::map<std::tuple<const Picture*, int>, TextureId> pictures_;
  struct TextEntry {
    TextureId id;
    int w, h;
    long long lastFrame;
  };
  std::map<std::tuple<std::string, bool, int>, TextEntry> texts_;
  size_t rasterised_ = 0;
  long long frame_ = 0;
  struct Item {
    int layer, order;
    size_t sceneIndex;
    const GameObject* object;
    const Component* component;
    Affine matrix;
    float alpha;
  };
  std::vector<Item> items_;
  using Pose = std::pair<Affine, float>;               // draw matrix and alpha
  std::unordered_map<const GameObject*, Pose> poses_;  // this build's, filled as needed
  // What every step of one build draws for and into.
  struct Frame {
    const World& world;
    DrawList& out;
    int ow, oh;  // output pixels
    float ppu;   // pixels per world unit
  };
  Pose drawMatrix(const GameObject* o);
  void collectItems(const World& world);
  void drawSprite(const Frame& f, const Item& it, const Sprite& s);
  void drawParticles(const Frame& f, const Item& it, const ParticleEffect& p);
  void drawImage(const Frame& f, const GameObject& o, const UIImage& im);
  void radialFill(const Frame& f, const Affine& m, TextureId tex, const UIImage& im, Color col);
  void drawScrollBar(const Frame& f, const GameObject& o, const ScrollBar& sb);
  void drawText(const Frame& f, const GameObject& o, const UIText& t);
  void drawOverlays(const Frame& f);
  void releaseStaleTexts();
};

}  // namespace eng

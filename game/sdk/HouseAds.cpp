// How the local SDK's house ads look: each one invites the player to cook one of the game's
// dishes. Views are drawn at their positions, a full-screen ad over a dimmed screen with its
// countdown and, once the countdown has run, its close control.
#include <algorithm>
#include <cmath>
#include <string>

#include "engine/render/draw_builder.h"
#include "game/sdk/LocalAdSdk.h"

namespace game {

namespace {

using eng::Affine;
using eng::Color;
using eng::Vec3;

constexpr Color kInk{0.231f, 0.141f, 0.086f, 1};  // dark brown text
constexpr Color kWhite{1, 1, 1, 1};
constexpr const char* kDishNames[LocalAdSdk::kHouseAds] = {"Daal Chawal", "Idli Vada",
                                                           "Aloo Paratha", "Mutton Paneer"};

struct Painter {
  eng::DrawBuilder& b;
  const eng::World& w;
  eng::DrawList& out;
  float ppu() const { return w.camera.pixelsPerUnit(w.outputWidth(), w.outputHeight()); }

  // A picture fitted inside a box of the given size, keeping its shape.
  void picture(const eng::Picture* p, Vec3 at, float boxW, float boxH, float alpha = 1) {
    if (!p || p->pixelWidth <= 0 || p->pixelHeight <= 0) return;
    const float s = std::min(boxW / p->width(), boxH / p->height());
    const float pw = p->width() * s, ph = p->height() * s;
    eng::TextureId tex = b.texture(p, pw * ppu(), ph * ppu());
    b.quad(out, w, tex, Affine::trs(at, {}, {1, 1, 1}), pw / 2, ph / 2, {1, 1, 1, alpha});
  }
  // One line of text centred on a point, `height` world units tall, shrunk to fit `maxW`.
  void text(const std::string& s, Vec3 at, float height, float maxW, bool bold, Color c) {
    const float k = ppu();
    int px = std::max(6, static_cast<int>(std::lround(height * k)));
    int tw = 0, th = 0;
    eng::TextureId tex = b.text(s, bold, px, &tw, &th);
    if (!tex || tw <= 0 || th <= 0) return;
    float wu = tw / k, hu = th / k;
    if (wu > maxW) {
      hu *= maxW / wu;
      wu = maxW;
    }
    b.quad(out, w, tex, Affine::trs(at, {}, {1, 1, 1}), wu / 2, hu / 2, c);
  }
  void rect(const eng::Bounds& box, Color c) {
    b.quad(out, w, 0, Affine::trs(box.center(), {}, {1, 1, 1}), box.size().x / 2, box.size().y / 2,
           c);
  }
};

void drawView(Painter& p, const LocalAdSdk::OnScreenView& v, const eng::Picture* const* pics) {
  const eng::Bounds box = LocalAdSdk::viewBox(v.format, v.where, p.w.camera);
  const Vec3 c = box.center();
  const eng::Picture* dish = pics[4 + v.houseAd];
  const std::string name = kDishNames[v.houseAd];
  if (v.format == AdFormat::Banner) {
    // laid out on a 3.2 x 0.5 strip, scaled to the view
    const float k = LocalAdSdk::kBannerWidth / 3.2f;
    p.picture(pics[0], c, LocalAdSdk::kBannerWidth, LocalAdSdk::kBannerHeight);
    p.picture(dish, {c.x - 1.3f * k, c.y + 0.01f * k, 0}, 0.42f * k, 0.34f * k);
    p.text("Cook " + name + " in Tadka Kitchen!", {c.x - 0.05f * k, c.y + 0.03f * k, 0}, 0.2f * k,
           1.85f * k, true, kInk);
    return;
  }
  // laid out on a 3 x 2.5 card, scaled to the view
  const float k = LocalAdSdk::kMrecWidth / 3.0f;
  p.picture(pics[1], c, LocalAdSdk::kMrecWidth, LocalAdSdk::kMrecHeight);
  p.text(name, {c.x, c.y + 1.0f * k, 0}, 0.26f * k, 2.6f * k, true, kWhite);
  p.picture(dish, {c.x, c.y + 0.15f * k, 0}, 1.7f * k, 1.2f * k);
  p.text("Play now", {c.x, c.y - 0.87f * k, 0}, 0.22f * k, 1.2f * k, true, kWhite);
  p.text("Ad", {c.x - 1.28f * k, c.y - 1.1f * k, 0}, 0.14f * k, 0.4f * k, false, kInk);
}

void drawFullScreen(Painter& p, const LocalAdSdk::OnScreenFullScreen& f,
                    const eng::Picture* const* pics) {
  const eng::Camera& cam = p.w.camera;
  const float hh = cam.halfHeight, hw = cam.halfHeight * cam.aspect;
  p.rect({{-hw, -hh, 0}, {hw, hh, 0}}, {0.08f, 0.05f, 0.03f, 0.72f});
  p.picture(pics[2], {0, 0, 0}, 7.6f, 5.0f);
  const std::string name = kDishNames[f.houseAd];
  const char* title = f.format == AdFormat::AppOpen ? "Welcome to Tadka Kitchen" : name.c_str();
  p.text(title, {0, 1.98f, 0}, 0.42f, 6.4f, true, kWhite);
  p.picture(pics[4 + f.houseAd], {0, 0.25f, 0}, 3.2f, 2.2f);
  const char* line = f.format == AdFormat::Rewarded ? "Watch to the end to unlock a dish"
                                                    : "Fresh from your own kitchen";
  p.text(line, {0, -1.15f, 0}, 0.28f, 6.0f, false, kInk);
  p.text("Cook now", {0, -1.85f, 0}, 0.3f, 2.2f, true, kWhite);
  p.text("Ad", {-3.45f, -2.2f, 0}, 0.18f, 0.5f, false, kInk);
  const eng::Bounds close = LocalAdSdk::closeBox(cam);
  if (f.closable) {
    p.picture(pics[3], close.center(), 0.8f, 0.8f);
  } else if (f.secondsLeft > 0) {
    // the countdown, whole seconds rounded up, in a dark disc where the close control comes
    p.rect({close.center() - Vec3{0.3f, 0.3f, 0}, close.center() + Vec3{0.3f, 0.3f, 0}},
           {0.23f, 0.14f, 0.09f, 0.85f});
    const int secs = static_cast<int>(std::ceil(f.secondsLeft - 1e-6));
    p.text(std::to_string(secs), close.center(), 0.34f, 0.5f, true, kWhite);
  }
}

}  // namespace

void LocalAdSdk::drawOnTop(eng::DrawBuilder& b, const eng::World& world, eng::DrawList& out) {
  const LocalAdSdk* sdk = find(world);
  if (!sdk) return;
  Painter p{b, world, out};
  for (const OnScreenView& v : sdk->visibleViews()) drawView(p, v, sdk->pictures_);
  if (auto f = sdk->fullScreen()) drawFullScreen(p, *f, sdk->pictures_);
}

}  // namespace game

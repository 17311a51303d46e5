/*
 * Each build walks the world's scene objects and appends coloured, optionally textured quads and
 * fans to a draw list, in painter's order: view background, sorted sprites and particles, UI,
 * overlays, then the on-top hook. Placement and inherited fade come from a per-build cache of draw
 * matrices, which the item collector and the UI steps share. Picture and text textures are cached
 * across builds and owned here; pictures stay until destruction, while unused texts are swept out
 * periodically. The sweep runs last, so no text texture named in the finished list is released by
 * the build that made it.
 */
#include "engine/render/draw_builder.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <unordered_map>

namespace eng {

namespace {
float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

Vertex vert(Vec2 p, Color c, float u, float v) {
  return {p.x, p.y, clamp01(c.r), clamp01(c.g), clamp01(c.b), clamp01(c.a), u, v};
}
}  // namespace

// The renderer is held by reference and called here, so it must outlive the builder. An id of 0
// means no texture and is skipped.
DrawBuilder::~DrawBuilder() {
  for (auto& [k, id] : pictures_)
    if (id) renderer_.releaseTexture(id);
  for (auto& [k, e] : texts_)
    if (e.id) renderer_.releaseTexture(e.id);
}

// Returns 0 for a null picture, which callers pass on to draw a plain coloured shape.
TextureId DrawBuilder::texture(const Picture* p, float pixelW, float pixelH) {
  if (!p || p->pixelWidth <= 0) return 0;
  // Bucket the drawn scale to powers of two above the picture's own size, so pictures stay
  // sharp and a scale tween rasterises at most a few times.
  float scale = std::max(pixelW / p->pixelWidth, pixelH / p->pixelHeight);
  // A 200-pixel picture drawn 300 wide has scale 1.5, log2 about 0.58, bucket 1, and is rasterised
  // at 400. The 1/16 floor keeps the logarithm finite when the drawn size is zero.
  int bucket = static_cast<int>(std::ceil(std::log2(std::max(scale, 1.0f / 16))));
  // At most eight buckets exist per picture, from 1/16 to 8 times its own size; anything drawn
  // larger is stretched from the top one.
  bucket = std::clamp(bucket, -4, 3);
  auto key = std::make_tuple(p, bucket);
  // The key holds the picture's address, so a picture must stay put while its textures are cached.
  // An id of 0 is cached too, so a failed load is not tried again at that bucket.
  if (auto it = pictures_.find(key); it != pictures_.end()) return it->second;
  float s = std::ldexp(1.0f, bucket);
  int w = std::max(1, static_cast<int>(std::lround(p->pixelWidth * s)));
  int h = std::max(1, static_cast<int>(std::lround(p->pixelHeight * s)));
  TextureId id = renderer_.loadPicture(p->path, w, h);
  ++rasterised_;
  pictures_[key] = id;
  return id;
}

// Pixel size is part of the key without bucketing, so each whole size of the same string gets its
// own texture. Both paths set w and h.
TextureId DrawBuilder::text(const std::string& s, bool bold, int px, int* w, int* h) {
  auto key = std::make_tuple(s, bold, px);
  if (auto it = texts_.find(key); it != texts_.end()) {
    // Marks the text as used in this build, which is what keeps releaseStaleTexts from dropping
    // it.
    it->second.lastFrame = frame_;
    *w = it->second.w;
    *h = it->second.h;
    return it->second.id;
  }
  TextStyle style{bold, px};
  TextureId id = renderer_.renderText(s, style, w, h);
  texts_[key] = {id, *w, *h, frame_};
  return id;
}

// hw and hh are half sizes in the matrix's local units. Local y points up, so v0 belongs to the
// edge at +hh. Each corner is transformed by itself, which carries rotation and mirroring through
// to the output.
void DrawBuilder::quad(DrawList& out, const World& w, TextureId tex, const Affine& m, float hw,
                       float hh, Color c, float u0, float v0, float u1, float v1) {
  const int ow = w.outputWidth(), oh = w.outputHeight();
  auto px = [&](float x, float y) { return w.camera.worldToScreen(m.apply({x, y, 0}), ow, oh); };
  Vertex q[4] = {vert(px(-hw, hh), c, u0, v0), vert(px(hw, hh), c, u1, v0),
                 vert(px(hw, -hh), c, u1, v1), vert(px(-hw, -hh), c, u0, v1)};
  out.addQuad(tex, q);
}

namespace {
// A rectangle over the whole view, in output pixels.
void viewQuad(DrawList& out, const Camera::Viewport& vp, TextureId tex, Color c) {
  Vertex q[4] = {vert({vp.x, vp.y}, c, 0, 0), vert({vp.x + vp.w, vp.y}, c, 1, 0),
                 vert({vp.x + vp.w, vp.y + vp.h}, c, 1, 1), vert({vp.x, vp.y + vp.h}, c, 0, 1)};
  out.addQuad(tex, q);
}
}  // namespace

void DrawBuilder::build(const World& world, DrawList& out) {
  ++frame_;
  out.clear();
  out.clearR = out.clearG = out.clearB = 0.08f;
  const int ow = world.outputWidth(), oh = world.outputHeight();
  const Frame f{world, out, ow, oh, world.camera.pixelsPerUnit(ow, oh)};
  // Poses hold for one build only: objects move between builds, and a destroyed object's address
  // may be reused.
  poses_.clear();

  // The view's own background, so bars and view are told apart.
  viewQuad(out, world.camera.viewport(ow, oh), 0, {0.984f, 0.933f, 0.859f, 1});

  collectItems(world);
  // collectItems stores only sprites and particle effects, which is what makes the cast in the
  // else branch valid.
  for (const Item& it : items_) {
    if (it.component->kind() == ComponentKind::Sprite)
      drawSprite(f, it, static_cast<const Sprite&>(*it.component));
    else
      drawParticles(f, it, static_cast<const ParticleEffect&>(*it.component));
  }

  // UI in scene order, over the sprites.
  const auto& objs = world.objects();
  for (size_t i = 0; i < objs.size(); ++i) {
    const GameObject* o = objs[i].get();
    // An object marked for destruction stays in the list until the end of the frame, so it has to
    // be passed over here.
    if (o->destroyPending() || !o->activeInHierarchy()) continue;
    for (auto& c : o->components()) {
      if (!c->enabled()) continue;
      switch (c->kind()) {
        case ComponentKind::UIImage:
          drawImage(f, *o, static_cast<const UIImage&>(*c));
          break;
        case ComponentKind::ScrollBar:
          drawScrollBar(f, *o, static_cast<const ScrollBar&>(*c));
          break;
        case ComponentKind::UIText:
          drawText(f, *o, static_cast<const UIText&>(*c));
          break;
        default:
          break;
      }
    }
  }

  drawOverlays(f);
  if (drawOnTop) drawOnTop(*this, world, out);
  releaseStaleTexts();
}

// The transform with each ancestor's attention pose applied, and the poses' alpha.
DrawBuilder::Pose DrawBuilder::drawMatrix(const GameObject* o) {
  // Each object's pose is computed once per build, so siblings share their parent's result instead
  // of walking to the root again.
  if (auto it = poses_.find(o); it != poses_.end()) return it->second;
  Pose parent{Affine{}, 1.0f};
  if (o->parent()) parent = drawMatrix(o->parent());
  Affine local = o->localMatrix();
  float alpha = parent.second;
  if (auto* a = o->get<AttentionAnimation>(); a && a->current()) {
    auto pose = a->pose();
    Affine anim = Affine::trs(pose.offset, Quat::axisAngle({0, 0, 1}, pose.degrees),
                              {pose.scale, pose.scale, 1});
    // Multiplying on the right applies the pose in the object's own space, so it turns and scales
    // about its own origin and its children follow. Alpha multiplies down the tree: 0.5 on a
    // parent and 0.5 on a child draw the child at 0.25.
    local = local * anim;
    alpha *= pose.alpha;
  }
  auto r = std::make_pair(parent.first * local, alpha);
  poses_.emplace(o, r);
  return r;
}

// Sprites with a picture and live particle effects, by layer, then order, then scene order.
void DrawBuilder::collectItems(const World& world) {
  items_.clear();
  const auto& objs = world.objects();
  for (size_t i = 0; i < objs.size(); ++i) {
    const GameObject* o = objs[i].get();
    if (o->destroyPending() || !o->activeInHierarchy()) continue;
    for (auto& c : o->components()) {
      if (!c->enabled()) continue;
      // Requiring a picture here lets drawSprite dereference it without a check.
      if (auto* s = GameObject::cast<Sprite>(c.get()); s && s->picture) {
        auto [m, a] = drawMatrix(o);
        items_.push_back({static_cast<int>(s->layer), s->order, i, o, s, m, a});
      } else if (auto* p = GameObject::cast<ParticleEffect>(c.get()); p && p->isAlive()) {
        auto [m, a] = drawMatrix(o);
        items_.push_back({static_cast<int>(p->layer), p->drawOrder, i, o, p, m, a});
      }
    }
  }
  // Two components on one object can tie on all three keys; the stable sort then keeps their
  // component order.
  std::stable_sort(items_.begin(), items_.end(), [](const Item& a, const Item& b) {
    if (a.layer != b.layer) return a.layer < b.layer;
    if (a.order != b.order) return a.order < b.order;
    return a.sceneIndex < b.sceneIndex;
  });
}

// The lossy scale only picks the texture's resolution; the size on screen comes from the item's
// matrix. Absolute values are taken because a mirrored object has a negative scale.
void DrawBuilder::drawSprite(const Frame& f, const Item& it, const Sprite& s) {
  Vec3 sc = it.object->lossyScale();
  float pw = s.picture->width() * f.ppu * std::abs(sc.x);
  float ph = s.picture->height() * f.ppu * std::abs(sc.y);
  TextureId tex = texture(s.picture, pw, ph);
  Color c = s.color;
  // Clamping comes before the fade: a colour alpha of 2 under a pose alpha of 0.25 gives 0.25,
  // where a late clamp would give 0.5.
  c.a = clamp01(c.a) * it.alpha;
  quad(f.out, f.world, tex, it.matrix, s.picture->width() / 2, s.picture->height() / 2, c);
}

// Only the translation of the object's matrix is used, so its rotation does not turn the
// particles. Its scale counts only through k, the smaller axis: a scale of (2, 0.5) gives 0.5.
void DrawBuilder::drawParticles(const Frame& f, const Item& it, const ParticleEffect& p) {
  Vec3 origin = it.matrix.translation();
  float k = 1;
  if (p.scaleWithObject) {
    const Vec3 sc = it.object->lossyScale();
    k = std::min(std::abs(sc.x), std::abs(sc.y));
    if (k < 1e-3f) return;
  }
  // Sized for the larger end of the particles' life, so one texture serves them all however their
  // sizes change.
  const float px = std::max(p.sizeStart, p.sizeEnd) * f.ppu * k;
  const Picture* lastPicture = p.picture;
  TextureId tex = texture(p.picture, px, px);
  p.forEachParticle([&](const ParticleEffect::Particle& pt) {
    // Particles may carry their own pictures; the texture is looked up again only when the picture
    // differs from the previous particle's.
    if (pt.picture != lastPicture) {
      lastPicture = pt.picture;
      tex = texture(pt.picture, px, px);
    }
    Affine m =
        Affine::trs(origin + pt.position * k, Quat::axisAngle({0, 0, 1}, pt.degrees), {1, 1, 1});
    Color c = pt.color;
    c.a = clamp01(c.a) * it.alpha;
    const float half = pt.size / 2 * k;
    quad(f.out, f.world, tex, m, half * pt.squash, half, c);
  });
}

void DrawBuilder::drawImage(const Frame& f, const GameObject& o, const UIImage& im) {
  auto [m, a] = drawMatrix(&o);
  Vec3 sc = o.lossyScale();
  float hw = im.rect.size.x / 2, hh = im.rect.size.y / 2;
  TextureId tex = texture(im.picture, im.rect.size.x * f.ppu * std::abs(sc.x),
                          im.rect.size.y * f.ppu * std::abs(sc.y));
  Color col = im.color;
  col.a = clamp01(col.a) * a;
  // The picture is cropped, not squeezed. With hw 2 and amount 0.25, x runs from -2 to -1 and u
  // from 0 to 0.25, in a quad centred at -1.5; from the right, x runs from 1 to 2 and u from 0.75
  // to 1.
  if (im.fill == UIImage::Fill::Horizontal) {
    float amount = im.fillAmount();
    if (amount <= 0) return;
    float x0 = im.fillFromRight ? hw - 2 * hw * amount : -hw;
    float x1 = im.fillFromRight ? hw : -hw + 2 * hw * amount;
    float u0 = (x0 + hw) / (2 * hw), u1 = (x1 + hw) / (2 * hw);
    Affine shift = m * Affine::trs({(x0 + x1) / 2, 0, 0}, {}, {1, 1, 1});
    quad(f.out, f.world, tex, shift, (x1 - x0) / 2, hh, col, u0, 0, u1, 1);
  } else if (im.fill == UIImage::Fill::Radial) {
    if (im.fillAmount() <= 0) return;
    radialFill(f, m, tex, im, col);
  } else {
    quad(f.out, f.world, tex, m, hw, hh, col);
  }
  // The pressed shade covers the whole rectangle, even over a partial fill, and fades with the
  // pose.
  if (auto* b = o.get<UIButton>(); b && b->pressedLook() && b->interactable)
    quad(f.out, f.world, 0, m, hw, hh, {0, 0, 0, 0.15f * a});
}

// A fan from the top centre, clockwise (anticlockwise from the right), out to the rectangle.
void DrawBuilder::radialFill(const Frame& f, const Affine& m, TextureId tex, const UIImage& im,
                             Color col) {
  const float hw = im.rect.size.x / 2, hh = im.rect.size.y / 2;
  const float amount = im.fillAmount();
  // A full turn takes 48 segments of 7.5 degrees, and a quarter fill takes 12. One is the minimum,
  // which also keeps the division by segs valid.
  int segs = std::max(1, static_cast<int>(std::ceil(48 * amount)));
  // Must be read before the centre is pushed, since the fan's indices count from it: 0 is the
  // centre and k + 1 is rim point k.
  int base = static_cast<int>(f.out.vertices.size());
  auto at = [&](float lx, float ly) {
    Vec2 s = f.world.camera.worldToScreen(m.apply({lx, ly, 0}), f.ow, f.oh);
    return vert(s, col, (lx + hw) / (2 * hw), (hh - ly) / (2 * hh));
  };
  f.out.vertices.push_back(at(0, 0));
  for (int k = 0; k <= segs; ++k) {
    // Starts at 90 degrees, straight up. A quarter fill ends at 0 degrees, or at 180 when filling
    // from the right.
    float ang = std::numbers::pi_v<float> / 2 - (im.fillFromRight ? -1.0f : 1.0f) * 2 *
                                                    std::numbers::pi_v<float> * amount * k / segs;
    float cx = std::cos(ang), cy = std::sin(ang);
    float sx = std::abs(cx) > 1e-6f ? hw / std::abs(cx) : 1e9f;
    float sy = std::abs(cy) > 1e-6f ? hh / std::abs(cy) : 1e9f;
    // The ray stops at whichever side it meets first. With hw 2 and hh 1 at 45 degrees, the
    // distances are 2.83 and 1.41, so the point is (1, 1) on the top edge. The 1e9 stands in for a
    // side the ray runs parallel to.
    float r = std::min(sx, sy);
    f.out.vertices.push_back(at(cx * r, cy * r));
  }
  std::vector<int> idx;
  for (int k = 0; k < segs; ++k) idx.insert(idx.end(), {0, k + 1, k + 2});
  f.out.addIndices(tex, idx.data(), static_cast<int>(idx.size()), base);
}

void DrawBuilder::drawScrollBar(const Frame& f, const GameObject& o, const ScrollBar& sb) {
  auto [m, a] = drawMatrix(&o);
  float hw = sb.rect.size.x / 2, hh = sb.rect.size.y / 2;
  // A thin groove and a thumb that stands proud of it, outlined and with a grip, so that at
  // either end it reads as something to slide and never as a half-full bar.
  quad(f.out, f.world, 0, m, hw, hh * 0.5f, {0.23f, 0.14f, 0.09f, 0.3f * a});
  float hs = std::clamp(sb.handleSize, 0.05f, 1.0f);
  float travel = 2 * hw * (1 - hs);
  // Keeps the thumb's ends within the groove: with hw 5 and a handle of 0.2, travel is 8 and the
  // centre goes from -4 at value 0 to 4 at value 1.
  float cx = -hw + hw * hs + travel * sb.value();
  Affine hm = m * Affine::trs({cx, 0, 0}, {}, {1, 1, 1});
  const float tw = hw * hs, th = hh * 1.8f, edge = hh * 0.45f;
  quad(f.out, f.world, 0, hm, tw, th, {0.23f, 0.14f, 0.09f, a});
  // The smaller rectangle on top leaves a border of the dark one showing as the outline.
  quad(f.out, f.world, 0, hm, tw - edge, th - edge, {0.96f, 0.63f, 0.14f, a});
  for (float gx : {-3 * edge, 0.0f, 3 * edge}) {
    Affine g = hm * Affine::trs({gx, 0, 0}, {}, {1, 1, 1});
    quad(f.out, f.world, 0, g, edge * 0.5f, th * 0.5f, {0.23f, 0.14f, 0.09f, 0.7f * a});
  }
}

void DrawBuilder::drawText(const Frame& f, const GameObject& o, const UIText& t) {
  if (t.text.empty()) return;
  auto [m, a] = drawMatrix(&o);
  Vec3 sc = o.lossyScale();
  int px = std::max(6, static_cast<int>(std::lround(t.fontSize * f.ppu * std::abs(sc.y))));
  int tw = 0, th = 0;
  TextureId tex = text(t.text, t.bold, px, &tw, &th);
  if (!tex || th <= 0) return;
  // Divides out the scale that the matrix will apply again, so the text keeps its rendered pixel
  // size. At 100 pixels per unit and scale 2, a 300-pixel texture becomes 1.5 local units. The
  // tiny minimum prevents division by zero.
  float wUnits = tw / f.ppu / std::max(1e-6f, std::abs(sc.x));
  float hUnits = th / f.ppu / std::max(1e-6f, std::abs(sc.y));
  float x = 0;
  // The quad is placed by its centre: in a rectangle 4 wide, a text 1 wide sits at -1.5, with its
  // left edge at -2.
  if (t.align == UIText::Align::Left) x = -t.rect.size.x / 2 + wUnits / 2;
  if (t.align == UIText::Align::Right) x = t.rect.size.x / 2 - wUnits / 2;
  Color col = t.color;
  col.a = clamp01(col.a) * a;
  Affine tm = m * Affine::trs({x, 0, 0}, {}, {1, 1, 1});
  quad(f.out, f.world, tex, tm, wUnits / 2, hUnits / 2, col);
}

// Overlays (the fader), by depth: a greater depth draws first, under a smaller one.
void DrawBuilder::drawOverlays(const Frame& f) {
  std::vector<OverlayRequest> overlays = f.world.overlays();
  // Sorts a copy, as the world is read-only here. Equal depths keep the order of their requests,
  // the later one on top.
  std::stable_sort(
      overlays.begin(), overlays.end(),
      [](const OverlayRequest& a, const OverlayRequest& b) { return a.depth > b.depth; });
  for (const OverlayRequest& r : overlays) {
    auto vp = f.world.camera.viewport(f.ow, f.oh);
    viewQuad(f.out, vp, r.picture ? texture(r.picture, vp.w, vp.h) : 0, r.color);
  }
}

// Texts not drawn for a while are let go, so changing texts don't pile up.
void DrawBuilder::releaseStaleTexts() {
  if (frame_ % 120 != 0) return;
  for (auto it = texts_.begin(); it != texts_.end();) {
    // A text last drawn in build 100 survives the sweep at 120 and goes at 240. One last drawn in
    // build 120 is exactly 120 old at 240, so it stays until 360.
    if (frame_ - it->second.lastFrame > 120) {
      if (it->second.id) renderer_.releaseTexture(it->second.id);
      it = texts_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace eng

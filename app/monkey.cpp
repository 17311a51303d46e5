#include "app/monkey.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/world.h"
#include "game/game.h"
#include "game/stations/Station.h"

namespace runner {

using eng::GameObject;
using eng::Vec3;

namespace {

// The world's visible box, from the camera (centred on the origin).
eng::Bounds view(const eng::World& w) {
  const float hh = w.camera.halfHeight;
  const float hw = hh * w.camera.aspect;
  return {{-hw, -hh, -1e9f}, {hw, hh, 1e9f}};
}

std::vector<game::Station*> stations(const eng::World& w) {
  std::vector<game::Station*> out;
  for (auto& o : w.objects())
    for (auto& c : o->components())
      if (auto* s = dynamic_cast<game::Station*>(c.get())) out.push_back(s);
  return out;
}

}  // namespace

// Every scene of the catalogue is there, so any error line is a fault.
void Monkey::noteError(std::string_view text) { errors_.emplace_back(text); }

Vec3 Monkey::anyPoint(const eng::World& world) {
  const eng::Bounds v = view(world);
  return {uniform(v.min.x, v.max.x), uniform(v.min.y, v.max.y), 0};
}

// Mostly the centre of something on screen that can be pressed, else anywhere.
Vec3 Monkey::aim(eng::World& world) {
  if (uniform(0, 1) < 0.3f) return anyPoint(world);
  const eng::Bounds v = view(world);
  // What a player presses: buttons and items with a collider; now and then anything drawn.
  const bool anyDrawn = uniform(0, 1) < 0.15f;
  std::vector<Vec3> centres;
  for (auto& o : world.objects()) {
    if (!o->activeInHierarchy() || o->destroyPending()) continue;
    if (!anyDrawn && !o->get<eng::UIButton>() && !o->get<eng::BoxCollider>()) continue;
    // A UI button is pressed where it is (its rect is round its position).
    const auto b = o->bounds();
    const Vec3 c = b ? b->center() : o->position();
    if ((b || o->get<eng::UIButton>()) && v.contains({c.x, c.y, 0}))
      centres.push_back({c.x, c.y, 0});
  }
  if (centres.empty()) return anyPoint(world);
  return centres[std::uniform_int_distribution<size_t>(0, centres.size() - 1)(rng_)];
}

void Monkey::switchServices(eng::World& world) {
  const float r = uniform(0, 1);
  if (r < 0.5f) {
    world.platform.setInternetReachable(!world.platform.internetReachable());
  } else {
    static constexpr double kFills[] = {0, 0.5, 1};
    game::serviceSettings(world).adFill = kFills[std::uniform_int_distribution<int>(0, 2)(rng_)];
  }
}

void Monkey::startGesture(eng::World& world) {
  if (uniform(0, 1) < 0.04f) switchServices(world);
  const float r = uniform(0, 100);
  g_ = Gesture{};
  g_.a = aim(world);
  if (r < 25) {
    g_.kind = Kind::Tap;
    g_.frames = 2;
  } else if (r < 62) {
    g_.kind = Kind::Drag;
    g_.b = aim(world);
    g_.frames = 1 + frames(0.05f, 1.5f);
  } else if (r < 72) {
    g_.kind = Kind::Hold;
    g_.frames = frames(0.1f, 2.0f);
  } else if (r < 82) {
    g_.kind = Kind::Circle;
    g_.radius = uniform(0.1f, 1.5f);
    g_.frames = frames(0.3f, 3.0f);
  } else if (r < 98.5f) {
    g_.kind = Kind::Wait;
    g_.frames = frames(0.05f, 2.5f);
  } else {
    g_.kind = Kind::Escape;
    g_.frames = frames(0.01f, 0.3f);
  }
  frame_ = 0;
}

eng::InputState Monkey::next(eng::World& world) {
  if (frame_ >= g_.frames) startGesture(world);
  ++frame_;
  eng::InputState in;
  auto& p = in.pointer;
  switch (g_.kind) {
    case Kind::Tap:
      point_ = g_.a;
      (frame_ == 1 ? p.pressed : p.released) = true;
      p.held = frame_ == 1;
      break;
    case Kind::Drag:
    case Kind::Hold:
    case Kind::Circle: {
      p.held = true;
      p.pressed = frame_ == 1;
      const float t = g_.frames > 1 ? static_cast<float>(frame_ - 1) / (g_.frames - 1) : 1.0f;
      if (g_.kind == Kind::Drag)
        point_ = eng::lerp(g_.a, g_.b, t);
      else if (g_.kind == Kind::Hold)
        point_ = g_.a;
      else
        point_ = {g_.a.x + g_.radius * std::cos(2 * std::numbers::pi_v<float> * 4 * t),
                  g_.a.y + g_.radius * std::sin(2 * std::numbers::pi_v<float> * 4 * t), 0};
      break;
    }
    case Kind::Escape:
      in.escapeHeld = true;
      in.escapePressed = frame_ == 1;
      break;
    case Kind::Wait:
      break;
  }
  if (!p.held && held_) p.released = true;  // letting go after a hold
  held_ = p.held;
  p.hasWorldPoint = true;
  p.worldX = point_.x;
  p.worldY = point_.y;
  const eng::Vec2 s = world.camera.worldToScreen(point_, world.outputWidth(), world.outputHeight());
  p.x = s.x;
  p.y = s.y;
  return in;
}

// Items the stations held last frame and hold no more were let go of: remembered with where
// they lay, until they move or the scene changes.
void Monkey::trackLetGo(eng::World& world) {
  std::vector<eng::Ref<GameObject>> now;
  for (game::Station* s : stations(world))
    if (s->selectedItem) now.emplace_back(s->selectedItem);
  for (auto& was : heldItems_) {
    GameObject* o = was.get();
    if (!o) continue;
    bool still = false;
    for (auto& n : now) still |= n.get() == o;
    if (!still) letGo_.push_back({was, o->position(), world.time.frame});
  }
  heldItems_ = std::move(now);
}

// Stranded, conservatively: an active item let go of that has lain exactly where it was let
// go for kStrandedSeconds, wholly outside the view, where no finger can reach it. An item the
// game moves on after a drop (a slide away, a snap into place) moves, and is forgotten.
bool Monkey::check(eng::World& world, std::string* fault) {
  if (!errors_.empty()) {
    *fault = "error line: " + errors_.front();
    return false;
  }
  if (world.activeSceneName() != scene_) {
    scene_ = world.activeSceneName();
    heldItems_.clear();
    letGo_.clear();
  }
  trackLetGo(world);
  const eng::Bounds v = view(world);
  for (auto it = letGo_.begin(); it != letGo_.end();) {
    GameObject* o = it->item.get();
    if (!o || o->destroyPending() || !(o->position() == it->position)) {
      it = letGo_.erase(it);
      continue;
    }
    if (static_cast<double>(world.time.frame - it->frame) < kStrandedSeconds * fps_) {
      ++it;
      continue;
    }
    const auto b = o->bounds();
    if (o->activeInHierarchy() && b && !b->intersects(v)) {
      *fault = "item '" + o->name + "' left stranded out of reach in " + scene_;
      return false;
    }
    it = letGo_.erase(it);
  }
  return true;
}

}  // namespace runner

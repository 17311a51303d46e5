/*
 * Holds one opacity value that update() moves a little each frame and draws as an overlay while it
 * is above zero. The controller registers itself as a world service in awake() and withdraws in
 * onDestroy(), which is how the static lookups find it.
 */
#include "game/shell/ScreenFader.h"

#include <algorithm>

#include "engine/core/world.h"

namespace game {

void ScreenFader::describe(eng::Fields& f) {
  f.field("FadingTexture", FadingTexture);
  f.field("FadingSpeed", FadingSpeed);
  f.field("a", a_, eng::Access::Private);
  f.field("Depth", Depth_, eng::Access::Private);
  f.field("FadingDirection", FadingDirection, eng::Access::Private);
}

void ScreenFader::awake() { world().services.provide(this); }

void ScreenFader::onDestroy() { world().services.withdraw(this); }

ScreenFader* ScreenFader::shared(eng::World& world) {
  ScreenFader* f = instance(world);
  if (!f) world.log.warning("no screen fader in this scene; the fade is skipped");
  return f;
}

ScreenFader* ScreenFader::instance(const eng::World& world) {
  return world.services.find<ScreenFader>();
}

void ScreenFader::update() {
  // The sign of FadingDirection sets the way: at -1 and speed 0.8, a frame of 0.1 seconds takes
  // the opacity from 1 to 0.92. The clamp holds it at either end.
  a_ = std::clamp(a_ + static_cast<float>(FadingDirection) * FadingSpeed * world().time.deltaTime,
                  0.0f, 1.0f);
  if (a_ > 0) world().drawOverlay(FadingTexture, {1, 1, 1, a_}, Depth_);
}

}  // namespace game

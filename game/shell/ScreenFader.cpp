/*
 * Moves one alpha value up or down each frame and draws the overlay with it. sceneLoaded() only
 * flips the direction; update() does the fading.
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

void ScreenFader::awake() { instance_ = this; }

void ScreenFader::onDestroy() {
  // Leaves the pointer alone if another fader has already taken over in awake().
  if (instance_ == this) instance_ = nullptr;
}

ScreenFader* ScreenFader::shared(eng::World& world) {
  if (!instance_) world.log.warning("no screen fader in this scene; the fade is skipped");
  return instance_;
}

void ScreenFader::update() {
  // Clamping lets a change of direction show at once, with no overshoot to work off first.
  a_ = std::clamp(a_ + static_cast<float>(FadingDirection) * FadingSpeed * world().time.deltaTime,
                  0.0f, 1.0f);
  if (a_ > 0) world().drawOverlay(FadingTexture, {1, 1, 1, a_}, Depth_);
}

}  // namespace game

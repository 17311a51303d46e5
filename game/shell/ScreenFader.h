// ScreenFader: the full-screen overlay each scene opens with (opaque, fading to clear) and
// that turns opaque again before a scene change.
#pragma once

#include "engine/core/controller.h"

namespace game {

class ScreenFader final : public eng::Controller {
 public:
  const char* className() const override { return "ScreenFader"; }
  void describe(eng::Fields& f) override;
  void awake() override;
  void onDestroy() override;
  void update() override;  // the overlay's one pass of the frame

  void sceneLoaded(int direction) { FadingDirection = direction; }

  // The shared fader, or null (with one warning line) when the scene has none.
  static ScreenFader* shared(eng::World& world);
  static ScreenFader* instance(const eng::World& world);

  const eng::Picture* FadingTexture = nullptr;
  float FadingSpeed = 0.8f;

 private:
  float a_ = 1.0f;
  int Depth_ = -1000;
  int FadingDirection = -1;
};

}  // namespace game

// GoToNextSceneWithLoadingScript: a next button with a fixed target. A click plays its
// particles, fades the screen and, after the fader's speed in real seconds, loads the target
// through the loading screen.
#pragma once

#include "engine/core/controller.h"

namespace game {

class GoToNextSceneWithLoadingScript final : public eng::Controller {
 public:
  const char* className() const override { return "GoToNextSceneWithLoadingScript"; }
  void describe(eng::Fields& f) override;
  void start() override;
  void GoToNextScene();

  int sceneNumber = 0;
  eng::ParticleEffect* hit = nullptr;

 private:
  eng::Routine NextScene();
  int presses_ = 0;
};

}  // namespace game

// SplashScene: the title screen the game opens on. The title pulses while a bar fills for a few
// seconds of game time; then the menu loads directly, not through the loading screen.
#pragma once

#include <string>

#include "engine/core/controller.h"

namespace game {

class SplashScene final : public eng::Controller {
 public:
  const char* className() const override { return "SplashScene"; }
  void describe(eng::Fields& f) override;
  void awake() override;
  void start() override;

  eng::UIImage* loadingBar = nullptr;  // may be absent
  float loadingTime = 6;
  std::string nextSceneName = "MainMenu";
  eng::GameObject* gameTxt = nullptr;

 private:
  eng::Routine fill();
  float timer = 0;
};

}  // namespace game

// LoadingScene: the screen every scene change passes through. It fills its bar in about
// 3.33 s of game time, shows the ads, fades out and loads the catalogue scene asked for.
#pragma once

#include "engine/core/controller.h"

namespace game {

class LoadingScene final : public eng::Controller {
 public:
  const char* className() const override { return "LoadingScene"; }
  void describe(eng::Fields& f) override;
  void start() override;
  void update() override;

  // Stores the target and loads "LoadingScene"; the loading screen checks the number.
  static void LoadScene(eng::World& world, int sceneNumber);
  static int sceneNumber() { return SceneNumber; }

  eng::UIImage* LoadingBar = nullptr;
  eng::UIText* percentageText = nullptr;
  eng::GameObject* numText = nullptr;
  eng::GameObject* adsText = nullptr;

 private:
  void goToNextScene();
  static inline int SceneNumber = 0;
  int sceneNumberSeen_ = 0;  // for dump: the static as this screen read it
  float LoadingTime = 0.3f;
  bool barFilled = false;
};

// "f0": fixed point, no decimals, halves away from zero.
std::string formatF0(float value);

}  // namespace game

// ExitPopUp: the "leave the kitchen?" prompt. Escape (or the menu's exit control) opens it
// over a darkened screen; yes quits the game, no puts the controls back.
#pragma once

#include <vector>

#include "engine/core/controller.h"

namespace game {

class ExitPopUp final : public eng::Controller {
 public:
  const char* className() const override { return "ExitPopUp"; }
  void describe(eng::Fields& f) override;
  void start() override;
  void update() override;

  void YesButton();
  void NoButton();
  // The exit control asks the same question Escape does.
  void ExitButtonPressed();

  eng::GameObject* ExitPopBg = nullptr;
  eng::GameObject* blackTexture = nullptr;
  std::vector<eng::GameObject*> arrayOfButtonsToHide;
  eng::AudioSource* buttonAudioSource = nullptr;
  const eng::AudioClip* buttonClickSound = nullptr;
  // The controls that call into this class; each may be absent.
  eng::UIButton* yesButton = nullptr;
  eng::UIButton* noButton = nullptr;
  eng::UIButton* exitButton = nullptr;

 private:
  void open();
  void show(bool on);
  void clickSound();
};

}  // namespace game

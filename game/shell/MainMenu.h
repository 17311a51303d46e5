// MainMenu: the menu's intro (title, cook and three dishes slide in, the play button fades in,
// the spark spins, the curtains sway), its music kept across loads and replaced on each visit,
// the privacy-policy page and the play control.
#pragma once

#include "engine/core/controller.h"
#include "engine/core/object.h"

namespace game {

class MainMenu final : public eng::Controller {
 public:
  const char* className() const override { return "MainMenu"; }
  void describe(eng::Fields& f) override;
  void start() override;

  // Bound to the play control beside its next-button behaviour.
  void PlayButtonPressed();
  void click();
  // Bound to the privacy-policy control and the page's close control.
  void OnClickPP();

  eng::GameObject* title = nullptr;
  eng::GameObject* character = nullptr;
  eng::GameObject* daal = nullptr;
  eng::GameObject* muttonPaneer = nullptr;
  eng::GameObject* idlaVada = nullptr;
  eng::UIButton* button = nullptr;
  eng::Sprite* spark = nullptr;
  eng::GameObject* bgMusicInstance = nullptr;
  eng::GameObject* privacyPolicy = nullptr;
  eng::UIButton* ppbutton = nullptr;
  eng::UIButton* ppCloseButton = nullptr;  // closes the page; may be absent
  eng::GameObject* exit = nullptr;
  eng::GameObject* curtain1 = nullptr;
  eng::GameObject* curtain2 = nullptr;
  eng::GameObject* curtain3 = nullptr;

 private:
  eng::Routine intro();
  void replaceMusic();
  // A handle: the kept object may have gone with an earlier world.
  static inline eng::Ref<eng::GameObject> bgMusic;
  bool opened = false;
};

}  // namespace game

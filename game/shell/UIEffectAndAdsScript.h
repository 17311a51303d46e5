// UIEffectAndAdsScript: the consent prompt of the main menu (asked once, the game paused and
// scene sounds silenced while it shows), the hiding and restoring of the menu's controls, the
// banner decision and the website control.
#pragma once

#include <string>
#include <vector>

#include "engine/core/controller.h"

namespace game {

class UIEffectAndAdsScript final : public eng::Controller {
 public:
  const char* className() const override { return "UIEffectAndAdsScript"; }
  void describe(eng::Fields& f) override;
  void start() override;

  void PrivacyPolicyPopUpButtonPressed();  // accept on the consent prompt
  void PrivacyPolicyButtonPressed();       // reopen the prompt from the menu
  void WebsiteButtonPressed();

  eng::GameObject* personalizeObjectPopUp = nullptr;
  std::vector<eng::GameObject*> UIButtons;
  bool showBannerAd = false;
  eng::GameObject* exitPopUp = nullptr;
  std::string websiteLink;
  eng::UIButton* websiteButton = nullptr;
  // The controls that call into this class; each may be absent.
  eng::UIButton* acceptButton = nullptr;
  eng::UIButton* reopenButton = nullptr;

 private:
  eng::Routine consent();
  void hideControls();
  void restoreControls();
  // Every audio source of the scene but the music's and the sound service's.
  void setSceneVolumes(float volume);
  void bannerDecision();
  std::vector<eng::AudioSource*> audios;
  std::vector<int> buttonsWhichAreFalse;  // never cleared
  std::vector<float> hiddenBeforeDump_;   // the same indexes, for dump
};

}  // namespace game

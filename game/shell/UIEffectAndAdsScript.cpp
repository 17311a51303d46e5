/*
 * Runs the menu's consent prompt, hides and restores the menu's controls around it, and decides
 * whether the ad banner shows. start() binds the buttons, and in the menu scene hides the controls
 * and then either starts consent() or restores them, depending on the stored answer. Accepting
 * undoes what the prompt changed and stores the answer. The banner state lives in static members
 * of GameManager, so it carries over from scene to scene.
 */
#include "game/shell/UIEffectAndAdsScript.h"

#include <algorithm>

#include "engine/core/world.h"
#include "game/objects.h"
#include "game/services/AdService.h"
#include "game/shell/GameManager.h"

namespace game {

namespace {
constexpr const char* kMenuScene = "1. MainMenuScene";

bool isWebAddress(const std::string& url) {
  auto starts = [&](std::string_view p) {
    if (url.size() <= p.size()) return false;
    for (size_t i = 0; i < p.size(); ++i)
      if (std::tolower(static_cast<unsigned char>(url[i])) != p[i]) return false;
    return true;
  };
  return starts("http://") || starts("https://");
}
}  // namespace

void UIEffectAndAdsScript::describe(eng::Fields& f) {
  f.field("personalizeObjectPopUp", personalizeObjectPopUp);
  f.field("UIButtons", UIButtons);
  f.field("showBannerAd", showBannerAd);
  f.field("exitPopUp", exitPopUp);
  f.field("websiteLink", websiteLink);
  f.field("websiteButton", websiteButton);
  f.field("acceptButton", acceptButton);
  f.field("reopenButton", reopenButton);
  f.field("audios", audios, eng::Access::Private);
  f.field("buttonsWhichAreFalse", hiddenBeforeDump_, eng::Access::Private);
}

void UIEffectAndAdsScript::start() {
  eng::World& w = world();
  w.input.multiTouchEnabled = true;
  if (acceptButton) acceptButton->addListener([this] { PrivacyPolicyPopUpButtonPressed(); });
  if (reopenButton) reopenButton->addListener([this] { PrivacyPolicyButtonPressed(); });
  if (websiteButton) websiteButton->addListener([this] { WebsiteButtonPressed(); });
  if (w.activeSceneName() == kMenuScene) {
    if (w.platform.internetReachable()) {
      w.prefs.setInt("ConsentSet", 1);
      // Has to be set before bannerDecision() at the end of start(), which does nothing without
      // it.
      GameManager::mobAdsInitialized = true;
    }
    // Comes before the stored answer is looked at, so that restoreControls() has a record of what
    // was hidden to begin with.
    hideControls();
    // Only the two known answers count; any other stored value leaves the controls hidden.
    const int consentGiven = w.prefs.getInt("Consent");
    if (consentGiven == 0)
      startRoutine(consent());
    else if (consentGiven == 1)
      restoreControls();
  }
  bannerDecision();
}

// isBannerHide remembers the last decision, so ShowBanner() is called only when the banner was
// hidden before. The flag changes even when there is no ad service to tell.
void UIEffectAndAdsScript::bannerDecision() {
  if (!GameManager::mobAdsInitialized) return;
  AdService* ads = AdService::present(world());
  if (!showBannerAd) {
    if (ads) ads->HideBanner();
    GameManager::isBannerHide = true;
  } else if (GameManager::isBannerHide) {
    if (ads) ads->ShowBanner();
    GameManager::isBannerHide = false;
  }
}

// Notes the indexes of controls that were already inactive, so that they stay hidden later. Call
// it only while the controls are showing: a second call in a row would note them all, and
// restoreControls() would bring none back.
void UIEffectAndAdsScript::hideControls() {
  for (size_t i = 0; i < UIButtons.size(); ++i) {
    eng::GameObject* c = UIButtons[i];
    if (!c) continue;
    if (!c->activeSelf()) {
      buttonsWhichAreFalse.push_back(static_cast<int>(i));
      hiddenBeforeDump_.push_back(static_cast<float>(i));
    }
    c->setActive(false);
  }
}

// With four controls of which index 2 was inactive at the start, 0, 1 and 3 come back. An index
// noted twice makes no difference to the search.
void UIEffectAndAdsScript::restoreControls() {
  for (size_t i = 0; i < UIButtons.size(); ++i) {
    const bool wasHidden = std::find(buttonsWhichAreFalse.begin(), buttonsWhichAreFalse.end(),
                                     static_cast<int>(i)) != buttonsWhichAreFalse.end();
    if (!wasHidden) setActive(UIButtons[i], true);
  }
}

void UIEffectAndAdsScript::setSceneVolumes(float volume) {
  // Searched anew on each call, so sources created since the last one are included. The two
  // exceptions go by object name; renaming either object would put it under this volume.
  audios = world().findAll<eng::AudioSource>();
  for (eng::AudioSource* a : audios) {
    const std::string& owner = a->object().name;
    if (owner == "BGMusic" || owner == "SoundManager") continue;
    a->setVolume(volume);
  }
}

// The controls are already hidden by start(), so this adds the prompt and takes away the website
// button and exitPopUp. PrivacyPolicyPopUpButtonPressed() puts them back.
eng::Routine UIEffectAndAdsScript::consent() {
  co_await eng::waitSeconds(1);
  setSceneVolumes(0);
  setActive(personalizeObjectPopUp, true);
  if (websiteButton) websiteButton->object().setActive(false);
  setActive(exitPopUp, false);
  // Everything on game time, the intro included, stands still until the player answers.
  world().setTimeScale(0);
}

void UIEffectAndAdsScript::PrivacyPolicyPopUpButtonPressed() {
  setActive(personalizeObjectPopUp, false);
  if (websiteButton) websiteButton->object().setActive(true);
  restoreControls();
  setActive(exitPopUp, true);
  // From now on start() finds 1 and restores the controls without asking.
  world().prefs.setInt("Consent", 1);
  world().setTimeScale(1);
  // Scene sounds come back at half volume, not at what they had before.
  setSceneVolumes(0.5f);
}

// Unlike consent(), this neither stops game time nor silences the scene, yet the same accept
// handler closes it, so scene sounds end up at half volume here too.
void UIEffectAndAdsScript::PrivacyPolicyButtonPressed() {
  hideControls();
  setActive(personalizeObjectPopUp, true);
  setActive(exitPopUp, false);
}

void UIEffectAndAdsScript::WebsiteButtonPressed() {
  if (!isWebAddress(websiteLink)) {
    world().log.warning("the website link is not an http or https address; nothing opens");
    return;
  }
  world().platform.openUrl(websiteLink);
}

}  // namespace game

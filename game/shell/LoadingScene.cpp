/*
 * Carries a scene number through the loading screen to the real scene load. LoadScene stores the
 * number in a static and opens the loading scene; there start shows the ads and resets the bar,
 * update fills it frame by frame, and once it is full goToNextScene turns the number into a
 * catalogue name and loads it.
 */
#include "game/shell/LoadingScene.h"

#include <cmath>

#include "engine/core/world.h"
#include "game/game.h"
#include "game/services/AdService.h"
#include "game/shell/ScreenFader.h"

namespace game {

namespace {
constexpr const char* kInterstitialLine =
    ".....................Google Interstitial Showed.....................";
constexpr const char* kLoadingLine =
    ".....................Loading The Desired Scene.....................";
}  // namespace

// A fill of 0.125 is 12.5 percent and reads "13".
std::string formatF0(float value) {
  return std::to_string(static_cast<long long>(std::round(value)));
}

void LoadingScene::describe(eng::Fields& f) {
  f.field("LoadingBar", LoadingBar);
  f.field("percentageText", percentageText);
  f.field("numText", numText);
  f.field("adsText", adsText);
  f.field("SceneNumber", sceneNumberSeen_, eng::Access::Private);
  f.field("LoadingTime", LoadingTime, eng::Access::Private);
  f.field("barFilled", barFilled, eng::Access::Private);
}

void LoadingScene::LoadScene(eng::World& world, int number) {
  // The number is static because the caller and the loading screen are in different scenes; it
  // must be stored before the load is asked for.
  SceneNumber = number;
  world.loadScene("LoadingScene", true);
}

void LoadingScene::start() {
  world().camera.aspect = 1.5f;
  sceneNumberSeen_ = SceneNumber;
  if (LoadingBar) LoadingBar->setFillAmount(0);
  LoadingTime = 0.3f;
  barFilled = false;
  if (auto* ads = AdService::present(world())) {
    ads->ShowBanner();
    ads->ShowMREC();
  }
  if (numText) numText->setActive(true);
  if (adsText) adsText->setActive(false);
  const int n = SceneNumber;
  if (n >= 1 && n <= 17) {
    world().log.info(kInterstitialLine);
    // even numbers and the serving table show an interstitial; odd ones only log
    if (n % 2 == 0 || n == 17)
      if (auto* ads = AdService::present(world())) ads->ShowInterstitial("Loading");
  }
}

void LoadingScene::update() {
  // The bar's fill is this screen's only clock, so LoadingBar must be set for the target ever to
  // load.
  if (!LoadingBar) return;
  if (LoadingBar->fillAmount() < 1) {
    LoadingBar->setFillAmount(LoadingBar->fillAmount() + LoadingTime * world().time.deltaTime);
  } else if (!barFilled) {
    // Set first so the way out runs once, however many more frames update gets before the scene
    // changes.
    barFilled = true;
    if (auto* ads = AdService::present(world())) ads->HideMREC();
    if (auto* fader = ScreenFader::shared(world())) fader->sceneLoaded(1);
    goToNextScene();
  }
  if (percentageText)
    percentageText->text = "Loading: " + formatF0(LoadingBar->fillAmount() * 100.0f) + "%";
}

void LoadingScene::goToNextScene() {
  world().log.info(kLoadingLine);
  // A number without a catalogue name loads nothing, and barFilled stops update from trying again.
  if (const char* name = catalogueScene(SceneNumber)) world().loadScene(name, true);
}

}  // namespace game

#include "game/shell/MainMenu.h"

#include "engine/core/world.h"
#include "game/objects.h"
#include "game/services/AdService.h"

namespace game {

void MainMenu::describe(eng::Fields& f) {
  f.field("title", title);
  f.field("character", character);
  f.field("daal", daal);
  f.field("muttonPaneer", muttonPaneer);
  f.field("idlaVada", idlaVada);
  f.field("button", button);
  f.field("spark", spark);
  f.field("bgMusicInstance", bgMusicInstance);
  f.field("privacyPolicy", privacyPolicy);
  f.field("ppbutton", ppbutton);
  f.field("ppCloseButton", ppCloseButton);
  f.field("exit", exit);
  f.field("curtain1", curtain1);
  f.field("curtain2", curtain2);
  f.field("curtain3", curtain3);
  f.field("opened", opened, eng::Access::Private);
}

void MainMenu::start() {
  world().camera.aspect = 1.5f;
  replaceMusic();
  if (button)
    button->addListener([this] {
      click();
      PlayButtonPressed();
    });
  if (ppbutton) ppbutton->addListener([this] { OnClickPP(); });
  if (ppCloseButton) ppCloseButton->addListener([this] { OnClickPP(); });
  startRoutine(intro());
  world().log.info("under");
}

void MainMenu::replaceMusic() {
  // Each visit restarts the music with this scene's own music object.
  if (eng::GameObject* old = bgMusic.get(); old && old != bgMusicInstance) old->destroy();
  bgMusic = bgMusicInstance;
  if (!bgMusicInstance) return;
  // The scene names its music as a child, so that the name finds this visit's object and not
  // the kept one; only a root can be kept across loads.
  bgMusicInstance->setParent(nullptr);
  bgMusicInstance->setKeepAcrossLoads(true);
}

eng::Routine MainMenu::intro() {
  eng::Tweens& tw = tweens();
  if (character) {
    co_await eng::waitTween(tw.move(character, {0, -0.07f, 0}, 1.5f));
    setAnimation(character, true);
  }
  if (title) co_await eng::waitTween(tw.moveLocal(title, {-1.81f, 0.69f, 0}, 1.0f));
  // The three dishes land one after another along the counter.
  for (auto [dish, x] : {std::pair{daal, 0.1f}, {muttonPaneer, -1.81f}, {idlaVada, -3.7f}}) {
    if (!dish) continue;
    co_await eng::waitTween(tw.move(dish, {x, -1.33f, 0}, 0.6f));
    setAnimation(dish, true);
  }
  if (button) {
    if (auto* image = button->object().get<eng::UIImage>())
      co_await eng::waitTween(tw.fade(image, 1, 0.5f));
    setAnimation(&button->object(), true);
  }
  if (spark) {
    co_await eng::waitTween(tw.fade(spark, 1, 0.5f));
    tw.rotateBy(&spark->object(), 360, 5.0f).loops(-1, eng::LoopType::Restart);
  }
  if (button) button->interactable = true;
  setAnimation(curtain1, true);
  setAnimation(curtain2, true);
  setAnimation(curtain3, true);
}

void MainMenu::PlayButtonPressed() {
  if (auto* analytics = AnalyticsService::present(world())) analytics->PlayBtnPress();
}

void MainMenu::click() {
  // The play control can't be pressed twice, nor the page opened on the way out.
  for (eng::UIButton* b : {button, ppbutton}) {
    if (!b) continue;
    b->interactable = false;
    setAnimation(&b->object(), false);
  }
}

void MainMenu::OnClickPP() {
  setActive(privacyPolicy, !opened);
  if (ppbutton) ppbutton->object().setActive(opened);
  if (button) button->object().setActive(opened);
  setActive(exit, opened);
  opened = !opened;
}

}  // namespace game

/*
 * Creates the run's persistent services, then fills a loading bar over a set time and loads the
 * next scene. The bar follows a timer, not real loading progress: fill() adds each frame's time
 * until loadingTime is reached.
 */
#include "game/shell/SplashScene.h"

#include <algorithm>

#include "engine/core/world.h"
#include "game/game.h"

namespace game {

void SplashScene::describe(eng::Fields& f) {
  f.field("loadingBar", loadingBar);
  f.field("loadingTime", loadingTime);
  f.field("nextSceneName", nextSceneName);
  f.field("gameTxt", gameTxt);
  f.field("timer", timer, eng::Access::Private);
}

void SplashScene::awake() {
  // The game's first scene brings up the services that live for the whole run.
  createPersistentServices(world());
}

void SplashScene::start() {
  if (loadingBar) loadingBar->setFillAmount(0);
  if (gameTxt)
    tweens().scale(gameTxt, 1.15f, 0.6f).loops(-1, eng::LoopType::Yoyo).ease(eng::Ease::InOutSine);
  startRoutine(fill());
}

eng::Routine SplashScene::fill() {
  // A loadingTime of zero or less skips the loop, so the division below never sees zero and the
  // next scene loads at once. The clamp covers the last frame, when the timer may overshoot.
  while (timer < loadingTime) {
    timer += world().time.deltaTime;
    if (loadingBar) loadingBar->setFillAmount(std::clamp(timer / loadingTime, 0.0f, 1.0f));
    co_await eng::nextFrame();
  }
  world().loadScene(nextSceneName);
}

}  // namespace game

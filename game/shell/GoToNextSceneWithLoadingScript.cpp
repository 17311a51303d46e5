#include "game/shell/GoToNextSceneWithLoadingScript.h"

#include "engine/core/world.h"
#include "game/shell/LoadingScene.h"
#include "game/shell/ScreenFader.h"

namespace game {

void GoToNextSceneWithLoadingScript::describe(eng::Fields& f) {
  f.field("sceneNumber", sceneNumber);
  f.field("hit", hit);
  f.field("presses", presses_, eng::Access::Private);
}

void GoToNextSceneWithLoadingScript::start() {
  if (auto* b = object().get<eng::UIButton>()) b->addListener([this] { GoToNextScene(); });
}

void GoToNextSceneWithLoadingScript::GoToNextScene() {
  ++presses_;
  if (hit) hit->play();
  startRoutine(NextScene());
}

eng::Routine GoToNextSceneWithLoadingScript::NextScene() {
  ScreenFader* fader = ScreenFader::shared(world());
  float wait = fader ? fader->FadingSpeed : 0.8f;
  if (fader) fader->sceneLoaded(1);
  // the speed is used as a duration, in real time: it runs even while the game is paused
  co_await eng::waitRealSeconds(wait);
  LoadingScene::LoadScene(world(), sceneNumber);
}

}  // namespace game

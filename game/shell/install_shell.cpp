/*
 * Registers the shell's controllers with the world by name, each with a factory that hands over a
 * newly made, uniquely owned instance.
 */
#include "engine/core/world.h"
#include "game/areas.h"
#include "game/shell/GoToNextSceneWithLoadingScript.h"
#include "game/shell/LoadingScene.h"
#include "game/shell/ScreenFader.h"
#include "game/shell/SoundManager.h"

namespace game {

void installShell(eng::World& world) {
  auto& c = world.controllers;
  c.add("LoadingScene", [] { return std::make_unique<LoadingScene>(); });
  c.add("ScreenFader", [] { return std::make_unique<ScreenFader>(); });
  // The key is the same string that SoundManager's className returns.
  c.add("SoundManager", [] { return std::make_unique<SoundManager>(); });
  c.add("GoToNextSceneWithLoadingScript",
        [] { return std::make_unique<GoToNextSceneWithLoadingScript>(); });
}

}  // namespace game

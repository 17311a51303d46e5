/*
 * Registers a factory for each of the menu controllers under a text name, in the world's own
 * registry.
 */
#include "engine/core/world.h"
#include "game/areas.h"
#include "game/shell/ExitPopUp.h"
#include "game/shell/MainMenu.h"
#include "game/shell/SelectFood.h"
#include "game/shell/SettingsPanel.h"
#include "game/shell/SplashScene.h"
#include "game/shell/UIEffectAndAdsScript.h"

namespace game {

void installMenus(eng::World& world) {
  auto& c = world.controllers;
  // Nothing is built at this point: each call of a factory makes a fresh controller and hands its
  // ownership to the caller. The name must match what className() returns, as it does for
  // SplashScene.
  c.add("SplashScene", [] { return std::make_unique<SplashScene>(); });
  c.add("MainMenu", [] { return std::make_unique<MainMenu>(); });
  c.add("UIEffectAndAdsScript", [] { return std::make_unique<UIEffectAndAdsScript>(); });
  c.add("ExitPopUp", [] { return std::make_unique<ExitPopUp>(); });
  c.add("SelectFood", [] { return std::make_unique<SelectFood>(); });
  c.add("SettingsPanel", [] { return std::make_unique<SettingsPanel>(); });
}

}  // namespace game

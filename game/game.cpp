#include "game/game.h"

#include <array>

#include "engine/core/world.h"
#include "game/playground/Playground.h"

namespace game {

namespace {
int gChoice = 0;

constexpr std::array<const char*, 18> kCatalogue = {"1. MainMenuScene",
                                                    "2. SelectionScene",
                                                    "3. ShoppingScene",
                                                    "4. VegetableCuttingScene",
                                                    "5. RiceBoilingScene",
                                                    "6. DaalMakingScene",
                                                    "7. IdlaMakingScene",
                                                    "8. VadaBlendingScene",
                                                    "9. VadaMouldingScene",
                                                    "10. VadaFryingScene",
                                                    "11. PotatoBoilingScene",
                                                    "12. MashPotatoScene",
                                                    "13. DoughMakingScene",
                                                    "14. FlattenBreadScene",
                                                    "15. FillingBreadScene",
                                                    "16. MakingParathaScene",
                                                    "17. MuttonPaneerCookingScene",
                                                    "18. DecorationScene"};
}  // namespace

const char* catalogueScene(int number) {
  if (number < 0 || number >= static_cast<int>(kCatalogue.size())) return nullptr;
  return kCatalogue[static_cast<size_t>(number)];
}

const char* splashSceneName() { return "SplashScene"; }

void install(eng::World& world) {
  world.controllers.add("Playground", [] { return std::make_unique<Playground>(); });
  world.addScene("playground", "playground.json");
}

void createPersistentServices(eng::World&, const ServiceSettings&) {
  // The ad, remote-switch and analytics services join here as they are built.
}

void setChoice(int c) { gChoice = c; }
int choice() { return gChoice; }

bool loadThroughLoadingScreen(eng::World& world, int number) {
  if (!world.hasScene("LoadingScene")) {
    world.log.error("LoadScene(" + std::to_string(number) + "): there is no loading screen yet");
    return false;
  }
  world.loadScene("LoadingScene", true);
  return true;
}

}  // namespace game

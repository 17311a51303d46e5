#include "game/game.h"
#include "game/shell/SettingsPanel.h"

#include <array>

#include "engine/core/world.h"
#include "game/areas.h"
#include "game/playground/Playground.h"
#include "game/services/AppLovinAdsNetwork.h"
#include "game/services/install_analytics.h"
#include "game/shell/LoadingScene.h"

namespace game {

namespace {
int gChoice = 0;

struct CatalogueEntry {
  const char* name;  // the name scenes are loaded by
  const char* file;  // under assets/scenes
};

constexpr std::array<CatalogueEntry, 18> kCatalogue = {{
    {"1. MainMenuScene", "main_menu.json"},
    {"2. SelectionScene", "selection.json"},
    {"3. ShoppingScene", "shopping.json"},
    {"4. VegetableCuttingScene", "vegetable_cutting.json"},
    {"5. RiceBoilingScene", "rice_boiling.json"},
    {"6. DaalMakingScene", "daal_making.json"},
    {"7. IdlaMakingScene", "idli_making.json"},
    {"8. VadaBlendingScene", "vada_blending.json"},
    {"9. VadaMouldingScene", "vada_moulding.json"},
    {"10. VadaFryingScene", "vada_frying.json"},
    {"11. PotatoBoilingScene", "potato_boiling.json"},
    {"12. MashPotatoScene", "mash_potato.json"},
    {"13. DoughMakingScene", "dough_making.json"},
    {"14. FlattenBreadScene", "flatten_bread.json"},
    {"15. FillingBreadScene", "filling_bread.json"},
    {"16. MakingParathaScene", "making_paratha.json"},
    {"17. MuttonPaneerCookingScene", "mutton_paneer_cooking.json"},
    {"18. DecorationScene", "decoration.json"},
}};
}  // namespace

const char* catalogueScene(int number) {
  if (number < 0 || number >= static_cast<int>(kCatalogue.size())) return nullptr;
  return kCatalogue[static_cast<size_t>(number)].name;
}

const char* splashSceneName() { return "SplashScene"; }

void install(eng::World& world) {
  world.controllers.add("Playground", [] { return std::make_unique<Playground>(); });
  world.controllers.add("AppLovinAdsNetwork",
                        [] { return std::make_unique<AppLovinAdsNetwork>(); });
  world.addScene("playground", "playground.json");
  installShell(world);
  installMenus(world);
  installMarket(world);
  installPots(world);
  installIdli(world);
  installPotatoes(world);
  installVada(world);
  installParathas(world);
  installMutton(world);
  // Every catalogue scene is known by name; one whose file isn't there yet fails to load with
  // an error line and the game stays where it is.
  for (const CatalogueEntry& e : kCatalogue) world.addScene(e.name, e.file);
  world.addScene("LoadingScene", "loading.json");
  world.addScene(splashSceneName(), "splash.json");
  applyVolumeSettings(world);
}

ServiceSettings& serviceSettings(eng::World& world) {
  return world.services.own<ServiceSettings>();
}

namespace {
// The ad service with the release's configuration: our units, the banner across the top and
// the medium rectangle at the right, where the loading screen leaves room for them.
void createAdService(eng::World& world) {
  eng::GameObject& o = world.create("AppLovinAdsNetwork");
  o.setKeepAcrossLoads(true);
  AppLovinAdsNetwork& ads = o.add<AppLovinAdsNetwork>();
  ads.PackageName = world.platform.packageIdentifier();
  // Bottom centre: the banner stays up over every station, and the top of the screen is where
  // the market's shopping list and the stations' meters are.
  ads.bannerPosition = static_cast<int>(AdViewPosition::BottomCenter);
  // Bottom left: the rectangle is up from the start until the first loading screen's bar is
  // full, so over the splash and the menu's consent prompt; there it leaves the prompt's text,
  // its button and the menu's controls clear.
  ads.MRECPosition = static_cast<int>(AdViewPosition::BottomLeft);
  ads.BannerUnitID = "tadka-banner";
  ads.MRECUnitID = "tadka-mrec";
  ads.InterstitialUnitID = "tadka-interstitial";
  ads.RewardedUnitID = "tadka-rewarded";
  ads.AppOpenUnitID = "tadka-appopen";
}
}  // namespace

void createPersistentServices(eng::World& world) {
  if (!serviceSettings(world).enabled) return;
  createAdService(world);
  createAnalyticsServices(world);
}

namespace {
std::function<void()> gNextButtonHook;
}  // namespace

void setNextButtonHook(std::function<void()> hook) { gNextButtonHook = std::move(hook); }
void nextButtonShown() {
  if (gNextButtonHook) gNextButtonHook();
}

void setChoice(int c) { gChoice = c; }
int choice() { return gChoice; }

bool loadThroughLoadingScreen(eng::World& world, int number) {
  LoadingScene::LoadScene(world, number);
  return true;
}

}  // namespace game

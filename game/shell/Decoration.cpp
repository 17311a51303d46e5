/*
 * Sets up the serving table once, at start: it fixes the camera's aspect, reports the scene to
 * analytics if that service is present, then shows the dish that choice() names and plays its
 * steam.
 */
#include "game/shell/Decoration.h"

#include "engine/core/world.h"
#include "game/game.h"
#include "game/services/AdService.h"

namespace game {

void Decoration::describe(eng::Fields& f) {
  f.field("daalChawal", daalChawal);
  f.field("idliVada", idliVada);
  f.field("alooParatha", alooParatha);
  f.field("muttonPaneer", muttonPaneer);
  f.field("steamPS", steamPS);
  f.field("steamPS1", steamPS1);
  f.field("steamPS2", steamPS2);
}

void Decoration::start() {
  world().camera.aspect = 1.5f;
  if (auto* a = AnalyticsService::present(world())) a->SceneLoaded("Decoration_Scene");
  // Missing dishes or effects are skipped. Nothing here hides the dishes that were not chosen, so
  // they must begin inactive in the scene.
  auto serve = [](eng::GameObject* dish, std::initializer_list<eng::ParticleEffect*> steam) {
    for (eng::ParticleEffect* s : steam)
      if (s) s->play();
    if (dish) dish->setActive(true);
  };
  switch (choice()) {
    case 0:
      serve(daalChawal, {steamPS, steamPS1});
      break;
    case 1:
      serve(idliVada, {steamPS2});
      break;
    case 2:
      serve(alooParatha, {steamPS2});
      break;
    case 3:
      serve(muttonPaneer, {steamPS2});
      break;
    default:
      break;  // no dish: an empty table
  }
}

}  // namespace game

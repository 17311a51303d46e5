// Decoration: the serving table at the end of every dish. It shows the finished dish that was
// chosen, with its steam; the table's controls lead on from here.
#pragma once

#include "engine/core/controller.h"

namespace game {

class Decoration final : public eng::Controller {
 public:
  const char* className() const override { return "Decoration"; }
  void describe(eng::Fields& f) override;
  void start() override;

  eng::GameObject* daalChawal = nullptr;
  eng::GameObject* idliVada = nullptr;
  eng::GameObject* alooParatha = nullptr;
  eng::GameObject* muttonPaneer = nullptr;
  eng::ParticleEffect* steamPS = nullptr;  // the daal with rice steams twice
  eng::ParticleEffect* steamPS1 = nullptr;
  eng::ParticleEffect* steamPS2 = nullptr;  // the other dishes' steam
};

}  // namespace game

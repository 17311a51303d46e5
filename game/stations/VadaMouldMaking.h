// VadaMouldMaking: the ladle scoops blended batter from its bowl into each ring of the steamer,
// the lid goes on while the vadas steam, comes off again, and the clipper lifts the steamed
// vadas one by one onto the plate. The lists are the scene's: one plate picture per vada.
#pragma once

#include "game/stations/SteamerStation.h"

namespace game {

class VadaMouldMaking final : public SteamerStation {
 public:
  VadaMouldMaking();
  const char* className() const override { return "VadaMouldMaking"; }

  const eng::AudioClip* creamSound = nullptr;  // held by the scene; nothing plays it
  eng::ParticleEffect* creamPS = nullptr;

 protected:
  void describeStation(eng::Fields& f) override;
  eng::Routine fillPlace(size_t ring) override;
};

}  // namespace game

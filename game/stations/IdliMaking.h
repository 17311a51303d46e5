// IdliMaking: batter is spooned from a bowl into the steamer's cavities, one scoop a cavity; the
// lid goes on, the idlis steam, the lid comes off, and a clipper lifts the idlis one by one onto
// a plate. The next button leads on to the vada batter.
#pragma once

#include "game/stations/SteamerStation.h"

namespace game {

class IdliMaking final : public SteamerStation {
 public:
  IdliMaking();
  const char* className() const override { return "IdliMaking"; }

  const eng::AudioClip* riceSound = nullptr;
  eng::ParticleEffect* ricePS = nullptr;

 protected:
  void describeStation(eng::Fields& f) override;
  eng::Routine fillPlace(size_t cavity) override;
};

}  // namespace game

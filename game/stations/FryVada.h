// FryVada: the stove is lit, oil goes from its bottle into the pan, the moulded vadas are
// dropped in one by one and fry, the stove goes off, and the spatula lifts the fried vadas one
// by one onto the serving plate. The lists are the scene's: one pan picture per raw vada and
// one serving picture per fried vada.
#pragma once

#include <vector>

#include "game/stations/Station.h"
#include "game/stations/StationSteps.h"

namespace game {

class FryVada final : public Station {
 public:
  FryVada();
  const char* className() const override { return "FryVada"; }

  eng::GameObject* oilPitcher = nullptr;
  eng::GameObject* oilInPitcher = nullptr;
  eng::GameObject* pouringOil = nullptr;
  eng::GameObject* panOil = nullptr;
  eng::GameObject* plate = nullptr;     // the raw vadas' plate
  std::vector<eng::GameObject*> vada;   // raw vadas still on it
  eng::GameObject* plate1 = nullptr;    // the serving plate
  std::vector<eng::GameObject*> vada1;  // serving pictures still to show, in order
  eng::GameObject* spachula = nullptr;
  eng::GameObject* spachulaCollider = nullptr;
  eng::GameObject* stove = nullptr;
  eng::GameObject* fryingPanCollider = nullptr;
  std::vector<eng::GameObject*> uncookedVada;  // pan pictures still to show, in order
  std::vector<eng::GameObject*> cookedVada;    // fried vadas still in the pan
  const eng::AudioClip* fryingSound = nullptr;
  const eng::AudioClip* oilSound = nullptr;
  eng::ParticleEffect* oilPS = nullptr;
  eng::ParticleEffect* steam = nullptr;
  eng::ParticleEffect* completePS1 = nullptr;
  eng::ParticleEffect* completePS2 = nullptr;

 protected:
  void describeStation(eng::Fields& f) override;
  void resetPhase() override;
  void press() override;
  bool targets() override;
  void reenableAnimations() override;
  void switchedOn() override;
  void switchedOff() override;

 private:
  bool dropVada();
  Grip grip() const;  // the spatula and the vada it carries
  bool takeVada();
  bool serveVada();
  eng::Routine bringItem();
  eng::Routine pourOil();
  eng::Routine Cook();
  eng::Routine ending();

  bool useOil = false;
  bool putVada = false;
  bool useSpachula = false;
  bool vadaPicked = false;
  int index = 0;
  bool pouring = false;  // the bottle has been dropped: its late arrival must not ready it again
  // The pan's raw pictures as the scene gave them: they fade out when frying ends.
  std::vector<eng::GameObject*> inPan;
};

}  // namespace game

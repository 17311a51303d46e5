// doughMaking: a jug of water and a mug of flour go into the kneading machine's bowl, its
// switch kneads them for a while, and the dough is put into a bowl.
#pragma once

#include "game/stations/Station.h"

namespace game {

class doughMaking final : public Station {
 public:
  doughMaking();
  const char* className() const override { return "doughMaking"; }

  eng::GameObject* jug = nullptr;
  eng::GameObject* jugWater = nullptr;
  eng::GameObject* jugWater1 = nullptr;
  eng::GameObject* water = nullptr;
  eng::GameObject* flourJug = nullptr;
  eng::GameObject* flour = nullptr;
  eng::GameObject* flourInBowl = nullptr;
  eng::GameObject* bowl = nullptr;
  eng::GameObject* machine = nullptr;
  eng::GameObject* leftFlour = nullptr;
  eng::GameObject* rightFlour = nullptr;
  eng::GameObject* dough = nullptr;
  eng::GameObject* doughBowl = nullptr;
  eng::GameObject* doughInBowl = nullptr;
  const eng::AudioClip* waterPouringSound = nullptr;
  const eng::AudioClip* flourPouringSound = nullptr;
  const eng::AudioClip* machineSound = nullptr;
  eng::ParticleEffect* waterPS = nullptr;
  eng::ParticleEffect* flourPS = nullptr;
  eng::ParticleEffect* completePS1 = nullptr;

 protected:
  void describeStation(eng::Fields& f) override;
  void resetPhase() override;
  eng::Routine open() override;
  void press() override;
  bool targets() override;
  void reenableAnimations() override;

 private:
  void putDoughAway();
  eng::Routine wait();

  bool useJug = false;
  bool useFlourJug = false;
  bool pickDough = false;
};

}  // namespace game

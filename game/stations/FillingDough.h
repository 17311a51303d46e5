// FillingDough: the lower sheet goes onto the floured board, the spoon brings two spoonfuls of
// mashed potato from the bowl, the hand spreads the heap flat, the upper sheet goes on top and
// the filled paratha is carried to the plate, which slides to the middle.
#pragma once

#include <vector>

#include "game/stations/Station.h"

namespace game {

class FillingDough final : public Station {
 public:
  FillingDough();
  const char* className() const override { return "FillingDough"; }

  std::vector<eng::GameObject*> flatDough;
  eng::GameObject* plate1 = nullptr;
  eng::GameObject* flour = nullptr;
  std::vector<eng::GameObject*> flatBread;
  eng::GameObject* bowl = nullptr;
  eng::GameObject* mashPotato = nullptr;
  eng::GameObject* spoon = nullptr;
  eng::GameObject* spoonCollider = nullptr;
  eng::GameObject* spoonP = nullptr;
  eng::GameObject* potato = nullptr;
  eng::GameObject* flatpotato = nullptr;
  eng::GameObject* cursor = nullptr;
  eng::GameObject* bread = nullptr;
  eng::GameObject* plate = nullptr;
  eng::GameObject* filledBread = nullptr;
  eng::ParticleEffect* creamPS = nullptr;
  eng::ParticleEffect* completePS1 = nullptr;

 protected:
  void describeStation(eng::Fields& f) override;
  void resetPhase() override;
  eng::Routine open() override;
  void press() override;
  bool targets() override;
  void reenableAnimations() override;

 private:
  bool laySheet(eng::GameObject* sheet);
  bool useSpoonOn();
  bool rub();
  bool deliver();
  eng::Routine scoopMash();
  eng::Routine tipMash();
  eng::Routine MoveOn();

  bool useBread = false;
  bool useSpoon = false;
  float val = 1;
  float val1 = 0;
  float val2 = 1;
  float val3 = 0;
  int counter = 0;
};

}  // namespace game

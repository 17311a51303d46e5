// PotatoBoiling: the stove goes on, a jug of water goes into the pot, the raw potatoes go in one
// at a time and boil; the stove goes off and the tongs lift each boiled potato onto a plate.
#pragma once

#include <vector>

#include "game/stations/Station.h"

namespace game {

class PotatoBoiling final : public Station {
 public:
  PotatoBoiling();
  const char* className() const override { return "PotatoBoiling"; }

  eng::GameObject* stove = nullptr;
  eng::GameObject* pot = nullptr;
  eng::GameObject* water = nullptr;
  eng::GameObject* jug = nullptr;
  eng::GameObject* jugWater = nullptr;
  eng::GameObject* jugWater1 = nullptr;
  eng::GameObject* plate = nullptr;
  std::vector<eng::GameObject*> uncookedPotato;
  std::vector<eng::GameObject*> potato;
  std::vector<eng::GameObject*> potatoR;
  std::vector<eng::GameObject*> boiledPotato;
  eng::GameObject* plate1 = nullptr;
  std::vector<eng::GameObject*> cookedPotato;
  eng::GameObject* thong = nullptr;
  eng::GameObject* thongCollider = nullptr;
  const eng::AudioClip* waterPouringSound = nullptr;
  const eng::AudioClip* boilingSound = nullptr;
  eng::ParticleEffect* waterPS = nullptr;
  eng::ParticleEffect* steamPS = nullptr;
  eng::ParticleEffect* completePS1 = nullptr;

 protected:
  void describeStation(eng::Fields& f) override;
  void resetPhase() override;
  void press() override;
  bool targets() override;
  void reenableAnimations() override;
  void switchedOn() override;
  void switchedOff() override;

 private:
  Grip tongs() const;
  void putPotato(eng::GameObject* raw);
  void deliver();
  eng::Routine bringItem();
  eng::Routine Cook();

  bool useJug = false;
  bool useThong = false;
  bool potatoPicked = false;
  int index = 0;
};

}  // namespace game

// riceBoiling: water, raw rice and salt go into the cooker's pot, the lid goes on, the switch
// cooks the rice, and a spoon serves it into a bowl in two scoops. The next button chooses the
// following scene by the dish: daal for daal with rice, idli for idli with vada.
#pragma once

#include "game/stations/Station.h"

namespace game {

class riceBoiling final : public Station {
 public:
  riceBoiling();
  const char* className() const override { return "riceBoiling"; }
  void awake() override;

  // Bound to the next button: 1 s later the scene of the dish's next station loads.
  void GoToNextScene();

  eng::GameObject* jug = nullptr;
  eng::GameObject* jugWater = nullptr;
  eng::GameObject* jugWater1 = nullptr;
  eng::GameObject* riceBowl = nullptr;
  eng::GameObject* uncookedRice = nullptr;
  eng::GameObject* riceBowl2 = nullptr;
  eng::GameObject* cookedRice = nullptr;
  eng::GameObject* saltShaker = nullptr;
  eng::GameObject* pot = nullptr;
  eng::GameObject* lid = nullptr;
  eng::GameObject* closedLid = nullptr;
  eng::GameObject* water = nullptr;
  eng::GameObject* rice = nullptr;
  eng::GameObject* potRice = nullptr;
  eng::GameObject* salt = nullptr;
  eng::GameObject* spoon = nullptr;
  eng::GameObject* spoonCollider = nullptr;
  eng::GameObject* spoonRice = nullptr;
  const eng::AudioClip* waterPouringSound = nullptr;
  const eng::AudioClip* ShakerSound = nullptr;
  const eng::AudioClip* riceSound = nullptr;
  const eng::AudioClip* rice1Sound = nullptr;
  const eng::AudioClip* machineSound = nullptr;
  const eng::AudioClip* lidCloseSound = nullptr;
  const eng::AudioClip* lidOpenSound = nullptr;
  eng::ParticleEffect* waterPS = nullptr;
  eng::ParticleEffect* saltPS = nullptr;
  eng::ParticleEffect* ricePS = nullptr;
  eng::ParticleEffect* rice1PS = nullptr;
  eng::ParticleEffect* steamPS = nullptr;

 protected:
  void describeStation(eng::Fields& f) override;
  void resetPhase() override;
  eng::Routine open() override;
  void press() override;
  bool targets() override;
  void reenableAnimations() override;

 private:
  void putLidOn();
  void startCooking();
  void openPot();
  eng::Routine shakeSalt();
  eng::Routine cook();
  eng::Routine change();

  bool closeLid = false;
  bool riceCooked = false;
  bool useSpoon = false;
  bool useSalt = false;
  bool waterPoured = false;
  float val = 1.5f;
  float val1 = 0;
  int counter = 0;
};

}  // namespace game

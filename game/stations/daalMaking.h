// daalMaking: the stove is lit, water, lentils, chopped vegetables, red pepper (once the jar's
// lid is off) and salt go into the pot; after cooking the spoon stirs until the meter is full,
// the stove goes off and the daal is served into a bowl in two spoonfuls.
#pragma once

#include <vector>

#include "game/stations/Station.h"

namespace game {

// Works through the hooks it overrides from Station and leaves open() to the base class, where
// doughMaking and riceBoiling supply their own. On the other hand it takes over follow(),
// afterRelease(), switchedOn() and switchedOff(), which those two leave alone, so a change to
// these hooks in Station reaches this class differently.
class daalMaking final : public Station {
 public:
  daalMaking();
  // Same string as the key installPots() registers the class under; keep the two in step.
  const char* className() const override { return "daalMaking"; }

  // These raw pointers start null and are not owned: the class declares no destructor, so
  // destroying the station deletes none of the objects.
  eng::GameObject* jug = nullptr;
  eng::GameObject* jugWater = nullptr;
  eng::GameObject* jugWater1 = nullptr;
  eng::GameObject* lentilBowl = nullptr;
  eng::GameObject* uncookedlentil = nullptr;
  eng::GameObject* lentilBowl2 = nullptr;
  eng::GameObject* cookedDaal = nullptr;
  eng::GameObject* vegeBowl = nullptr;
  eng::GameObject* uncookedOnion = nullptr;
  eng::GameObject* uncookedTomato = nullptr;
  eng::GameObject* uncookedChilli = nullptr;
  eng::GameObject* rpJar = nullptr;
  eng::GameObject* rpJarTilt = nullptr;
  eng::GameObject* rpJarLid = nullptr;
  eng::GameObject* saltShaker = nullptr;
  eng::GameObject* stove = nullptr;
  eng::GameObject* pot = nullptr;
  eng::GameObject* water = nullptr;
  eng::GameObject* redPepper = nullptr;
  eng::GameObject* lentils = nullptr;
  eng::GameObject* salt = nullptr;
  eng::GameObject* chilli = nullptr;
  eng::GameObject* onion = nullptr;
  eng::GameObject* tomato = nullptr;
  eng::GameObject* potDaal = nullptr;
  eng::GameObject* finalMix = nullptr;
  eng::UIImage* imageCounter = nullptr;
  eng::GameObject* spoon = nullptr;
  eng::GameObject* spoonCollider = nullptr;
  eng::GameObject* spoonDaal = nullptr;
  // Starts empty, so indexing it or taking a remainder by its size is valid only once it has been
  // filled.
  std::vector<eng::GameObject*> daalAnim;
  const eng::AudioClip* lidsSound = nullptr;
  const eng::AudioClip* waterPouringSound = nullptr;
  const eng::AudioClip* ShakerSound = nullptr;
  const eng::AudioClip* lentilSound = nullptr;
  const eng::AudioClip* vegeSound = nullptr;
  const eng::AudioClip* rpSound = nullptr;
  eng::ParticleEffect* daalPS = nullptr;
  eng::ParticleEffect* waterPS = nullptr;
  eng::ParticleEffect* lentilPS = nullptr;
  eng::ParticleEffect* vegePS = nullptr;
  eng::ParticleEffect* saltPS = nullptr;
  eng::ParticleEffect* rpPS = nullptr;

 protected:
  void describeStation(eng::Fields& f) override;
  void resetPhase() override;
  void press() override;
  void follow() override;
  bool targets() override;
  void reenableAnimations() override;
  void afterRelease() override;
  void switchedOn() override;
  void switchedOff() override;

 private:
  void liftLid();
  void stir();
  Pour vegetablePour();
  Pour pepperPour();
  // A member coroutine keeps only the `this` pointer across a suspension, so the station has to
  // outlive any of its routines still waiting.
  eng::Routine shakeSalt();
  eng::Routine finishStirring();
  eng::Routine cook();

  // These initialisers run only at construction; a value that must come back for a later phase has
  // to be set in resetPhase() as well.
  bool useSpoon = false;
  bool waterPoured = false;
  bool lidOff = false;
  bool lentilsPoured = false;
  bool vegePut = false;
  bool useShaker = false;
  bool mix = false;
  bool mixing = false;
  float val = 1;
  float val1 = 0;
  float amount = 0;
  float checkVal = 0.2f;
  int counter = 0;
  int n = 1;
  int a = 0;
  eng::Vec3 cpos;
};

}  // namespace game

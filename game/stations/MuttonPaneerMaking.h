// MuttonPaneerMaking: the stove is lit, oil goes into the wok, then the chopped vegetables, red
// pepper and turmeric (each jar once its lid is off) and salt; the spoon stirs until the meter
// is full, the stove goes off and the dish is served into a bowl in two spoonfuls.
#pragma once

#include <vector>

#include "game/stations/Station.h"

namespace game {

class MuttonPaneerMaking final : public Station {
 public:
  MuttonPaneerMaking();
  const char* className() const override { return "MuttonPaneerMaking"; }

  eng::GameObject* oilPitcher = nullptr;
  eng::GameObject* oilInPitcher = nullptr;
  eng::GameObject* pouringOil = nullptr;
  eng::GameObject* panOil = nullptr;
  eng::GameObject* MPBowl = nullptr;
  eng::GameObject* cookedMP = nullptr;
  eng::GameObject* vegeBowl = nullptr;
  eng::GameObject* uncookedOnion = nullptr;
  eng::GameObject* uncookedTomato = nullptr;
  eng::GameObject* uncookedChilli = nullptr;
  eng::GameObject* uncookedPeas = nullptr;
  eng::GameObject* uncookedGinger = nullptr;
  eng::GameObject* rpJar = nullptr;
  eng::GameObject* rpJarTilt = nullptr;
  eng::GameObject* rpJarLid = nullptr;
  eng::GameObject* tJar = nullptr;
  eng::GameObject* tJarTilt = nullptr;
  eng::GameObject* tJarLid = nullptr;
  eng::GameObject* saltShaker = nullptr;
  eng::GameObject* stove = nullptr;
  eng::GameObject* pot = nullptr;
  eng::GameObject* redPepper = nullptr;
  eng::GameObject* turmeric = nullptr;
  eng::GameObject* salt = nullptr;
  eng::GameObject* chilli = nullptr;
  eng::GameObject* onion = nullptr;
  eng::GameObject* tomato = nullptr;
  eng::GameObject* peas = nullptr;
  eng::GameObject* ginger = nullptr;
  eng::GameObject* potMuttonPaneer = nullptr;
  eng::GameObject* finalMix = nullptr;
  eng::UIImage* imageCounter = nullptr;
  eng::GameObject* spoon = nullptr;
  eng::GameObject* spoonCollider = nullptr;
  eng::GameObject* spoonMP = nullptr;
  std::vector<eng::GameObject*> MPanim;
  const eng::AudioClip* lidsSound = nullptr;
  eng::AudioSource* fryingSound = nullptr;
  const eng::AudioClip* oilSound = nullptr;
  const eng::AudioClip* ShakerSound = nullptr;
  const eng::AudioClip* vegeSound = nullptr;
  const eng::AudioClip* rpSound = nullptr;
  const eng::AudioClip* tuSound = nullptr;
  eng::ParticleEffect* oilPS = nullptr;
  eng::ParticleEffect* vegePS = nullptr;
  eng::ParticleEffect* saltPS = nullptr;
  eng::ParticleEffect* rpPS = nullptr;
  eng::ParticleEffect* tuPS = nullptr;
  eng::ParticleEffect* creamPS = nullptr;
  eng::ParticleEffect* completePS1 = nullptr;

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
  // The bottle comes 1 s after the stove is lit; it can be taken before and while it slides.
  eng::Routine bringItem();
  // The oil: the bottle tips over the wok, its stream fades in, the oil spreads in the wok.
  eng::Routine pourOil();
  eng::Routine delay1();
  Pour vegetablePour();
  // A spice jar (a reference of the station) tips its powder in and goes away with its lid.
  Pour jarPour(eng::GameObject*& jar, eng::GameObject* tilt, eng::GameObject* lid,
               eng::ParticleEffect* ps, const eng::AudioClip* sound, eng::GameObject* contents);
  void liftLid(eng::GameObject* lid, bool& lidOff, bool& lidOn, eng::GameObject* jar);
  eng::Routine shakeSalt();
  void stir();
  void finishStirring();

  bool useSpoon = false;
  bool lidOff = false;
  bool lidOff1 = false;
  bool vegePut = false;
  bool rpPut = false;
  bool useShaker = false;
  bool useOil = false;
  bool pourVege = false;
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

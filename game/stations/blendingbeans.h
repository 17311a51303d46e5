// blendingbeans: soaked beans and then chopped onion, tomato and chilli are poured into the
// blender's jug, the lid goes on, the switch blends them, the lid comes off, and the jug pours
// the vada batter into a bowl. The next button leads on to the vada moulding.
#pragma once

#include "game/stations/Station.h"

namespace game {

struct Pour;

class blendingbeans final : public Station {
 public:
  blendingbeans();
  const char* className() const override { return "blendingbeans"; }

  eng::GameObject* beanBowl = nullptr;
  eng::GameObject* beans = nullptr;
  eng::GameObject* beanBowl2 = nullptr;
  eng::GameObject* beanPaste = nullptr;
  eng::GameObject* vegeBowl = nullptr;
  eng::GameObject* Onion = nullptr;
  eng::GameObject* Tomato = nullptr;
  eng::GameObject* Chilli = nullptr;
  eng::GameObject* blender = nullptr;
  eng::GameObject* blenderJug = nullptr;
  eng::GameObject* blenderBeans = nullptr;
  eng::GameObject* onion = nullptr;
  eng::GameObject* tomato = nullptr;
  eng::GameObject* chilli = nullptr;
  eng::GameObject* mixtureLeft = nullptr;
  eng::GameObject* mixtureRight = nullptr;
  eng::GameObject* mixture = nullptr;
  eng::GameObject* finalMixture = nullptr;
  eng::GameObject* finalMixtureTilt = nullptr;
  eng::GameObject* lid = nullptr;
  eng::GameObject* offSwitch = nullptr;
  const eng::AudioClip* lidSound = nullptr;
  const eng::AudioClip* creamSound = nullptr;
  const eng::AudioClip* beanSound = nullptr;
  const eng::AudioClip* vegeSound = nullptr;
  const eng::AudioClip* blenderSound = nullptr;
  eng::ParticleEffect* beanPS = nullptr;
  eng::ParticleEffect* vegePS = nullptr;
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
  Pour beanPour();
  Pour vegetablePour();
  eng::Routine putLidOn();
  eng::Routine wait();
  eng::Routine liftLidOff();
  eng::Routine pourBatter();

  bool closeLid = false;
  bool useJug = false;
  bool blendingDone = false;
  bool useLid = false;
  bool pressSwitch = false;
  bool pourBeans = false;
  bool pourVeges = false;
};

}  // namespace game

// MakeParatha: the stove goes on, oil is poured from the bottle onto the tawa, the raw paratha
// is laid on it, the tongs flip it after the first side (a half turn about the horizontal axis
// and back), the second side fries, the stove goes off and the tongs lift the paratha onto
// the serving plate, which slides to the middle.
#pragma once

#include "game/stations/Station.h"

namespace game {

class MakeParatha final : public Station {
 public:
  MakeParatha();
  const char* className() const override { return "MakeParatha"; }

  eng::GameObject* stove = nullptr;
  eng::GameObject* fryingPan = nullptr;
  eng::GameObject* oilPitcher = nullptr;
  eng::GameObject* oilInPitcher = nullptr;
  eng::GameObject* pouringOil = nullptr;
  eng::GameObject* panOil = nullptr;
  eng::GameObject* plate = nullptr;
  eng::GameObject* uncookedParatha = nullptr;
  eng::GameObject* paratha = nullptr;
  eng::GameObject* paratha1 = nullptr;
  eng::GameObject* alooParatha = nullptr;
  eng::GameObject* plate1 = nullptr;
  eng::GameObject* cookedParatha = nullptr;
  eng::GameObject* thong = nullptr;
  eng::GameObject* thongCollider = nullptr;
  const eng::AudioClip* oilSound = nullptr;
  const eng::AudioClip* fryingSound = nullptr;
  eng::ParticleEffect* oilPS = nullptr;
  eng::ParticleEffect* steam = nullptr;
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
  using Station::halt;
  bool layParatha();
  bool useTongs();
  // The paratha rides on the tongs' grip, drawn over everything.
  void grip(eng::GameObject* item);
  eng::Routine bringItem();
  eng::Routine pourOil();
  eng::Routine halt();
  eng::Routine flipParatha();
  eng::Routine Cook();
  eng::Routine serve();

  bool useOil = false;
  bool putParatha = false;
  bool useThong = false;
  bool flip = false;
  bool parathaPicked = false;
};

}  // namespace game

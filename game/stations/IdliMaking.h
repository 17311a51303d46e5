// IdliMaking: batter is spooned from a bowl into the steamer's cavities, one scoop a cavity; the
// lid goes on, the idlis steam, the lid comes off, and a clipper lifts the idlis one by one onto
// a plate. The next button leads on to the vada batter.
#pragma once

#include <vector>

#include "game/stations/Station.h"

namespace game {

class IdliMaking final : public Station {
 public:
  IdliMaking();
  const char* className() const override { return "IdliMaking"; }

  eng::GameObject* riceBowl = nullptr;
  eng::GameObject* rice = nullptr;
  eng::GameObject* pot = nullptr;
  eng::GameObject* lid = nullptr;
  eng::GameObject* closedLid = nullptr;
  eng::GameObject* spoon = nullptr;
  eng::GameObject* spoonCollider = nullptr;
  eng::GameObject* spoonRice = nullptr;
  std::vector<eng::GameObject*> idliArea;   // cavities still to fill
  std::vector<eng::GameObject*> idliRice;   // their batter, index-aligned
  std::vector<eng::GameObject*> idliRice2;  // all the batter pictures, never shortened
  std::vector<eng::GameObject*> idliMould;  // the steamed idlis still in the steamer
  eng::GameObject* clipper = nullptr;
  eng::GameObject* clipperCollider = nullptr;
  eng::GameObject* plate = nullptr;
  std::vector<eng::GameObject*> idliPlate;  // one picture per idli served
  const eng::AudioClip* lidSound = nullptr;
  const eng::AudioClip* riceSound = nullptr;
  eng::ParticleEffect* ricePS = nullptr;
  eng::ParticleEffect* steamPS = nullptr;
  eng::ParticleEffect* completePS2 = nullptr;

 protected:
  void describeStation(eng::Fields& f) override;
  void resetPhase() override;
  eng::Routine open() override;
  void press() override;
  bool targets() override;
  void reenableAnimations() override;

 private:
  void pickSpoonHere();
  void closeSteamer();
  void openSteamer();
  bool clipperTargets();
  eng::Routine scoopBatter();
  eng::Routine pourInto(size_t cavity);
  eng::Routine cook();

  bool closeLid = false;
  bool riceCooked = false;
  bool useSpoon = false;
  bool useClipper = false;
  bool idliPicked = false;
  float val = 1.5f;
  eng::GameObject* temp = nullptr;  // the idli on the clipper
};

}  // namespace game

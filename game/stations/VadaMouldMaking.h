// VadaMouldMaking: the ladle scoops blended batter from its bowl into each ring of the steamer,
// the lid goes on while the vadas steam, comes off again, and the clipper lifts the steamed
// vadas one by one onto the plate. The lists are the scene's: one plate picture per vada.
#pragma once

#include <vector>

#include "game/stations/Station.h"
#include "game/stations/StationSteps.h"

namespace game {

class VadaMouldMaking final : public Station {
 public:
  VadaMouldMaking();
  const char* className() const override { return "VadaMouldMaking"; }

  eng::GameObject* riceBowl = nullptr;  // the bowl of batter
  eng::GameObject* rice = nullptr;      // the batter in it
  eng::GameObject* pot = nullptr;       // the steamer
  eng::GameObject* lid = nullptr;
  eng::GameObject* closedLid = nullptr;
  eng::GameObject* spoon = nullptr;
  eng::GameObject* spoonCollider = nullptr;
  eng::GameObject* spoonRice = nullptr;
  std::vector<eng::GameObject*> idliArea;   // rings still to fill
  std::vector<eng::GameObject*> idliRice;   // their batter, index-aligned
  std::vector<eng::GameObject*> idliRice2;  // every ring's batter, never shortened
  std::vector<eng::GameObject*> idliMould;  // the steamed vadas still in the steamer
  eng::GameObject* clipper = nullptr;
  eng::GameObject* clipperCollider = nullptr;
  eng::GameObject* plate = nullptr;
  std::vector<eng::GameObject*> idliPlate;  // the vadas to show on the plate, in order
  const eng::AudioClip* lidSound = nullptr;
  const eng::AudioClip* creamSound = nullptr;  // held by the scene; nothing plays it
  eng::ParticleEffect* creamPS = nullptr;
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
  Steamer steamer();
  bool clipperTargets();  // the clipper and the vada it carries
  eng::Routine fillRing(size_t ring);

  bool closeLid = false;
  bool riceCooked = false;
  bool useSpoon = false;
  bool useClipper = false;
  bool vadaPicked = false;
  float val = 1;
  eng::GameObject* temp = nullptr;
};

}  // namespace game

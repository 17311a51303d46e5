// MashingPotato: the boiled potatoes, the chopped vegetables, red chili (once the jar's lid is
// off) and salt go into a mixing bowl; a masher squashes it all in three strokes and a spoon
// serves the mash into a bowl in three spoonfuls.
#pragma once

#include <vector>

#include "game/stations/Station.h"

namespace game {

// Progress is held in the object pointers themselves: press() tests the first one that is still
// set, so clearing a used item's pointer is what brings the next item into play. Clear one too
// early and its step is skipped.
class MashingPotato final : public Station {
 public:
  MashingPotato();
  const char* className() const override { return "MashingPotato"; }

  eng::GameObject* plate = nullptr;
  std::vector<eng::GameObject*> uncookedPotato;
  std::vector<eng::GameObject*> potato;
  // stroke() flattens these together with the vegetables, salt and red pepper.
  std::vector<eng::GameObject*> potatoR;
  eng::GameObject* bowl = nullptr;
  eng::GameObject* vegeBowl = nullptr;
  eng::GameObject* uncookedOnion = nullptr;
  eng::GameObject* uncookedTomato = nullptr;
  eng::GameObject* uncookedChilli = nullptr;
  eng::GameObject* uncookedCorriender = nullptr;
  eng::GameObject* onion = nullptr;
  eng::GameObject* tomato = nullptr;
  eng::GameObject* chilli = nullptr;
  eng::GameObject* corriender = nullptr;
  eng::GameObject* rpJarLid = nullptr;
  eng::GameObject* rpJar = nullptr;
  eng::GameObject* rpJarTilt = nullptr;
  eng::GameObject* redPepper = nullptr;
  eng::GameObject* saltShaker = nullptr;
  eng::GameObject* salt = nullptr;
  eng::GameObject* masher = nullptr;
  eng::GameObject* masherCollider = nullptr;
  // The masher's head must overlap this for a stroke to count; touching the bowl only starts
  // mashing.
  eng::GameObject* mashBoundary = nullptr;
  eng::GameObject* mashPotato = nullptr;
  eng::GameObject* spoon = nullptr;
  eng::GameObject* spoonCollider = nullptr;
  eng::GameObject* spoonPotato = nullptr;
  // The serving bowl, apart from the mixing bowl in bowl; a full spoon is tested against this one.
  eng::GameObject* mBowl = nullptr;
  eng::GameObject* mashedPotate = nullptr;
  const eng::AudioClip* lidsSound = nullptr;
  const eng::AudioClip* vegeSound = nullptr;
  const eng::AudioClip* rpSound = nullptr;
  const eng::AudioClip* shakerSound = nullptr;
  const eng::AudioClip* mashingSound = nullptr;
  eng::ParticleEffect* vegePS = nullptr;
  eng::ParticleEffect* rpPS = nullptr;
  eng::ParticleEffect* saltPS = nullptr;
  eng::ParticleEffect* creamPS = nullptr;
  eng::ParticleEffect* completePS1 = nullptr;

 protected:
  void describeStation(eng::Fields& f) override;
  void resetPhase() override;
  eng::Routine open() override;
  void press() override;
  void follow() override;
  bool targets() override;
  void reenableAnimations() override;
  void afterRelease() override;

 private:
  void addPotato(eng::GameObject* item);
  void masherMoved();
  void stroke();
  Pour vegetablePour();
  Pour chiliPour();
  eng::Routine shakeSalt();
  eng::Routine masherHome();
  eng::Routine scoopMash();
  eng::Routine serveMash();

  bool putPotato = false;
  // press() gets past the lid by this flag, as rpJarLid may still be set while the jar is in use.
  bool useLid = false;
  bool useJar = false;
  bool useShaker = false;
  bool useMasher = false;
  bool useSpoon = false;
  // While true, follow() clamps the masher to kMashBox. The third stroke or a release ends it.
  bool mash = false;
  // Set by a stroke so that resting in the boundary does not count again on the next frame.
  bool once = false;
  // Height scale of the mash: 0.35, 0.7, then 1.05, which passes 1 and ends the mashing.
  float val = 0;
  // Height scale of the unmashed contents: 0.65, 0.3, then just below 0, which stroke() replaces
  // with 0 at once.
  float val1 = 1;
  float val2 = 1;
  float amount = 0;
};

}  // namespace game

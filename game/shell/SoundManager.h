// SoundManager: the scene's sound service. One source plays overlapping one-shot effects, the
// other the single machine loop; the most recently created service is its world's shared one.
#pragma once

#include "engine/core/controller.h"

namespace game {

class SoundManager final : public eng::Controller {
 public:
  const char* className() const override { return "SoundManager"; }
  void describe(eng::Fields& f) override;
  void awake() override;
  void onDestroy() override;

  void PlayEffect(const eng::AudioClip* x);
  void PlayLoop(const eng::AudioClip* x);
  void StopLoop();
  // One of the cheers, drawn anew each time; none when the list is empty.
  void PlayCheer();

  // The shared service, or null (with one warning line) when the scene has none.
  static SoundManager* shared(eng::World& world);
  static SoundManager* instance(const eng::World& world);

  eng::AudioSource* effectSource = nullptr;
  eng::AudioSource* loopSource = nullptr;
  const eng::AudioClip* buttonClick = nullptr;
  std::vector<const eng::AudioClip*> arrayOfCheerUps;
};

}  // namespace game

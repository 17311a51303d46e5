// Playground: the smallest whole scene, not part of a dish. A pot is dragged onto the stove,
// where it snaps with sparkles and a sound; a button plays a little tween chain on it.
#pragma once

#include "engine/core/controller.h"

namespace game {

class Playground final : public eng::Controller {
 public:
  const char* className() const override { return "Playground"; }
  void describe(eng::Fields& f) override;
  void start() override;
  void update() override;

  eng::GameObject* pot = nullptr;
  eng::GameObject* stove = nullptr;
  eng::GameObject* glow = nullptr;
  eng::GameObject* hint = nullptr;
  eng::ParticleEffect* sparkles = nullptr;
  eng::AudioSource* sfx = nullptr;
  const eng::AudioClip* pickClip = nullptr;
  const eng::AudioClip* snapClip = nullptr;
  const eng::AudioClip* dropClip = nullptr;
  eng::UIButton* button = nullptr;
  eng::UIText* message = nullptr;
  eng::Vec3 snapOffset{0, 0.45f, 0};

 private:
  eng::Routine celebrate();
  void release();
  bool held_ = false;
  bool snapped_ = false;
  bool chainRunning_ = false;
  int chains_ = 0;
  eng::Vec3 restPosition_;
};

}  // namespace game

// DoughFlattening: each dough ball goes onto the board, the rolling pin rolls it up and down
// until the bread is flat, and the bread is carried to the plate; after the last bread the
// plate slides to the middle.
#pragma once

#include <vector>

#include "game/stations/Station.h"

namespace game {

class DoughFlattening final : public Station {
 public:
  DoughFlattening();
  const char* className() const override { return "DoughFlattening"; }

  std::vector<eng::GameObject*> doughBalls;
  eng::GameObject* board = nullptr;
  eng::GameObject* dough = nullptr;
  eng::GameObject* RollingPin = nullptr;
  eng::GameObject* boundary = nullptr;
  eng::GameObject* flatDough = nullptr;
  eng::GameObject* plate = nullptr;
  std::vector<eng::GameObject*> flatDough1;
  const eng::AudioClip* rollingPinSound = nullptr;
  eng::ParticleEffect* completePS1 = nullptr;

 protected:
  void describeStation(eng::Fields& f) override;
  void resetPhase() override;
  eng::Routine open() override;
  void press() override;
  void follow() override;
  bool targets() override;
  void reenableAnimations() override;

 private:
  bool putBall(eng::GameObject* ball);
  bool roll();
  bool deliver();

  bool putDough = false;
  bool useRollingPin = false;
  bool putFlatDough = false;
  float amount = 1;
  float amount1 = 0;
  int a = 0;
  eng::Vec3 cpos;
  bool playOnce = false;
};

}  // namespace game

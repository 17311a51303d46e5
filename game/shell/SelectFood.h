// SelectFood: the dish selection. Each dish button records the dish in the run's choice and
// leads on to the market; two dishes wait behind video buttons until a rewarded video unlocks
// them. Escape goes back to the menu.
#pragma once

#include <vector>

#include "engine/core/controller.h"

namespace game {

class SelectFood final : public eng::Controller {
 public:
  const char* className() const override { return "SelectFood"; }
  void describe(eng::Fields& f) override;
  void start() override;
  void update() override;

  // Bound to dish button i (0 daal with rice, 1 idli with vada, 2 aloo paratha, 3 mutton paneer).
  void DisableButton(int i);
  // Bound to the video buttons: 0 the first, 1 the second.
  void WatchVideo(int which);

  std::vector<eng::UIButton*> button;
  eng::GameObject* FirstVideoBtn = nullptr;
  eng::GameObject* SecondVideoBtn = nullptr;
  // The dishes the two video buttons lock.
  int FirstVideoDish = 2;
  int SecondVideoDish = 3;
  eng::UIText* noVideoMessage = nullptr;  // shows for a while when no video can play

 private:
  struct Lock {
    const char* key;
    eng::GameObject* videoButton;
    int dish;
  };
  Lock lock(int which) const;
  void unlock(int which);
  eng::Routine showNoVideo();
  int choice_ = 0;  // the run's choice as this scene left it, for dump
  int messageSerial_ = 0;
};

}  // namespace game

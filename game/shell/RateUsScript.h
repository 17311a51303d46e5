// RateUsScript: after the player has finished dishes it darkens the screen and asks for a
// rating in the store, pausing the game meanwhile. "rate" opens the store page and never asks
// again; "later" starts the count afresh. Offline it never asks.
#pragma once

#include <string>

#include "engine/core/controller.h"

namespace game {

class RateUsScript final : public eng::Controller {
 public:
  const char* className() const override { return "RateUsScript"; }
  void describe(eng::Fields& f) override;
  void awake() override;
  void start() override;

  void ShowRateUsPopUp();
  void rateUsButton();
  void WillRateUsLaterButton();

  // The count lives for one run of the game: a new world starts it afresh.
  static void resetCounting();

  eng::UIImage* blackTexture = nullptr;    // catches every press while the prompt is open
  eng::GameObject* rateUsPopUp = nullptr;  // holds the "rate" and "later" controls
  int numberOflevelsPlayed = 2;

 private:
  eng::Routine darken();
  void hidePrompt();
  void catchInput(bool on);
  void writeLine(const char* suffix);

  static inline int iterationCounter = 0;
  static inline int startingLevel = 0;
  static inline bool firstTime = false;
};

}  // namespace game

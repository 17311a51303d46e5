// VegetableCutiing: the cutting board. The player picks a vegetable with its button, drags it
// from the counter onto the board, cuts it with the knife in passes of one, two, four (and, for
// the onion, eight) taps, and carries the diced pile or the chilli's pieces to the plate. After
// four vegetables the finished plates show and the next button leads on by the chosen dish.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "game/stations/Station.h"

namespace game {

class VegetableCutiing final : public Station {
 public:
  VegetableCutiing();
  const char* className() const override { return "VegetableCutiing"; }
  void awake() override;

  // Bound to vegetable button i: brings vegetable i to the counter.
  void vegeButtonPressed(int i);
  // Bound to the next button: after 1 s, on to the dish's next station.
  void GoToNextScene();

  std::vector<eng::GameObject*> vegetables;
  std::vector<eng::GameObject*> items;  // on the counter; entry 0 is the one on offer
  // Slices: entry 0 is `left` / `right`, entry k is `leftk` / `rightk`.
  std::array<eng::GameObject*, 15> L{}, R{};
  // The second quarter set (`left1a` ...) and the saved first set (`left1t` ...), entries 1, 2.
  std::array<eng::GameObject*, 3> La{}, Ra{}, Lt{}, Rt{};
  eng::GameObject *onionFinal = nullptr, *tomatoFinal = nullptr, *cheeseFinal = nullptr;
  eng::GameObject *onionFinalP = nullptr, *tomatoFinalP = nullptr, *cheeseFinalP = nullptr;
  eng::GameObject* chilli = nullptr;
  eng::GameObject* chilliPieces = nullptr;
  std::vector<eng::GameObject*> chilliArray, chilliArrayR, chilliArea;
  eng::GameObject* plate = nullptr;
  std::vector<eng::GameObject*> chilliPlateArea, chilliPlateAreaR;
  std::vector<const eng::Picture*> onionSprite, tomatoSprite, cheeseSprite;
  eng::GameObject* board = nullptr;
  eng::GameObject* knife = nullptr;
  eng::GameObject* knifeCol = nullptr;
  std::vector<eng::GameObject*> vegeButton;
  const eng::AudioClip* cuttingSound = nullptr;
  eng::ParticleEffect* completePS1 = nullptr;
  std::vector<eng::GameObject*> plates;
  eng::GameObject* panel = nullptr;
  eng::GameObject* boundary = nullptr;

 protected:
  void describeStation(eng::Fields& f) override;
  void resetPhase() override;
  eng::Routine open() override;
  void press() override;
  bool targets() override;
  void reenableAnimations() override;

 private:
  void setButtons(bool on);
  void dropOnBoard(eng::GameObject* item);
  void dropChilliOnBoard(eng::GameObject* item);
  bool snapKnife();
  void dropChilliPiece(eng::GameObject* piece);
  void dropPile(eng::GameObject* pile);
  void finishVegetable();
  void givePictures(const std::string& name);

  // The knife and its cuts.
  void pressKnife();
  eng::Routine snapBeside(eng::GameObject* anchor, float seconds);
  eng::Routine knifeTo(eng::GameObject* anchor, float seconds);
  eng::Routine knifeDown();
  eng::Routine knifeRest(float seconds);
  eng::Routine chilliCut();
  eng::Routine vegetableCut();
  eng::GameObject* cutInPass(int pass);
  void layHalves(int k);
  void quarterSwap();
  void passTwoEnd();
  void passThreeEnd();
  eng::GameObject* pileOf(const std::string& vegeName) const;
  static void turn(eng::GameObject* o, float degrees);

  eng::Routine nextPlate();
  eng::Routine change();

  eng::GameObject* final = nullptr;
  eng::GameObject* vege = nullptr;
  std::string vegeObject;
  bool buttonPressed = false;
  bool useKnife = false;
  bool cutInHalf = false;
  std::array<bool, 8> part{};  // part[1] .. part[7]
  bool pickChilli = false;
  int num = 0;
  float dist = 0.5f;
  int index = 0;
  int counter = 0;
  int vegeCounter = 0;
};

}  // namespace game

// Shopping: the market shelf. The player drags the chosen dish's ingredients from the shelf into
// the basket; each one bought lands at a random spot in the basket and leaves the shopping list.
// Ingredients the dish doesn't need can't be picked up.
#pragma once

#include <array>
#include <vector>

#include "game/stations/Station.h"

namespace game {

class Shopping final : public Station {
 public:
  Shopping();
  const char* className() const override { return "Shopping"; }
  void awake() override;

  // Bound to the scroll bar: the hint at each end animates while there is more that way.
  void changeAnim();

  std::vector<eng::GameObject*> arrayOfItems;  // shelf items, in scan order
  std::vector<eng::GameObject*> itemBag;       // entry i: the draggable copy of shelf item i
  std::vector<eng::GameObject*> selection1, selection2, selection3, selection4;
  std::vector<eng::GameObject*> list1, list2, list3, list4;
  std::vector<eng::GameObject*> panel;  // every shopping-list line, hidden at rest
  eng::GameObject* pObject = nullptr;   // the shopping-list panel
  eng::GameObject* back = nullptr;
  eng::GameObject* front = nullptr;
  eng::ScrollBar* scrollBar = nullptr;
  eng::ScrollArea* scrollView = nullptr;
  eng::GameObject* basket = nullptr;
  float minX = 0, maxX = 0, minY = 0, maxY = 0;
  // The hint shown while an item is held is the skeleton's first hint, `Indicator` here.

 protected:
  void describeStation(eng::Fields& f) override;
  void resetPhase() override;
  eng::Routine open() override;
  void press() override;
  bool targets() override;
  void letGo(eng::GameObject* copy) override;

 private:
  // The dish's shopping list and shelf list, or null for a dish the market doesn't know.
  std::vector<eng::GameObject*>* selection();
  std::vector<eng::GameObject*>* list();
  static std::vector<eng::GameObject*>* ofDish(
      const std::array<std::vector<eng::GameObject*>*, 4>& lists);
  void scrollLock();
  void purchase(eng::GameObject* copy);

  int index = 0;  // the held item's place in the dish's lists
  int val = 0;    // the held item's place on the shelf
};

}  // namespace game

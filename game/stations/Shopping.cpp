#include "game/stations/Shopping.h"

#include <algorithm>
#include <array>

#include "engine/core/world.h"
#include "game/game.h"
#include "game/stations/StationTable.h"

namespace game {

using eng::Access;
using eng::GameObject;

namespace {
template <typename T>
void eraseAt(std::vector<T>& v, int i) {
  // An index outside the vector is ignored, so a list shorter than its partner is left as it is.
  if (i >= 0 && static_cast<size_t>(i) < v.size()) v.erase(v.begin() + i);
}
}  // namespace

Shopping::Shopping() : Station(stationConfig("Shopping")) {}

void Shopping::describeStation(eng::Fields& f) {
  f.field("arrayOfItems", arrayOfItems);
  f.field("itemBag", itemBag);
  f.field("selection1", selection1);
  f.field("selection2", selection2);
  f.field("selection3", selection3);
  f.field("selection4", selection4);
  f.field("list1", list1);
  f.field("list2", list2);
  f.field("list3", list3);
  f.field("list4", list4);
  f.field("panel", panel);
  f.field("pObject", pObject);
  f.field("back", back);
  f.field("front", front);
  f.field("scrollBar", scrollBar);
  f.field("scrollView", scrollView);
  f.field("basket", basket);
  f.field("minX", minX);
  f.field("maxX", maxX);
  f.field("minY", minY);
  f.field("maxY", maxY);
  f.field("index", index, Access::Private);
  f.field("val", val, Access::Private);
}

void Shopping::awake() {
  if (scrollBar) scrollBar->addListener([this](float) { changeAnim(); });
}

void Shopping::resetPhase() {
  index = 0;
  val = 0;
  // A list that will lock at its opening shows no arrows while it waits to open either.
  if (auto* sel = selection(); sel && sel->size() == 4) {
    show(back, false);
    show(front, false);
  }
}

std::vector<GameObject*>* Shopping::ofDish(const std::array<std::vector<GameObject*>*, 4>& lists) {
  const int c = choice();
  return c >= 0 && c < 4 ? lists[static_cast<size_t>(c)] : nullptr;
}

std::vector<GameObject*>* Shopping::selection() {
  return ofDish({&selection1, &selection2, &selection3, &selection4});
}

std::vector<GameObject*>* Shopping::list() { return ofDish({&list1, &list2, &list3, &list4}); }

eng::Routine Shopping::open() {
  if (auto* sel = selection()) {
    for (GameObject* entry : *sel)
      for (GameObject* line : panel)
        if (entry && line && line->name == entry->name) show(line);
    scrollLock();
  }
  stop = false;
  co_return;
}

void Shopping::scrollLock() {
  auto* sel = selection();
  if (!sel || sel->size() != 4) return;
  if (scrollView) scrollView->horizontal = false;
  setAnimation(back, false);
  setAnimation(front, false);
  // A locked list never scrolls again: its arrows would only promise what cannot happen.
  show(back, false);
  show(front, false);
  if (scrollView && scrollView->scrollBar == scrollBar)
    scrollView->setNormalizedPosition(0);  // the content follows its bar back to the start
  else if (scrollBar)
    scrollBar->setValue(0);
}

void Shopping::changeAnim() {
  if (!scrollBar) return;
  const float v = scrollBar->value();
  // The ends are compared exactly: 0 animates front alone, 0.5 both, 1 back alone. A value outside
  // 0 to 1 leaves the hints as they are.
  if (v == 0) {
    setAnimation(back, false);
    setAnimation(front, true);
  } else if (v > 0 && v < 1) {
    setAnimation(back, true);
    setAnimation(front, true);
  } else if (v == 1) {
    setAnimation(back, true);
    setAnimation(front, false);
  }
}

// The scan goes on after a pick; the shelf keeps its items apart so only one can contain the
// point. What is held is the item's copy from the bag; the shelf item hides meanwhile.
void Shopping::press() {
  auto* dish = list();
  if (!dish) return;
  for (size_t i = 0; i < arrayOfItems.size(); ++i) {
    GameObject* item = arrayOfItems[i];
    if (!hit(item)) continue;
    auto it = std::find(dish->begin(), dish->end(), item);
    if (it == dish->end() || i >= itemBag.size()) continue;
    GameObject* copy = itemBag[i];
    if (!copy) continue;
    show(copy);
    show(item, false);
    index = static_cast<int>(it - dish->begin());
    val = static_cast<int>(i);
    pick(copy, true, indicator);
  }
}

bool Shopping::targets() {
  GameObject* copy = selectedItem;
  if (std::find(itemBag.begin(), itemBag.end(), copy) == itemBag.end() || !overlaps(copy, basket))
    return false;
  purchase(copy);
  return true;
}

void Shopping::purchase(GameObject* copy) {
  selectedItem = nullptr;
  eng::Platform& p = world().platform;
  const float x = p.randomRange(minX, maxX);
  const float y = p.randomRange(minY, maxY);
  copy->setPosition({x, y, 0});
  completeStep();
  show(indicator, false);
  setLayer(copy, eng::DrawLayer::Default);

  itemBag.erase(std::find(itemBag.begin(), itemBag.end(), copy));
  auto* sel = selection();
  auto* dish = list();
  if (sel && index >= 0 && static_cast<size_t>(index) < sel->size()) {
    const GameObject* entry = (*sel)[static_cast<size_t>(index)];
    for (GameObject* line : panel)
      if (entry && line && line->name == entry->name) {
        show(line, false);
        break;
      }
    eraseAt(*sel, index);
  }
  scrollLock();
  if (dish) eraseAt(*dish, index);
  eraseAt(arrayOfItems, val);
  if (dish && dish->empty()) {
    show(pObject, false);
    finish();
  }
  stop = false;
}

// A release away from the basket: the copy goes back in the bag and the shelf item shows.
void Shopping::letGo(GameObject* copy) {
  show(copy, false);
  if (val >= 0 && static_cast<size_t>(val) < arrayOfItems.size())
    show(arrayOfItems[static_cast<size_t>(val)]);
}

}  // namespace game

#include "game/stations/DoughFlattening.h"

#include <algorithm>

#include "engine/core/world.h"
#include "game/stations/StationTable.h"

namespace game {

using eng::Access;
using eng::Vec3;

namespace {
// The pin rolls along one line across the board: x stays 0 and y keeps within the board.
constexpr ClampBox kPinTrack{0, 0, -1.45f, -0.45f};
// Each counted step shrinks the ball by as much as the bread grows; twenty make it flat.
constexpr Meter kRolling{0.05f, 1};
const Vec3 kPlateMiddle{0, -1, 0};
}  // namespace

DoughFlattening::DoughFlattening() : Station(stationConfig("DoughFlattening")) {}

void DoughFlattening::describeStation(eng::Fields& f) {
  f.field("doughBalls", doughBalls);
  f.field("board", board);
  f.field("dough", dough);
  f.field("RollingPin", RollingPin);
  f.field("boundary", boundary);
  f.field("flatDough", flatDough);
  f.field("plate", plate);
  f.field("flatDough1", flatDough1);
  f.field("rollingPinSound", rollingPinSound);
  f.field("completePS1", completePS1);
  f.field("putDough", putDough, Access::Private);
  f.field("useRollingPin", useRollingPin, Access::Private);
  f.field("putFlatDough", putFlatDough, Access::Private);
  f.field("amount", amount, Access::Private);
  f.field("amount1", amount1, Access::Private);
  f.field("a", a, Access::Private);
  f.field("cpos", cpos, Access::Private);
  f.field("playOnce", playOnce, Access::Private);
}

void DoughFlattening::resetPhase() {
  // `a` and `cpos` keep whatever they hold: the reference point is not part of the phase.
  putDough = false;
  useRollingPin = false;
  putFlatDough = false;
  amount = 1;
  amount1 = 0;
  playOnce = false;
}

eng::Routine DoughFlattening::open() {
  for (eng::GameObject* ball : doughBalls) setAnimation(ball, true);
  stop = false;
  co_return;
}

void DoughFlattening::press() {
  if (!doughBalls.empty() && !putDough) {
    // Every ball under the finger is taken in turn: where two overlap, the later one is held.
    for (size_t i = 0; i < doughBalls.size(); ++i)
      if (hit(doughBalls[i])) pickFromList(doughBalls, static_cast<int>(i), false, indicator);
    return;
  }
  if (RollingPin && useRollingPin) {
    if (hit(RollingPin)) pick(RollingPin, false, indicator1);
  } else if (flatDough && putFlatDough) {
    // Only a rolled bread can be taken: the one waiting on the board at scale 0 is not there.
    if (hit(flatDough)) pick(flatDough, false, indicator2);
  }
}

void DoughFlattening::follow() {
  movedSinceReference(a, cpos, selectedItem->position());
  if (selectedItem->name == "rolling pin")
    selectedItem->setPosition(kPinTrack.clamp({0, location.y, 0}));
  else
    selectedItem->setPosition(location);
}

bool DoughFlattening::targets() {
  eng::GameObject* item = selectedItem;
  if (std::find(doughBalls.begin(), doughBalls.end(), item) != doughBalls.end())
    return putBall(item);
  if (item->name == "rolling pin") return roll();
  if (item->name == "bread") return deliver();
  return false;
}

bool DoughFlattening::putBall(eng::GameObject* ball) {
  if (!overlaps(ball, board)) return false;
  dropped(indicator);
  show(ball, false);
  doughBalls.erase(std::find(doughBalls.begin(), doughBalls.end(), ball));
  completeStep();
  show(dough);
  putDough = true;
  useRollingPin = true;
  setAnimation(RollingPin, true);
  stop = false;
  return true;
}

bool DoughFlattening::roll() {
  if (!overlaps(RollingPin, boundary, true)) return false;
  // The pin counts on the frames it has moved since the reference point: every second frame
  // of steady rolling. The loop restarts each time.
  const bool moved = a == 0;
  if (!moved) {
    playOnce = false;
    stopLoop();
  } else {
    if (!playOnce) {
      playLoop(rollingPinSound);
      playOnce = true;
    }
    show(indicator1, false);
  }
  const MeterTick tick = advance(kRolling, amount1, moved, nullptr, &amount);
  if (dough) dough->setLocalScale({amount, amount, 0});
  if (flatDough) flatDough->setLocalScale({amount1, amount1, 0});
  if (!tick.full) return false;
  // Flat: the pin goes back where it was taken, the bread waits to be carried.
  show(indicator1, false);
  stopLoop();
  completeStep();
  amount = 1;
  amount1 = 0;
  if (dough) dough->setLocalScale({0, 0, 0});
  if (flatDough) flatDough->setLocalScale({1, 1, 0});
  eng::GameObject* pin = selectedItem;
  selectedItem = nullptr;
  pin->setPosition(previousPosition);
  setLayer(pin, eng::DrawLayer::Default);
  useRollingPin = false;
  putFlatDough = true;
  setAnimation(flatDough, true);
  stop = false;
  return true;
}

bool DoughFlattening::deliver() {
  if (!overlaps(flatDough, plate)) return false;
  // The bread stays on the board, shrunk to nothing, for the next ball.
  dropped(indicator2);
  putFlatDough = false;
  flatDough->setPosition(previousPosition);
  setLayer(flatDough, eng::DrawLayer::Default);
  flatDough->setLocalScale({0, 0, 0});
  show(dough, false);
  if (dough) dough->setLocalScale({1, 1, 0});
  if (!flatDough1.empty()) {
    show(flatDough1.front());
    flatDough1.erase(flatDough1.begin());
  }
  play(completePS1);
  playEffect(completeSound);
  if (!flatDough1.empty()) {
    putDough = false;
    for (eng::GameObject* ball : doughBalls) setAnimation(ball, true);
    stop = false;
    return true;
  }
  show(RollingPin, false);
  show(board, false);
  startRoutine(slideIn({{plate, kPlateMiddle}}, {.opens = false, .finishes = true}));
  return true;
}

void DoughFlattening::reenableAnimations() {
  if (!putDough)
    for (eng::GameObject* ball : doughBalls) setAnimation(ball, true);
  if (useRollingPin) setAnimation(RollingPin, true);
  if (putFlatDough) setAnimation(flatDough, true);
}

}  // namespace game

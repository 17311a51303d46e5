/*
 * Runs the filling step as a chain of drags: a sheet onto the board, two trips of the spoon,
 * rubbing with the hand, the second sheet, then the finished bread onto its plate. press decides
 * what may be picked up by which lists and pointers are still filled, and targets sends the held
 * object to its handler. As the handlers use up their list or pointer, the next press falls
 * through to the following stage. useBread holds the second sheet back until the heap has been
 * spread.
 */
#include "game/stations/FillingDough.h"

#include <algorithm>

#include "engine/core/world.h"
#include "game/stations/StationTable.h"

namespace game {

using eng::Access;
using eng::DrawLayer;
using eng::Vec3;
using eng::waitSeconds;
using eng::waitTween;

namespace {
const Vec3 kInBowl{-2.42f, -0.83f, 0};
const Vec3 kLoadedRest{-2.42f, -0.3f, 0};
const Vec3 kOverBoard{1, 0.2f, 0};
const Vec3 kPlateMiddle{0, -1, 0};
// Each rubbing step flattens the heap by as much as the spread filling grows; twenty spread it.
constexpr Meter kRubbing{-0.05f, 0};
}  // namespace

FillingDough::FillingDough() : Station(stationConfig("FillingDough")) {}

void FillingDough::describeStation(eng::Fields& f) {
  f.field("flatDough", flatDough);
  f.field("plate1", plate1);
  f.field("flour", flour);
  f.field("flatBread", flatBread);
  f.field("bowl", bowl);
  f.field("mashPotato", mashPotato);
  f.field("spoon", spoon);
  f.field("spoonCollider", spoonCollider);
  f.field("spoonP", spoonP);
  f.field("potato", potato);
  f.field("flatpotato", flatpotato);
  f.field("cursor", cursor);
  f.field("bread", bread);
  f.field("plate", plate);
  f.field("filledBread", filledBread);
  f.field("creamPS", creamPS);
  f.field("completePS1", completePS1);
  f.field("useBread", useBread, Access::Private);
  f.field("useSpoon", useSpoon, Access::Private);
  f.field("val", val, Access::Private);
  f.field("val1", val1, Access::Private);
  f.field("val2", val2, Access::Private);
  f.field("val3", val3, Access::Private);
  f.field("counter", counter, Access::Private);
}

void FillingDough::resetPhase() {
  useBread = false;
  useSpoon = false;
  // These are picture scales: val for the mash left in the bowl, val1 for the heap as it is
  // spooned on, val2 for the heap while it is rubbed and val3 for the spread filling.
  val = 1;
  val1 = 0;
  val2 = 1;
  val3 = 0;
  counter = 0;
}

eng::Routine FillingDough::open() {
  if (!flatDough.empty()) setAnimation(flatDough.front(), true);
  stop = false;
  co_return;
}

void FillingDough::press() {
  // useBread closes this branch between the two sheets: the second one is still in the list while
  // the spoon and then the hand are at work, and rub opens the branch again.
  if (!flatDough.empty() && !useBread) {
    if (hit(flatDough.front())) pick(flatDough.front(), false, indicator);
  } else if (spoon) {
    if (!hit(spoon)) return;
    // The loaded spoon keeps as its home the place the empty spoon was first taken from.
    const Vec3 home = previousPosition;
    pick(spoon, true, occupied ? indicator : indicator1);
    if (occupied) previousPosition = home;
  } else if (cursor) {
    if (!hit(cursor, true)) return;
    pick(cursor, true);
    show(indicator, false);
  } else if (bread) {
    if (hit(bread)) pick(bread, false, indicator2);
  }
}

bool FillingDough::targets() {
  eng::GameObject* item = selectedItem;
  if (std::find(flatDough.begin(), flatDough.end(), item) != flatDough.end()) return laySheet(item);
  if (item->name == "spoon") return useSpoonOn();
  if (item->name == "cursor") return cursor && rub();
  if (item->name == "flatten bread2") return deliver();
  return false;
}

bool FillingDough::laySheet(eng::GameObject* sheet) {
  if (!overlaps(sheet, flour)) return false;
  show(sheet, false);
  flatDough.erase(std::find(flatDough.begin(), flatDough.end(), sheet));
  dropped(indicator);
  if (!flatBread.empty()) {
    show(flatBread.front());
    flatBread.erase(flatBread.begin());
  }
  useBread = true;
  completeStep();
  // With two pictures in the list, the first sheet leaves one and the spoon is next; the second
  // sheet leaves none and the finished bread can be carried.
  if (!flatBread.empty()) {
    // The lower sheet: the filling comes next.
    useSpoon = true;
    setAnimation(spoon, true);
  } else {
    setAnimation(bread, true);
  }
  stop = false;
  return true;
}

bool FillingDough::useSpoonOn() {
  // The spoon's handling always ends here: its tests leave lastPosition where it was.
  if (!occupied) {
    if (overlaps(spoonCollider, bowl, true)) startRoutine(scoopMash());
  } else if (auto* board = spriteOf(flour); board && board->bounds() && spoonCollider) {
    // The board's drawn bounds are tested against the spoon's box collider. If either is missing
    // nothing is tipped and the spoon stays loaded.
    auto* grip = spoonCollider->get<eng::BoxCollider>();
    auto gb = grip ? grip->bounds() : std::nullopt;
    if (gb && board->bounds()->intersects(*gb)) startRoutine(tipMash());
  }
  return true;
}

eng::Routine FillingDough::scoopMash() {
  eng::GameObject* sp = spoon;
  dropped(indicator1);
  co_await waitTween(tweens().move(sp, kInBowl, 1.0f));
  setLayer(sp, DrawLayer::Default);
  // A scoop takes a quarter of full size: 1 goes to 0.75, then to 0.5, so the bowl is still partly
  // full when tipMash hides it.
  val -= 0.25f;
  tweens().scale(mashPotato, val, 1.0f);
  tweens().scale(spoonP, 1, 1.0f);
  co_await waitTween(tweens().rotateBy(sp, -50, 1.0f));
  setLayer(sp, DrawLayer::Drag);
  co_await waitTween(tweens().move(sp, kLoadedRest, 1.0f));
  setAnimation(sp, true);
  occupied = true;
  stop = false;
}

eng::Routine FillingDough::tipMash() {
  eng::GameObject* sp = spoon;
  dropped(indicator);
  co_await waitTween(tweens().move(sp, kOverBoard, 1.0f));
  setLayer(sp, DrawLayer::Default);
  // Undoes the -50 turn made in scoopMash, so the tilt does not add up over the two trips.
  co_await waitTween(tweens().rotateBy(sp, 50, 1.0f));
  setLayer(sp, DrawLayer::Drag);
  play(creamPS);
  tweens().scale(spoonP, 0, 1.0f);
  // The step completes once the heap has grown, 1.5 seconds from here: half a second of waiting,
  // then a one-second scale to 0.5 or, on the second trip, to 1.
  co_await MoveOn();
  setLayer(sp, DrawLayer::Drag);
  completeStep();
  co_await waitTween(tweens().move(sp, previousPosition, 1.0f));
  occupied = false;
  ++counter;
  if (counter == 2) {
    // Both spoonfuls are on the sheet: the spoon and the bowl go, the hand is next.
    counter = 0;
    useSpoon = false;
    show(bowl, false);
    show(sp, false);
    show(indicator);
    spoon = nullptr;
  }
  stop = false;
}

eng::Routine FillingDough::MoveOn() {
  co_await waitSeconds(0.5f);
  val1 += 0.5f;
  co_await waitTween(tweens().scale(potato, val1, 1.0f));
}

bool FillingDough::rub() {
  if (!overlaps(cursor, potato, true)) return false;
  // val2 falls as val3 rises: after ten steps both stand at 0.5.
  const MeterTick tick = advance(kRubbing, val2, true, nullptr, &val3);
  if (potato) potato->setLocalScale({val2, val2, 0});
  if (flatpotato) flatpotato->setLocalScale({val3, val3, 0});
  if (!tick.full) return false;
  // Spread: the hand stays held until it is let go, but it spreads nothing more.
  val2 = 1;
  val3 = 0;
  // The meters have just gone back to 1 and 0, so the final sizes are written outright; taking
  // them from val2 and val3 would bring the whole heap back.
  if (potato) potato->setLocalScale({0, 0, 0});
  if (flatpotato) flatpotato->setLocalScale({1, 1, 0});
  completeStep();
  useBread = false;
  if (!flatDough.empty()) setAnimation(flatDough.front(), true);
  cursor = nullptr;
  show(indicator, false);
  stop = false;
  return false;
}

bool FillingDough::deliver() {
  if (!overlaps(bread, plate)) return false;
  show(bread, false);
  dropped(indicator2);
  show(filledBread);
  play(completePS1);
  playEffect(completeSound);
  // With the bread gone as well, press has no branch left that picks anything up while the plate
  // slides.
  bread = nullptr;
  show(flour, false);
  show(plate1, false);
  startRoutine(slideIn({{plate, kPlateMiddle}}, {.opens = false, .finishes = true}));
  return true;
}

void FillingDough::reenableAnimations() {
  if (!useBread && !flatDough.empty()) setAnimation(flatDough.front(), true);
  if (useSpoon) setAnimation(spoon, true);
}

}  // namespace game

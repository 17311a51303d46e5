/*
 * Takes the player from an unlit stove to a plate of fried vadas. Turning the switch on brings the
 * oil bottle; once it is poured, the raw vadas go into the pan one at a time, and Cook starts when
 * the pan pictures are used up. Turning the switch off then brings the spatula, which makes a
 * round trip for each fried vada, with takeVada and serveVada sharing vadaPicked and index. press
 * offers the bottle, then the raw vadas, then the spatula, so nulling oilPitcher and draining vada
 * is what moves the station on.
 */
#include "game/stations/FryVada.h"

#include <algorithm>

#include "engine/core/world.h"
#include "game/stations/StationSteps.h"
#include "game/stations/StationTable.h"

namespace game {

using eng::Access;
using eng::Vec3;
using eng::waitSeconds;
using eng::waitTween;

namespace {
const Vec3 kBottleIn{3.5f, 0.2f, 0};
const Vec3 kPourPoint{1.51f, 1.72f, 0};
const Vec3 kRawPlateIn{3.3f, -1.3f, 0};
const Vec3 kSpatulaIn{3.4f, -1.62f, 0};
const Vec3 kServingIn{-3.3f, -1.3f, 0};
const Vec3 kServingMiddle{0, -1.3f, 0};
const Vec3 kOnSpatula{-1, -0.5f, 0};
constexpr int kCarriedOrder = 16;  // a vada on the spatula is drawn over its blade
}  // namespace

FryVada::FryVada() : Station(stationConfig("FryVada")) {}

void FryVada::describeStation(eng::Fields& f) {
  f.field("oilPitcher", oilPitcher);
  f.field("oilInPitcher", oilInPitcher);
  f.field("pouringOil", pouringOil);
  f.field("panOil", panOil);
  f.field("plate", plate);
  f.field("vada", vada);
  f.field("plate1", plate1);
  f.field("vada1", vada1);
  f.field("spachula", spachula);
  f.field("spachulaCollider", spachulaCollider);
  f.field("stove", stove);
  f.field("fryingPanCollider", fryingPanCollider);
  f.field("uncookedVada", uncookedVada);
  f.field("cookedVada", cookedVada);
  f.field("fryingSound", fryingSound);
  f.field("oilSound", oilSound);
  f.field("oilPS", oilPS);
  f.field("steam", steam);
  f.field("completePS1", completePS1);
  f.field("completePS2", completePS2);
  f.field("useOil", useOil, Access::Private);
  f.field("useSpachula", useSpachula, Access::Private);
  f.field("vadaPicked", vadaPicked, Access::Private);
  f.field("putVada", putVada, Access::Private);
  f.field("index", index, Access::Private);
}

void FryVada::resetPhase() {
  useOil = false;
  putVada = false;
  useSpachula = false;
  vadaPicked = false;
  index = 0;
  pouring = false;
  // A copy, because dropVada removes pictures from uncookedVada as it shows them and Cook needs
  // the whole set afterwards. It has to be taken before the first drop, while the list is
  // complete.
  inPan = uncookedVada;
  completePS = completePS1;  // this station's finished steps sparkle over the pan
}

void FryVada::press() {
  if (pressSwitch()) return;
  if (oilPitcher) {
    if (hit(oilPitcher)) pick(oilPitcher, true, indicator1);
  } else if (!vada.empty()) {
    pickFromList(vada, firstHit(vada), true, indicator1);
  } else if (spachula) {
    if (hit(spachula)) pick(spachula, true, vadaPicked ? indicator2 : indicator1);
  }
}

void FryVada::switchedOn() { startRoutine(bringItem()); }

// The bottle can be taken while it slides in; its arrival readies it only if it is still
// waiting to be poured.
eng::Routine FryVada::bringItem() {
  // Kept in a local because pourOil can null oilPitcher during the waits below. Comparing the two
  // afterwards reveals a pour that has ended, and pouring reveals one still under way.
  eng::GameObject* bottle = oilPitcher;
  co_await waitSeconds(1.0f);
  eng::Routine in = slideIn({{bottle, kBottleIn}}, {.opens = false});
  co_await in;
  if (oilPitcher != bottle || pouring) co_return;
  if (selectedItem != bottle) setAnimation(bottle, true);
  useOil = true;
}

bool FryVada::targets() {
  eng::GameObject* item = selectedItem;
  // These are the scene objects' own names: "bottle" goes with oilPitcher and "spoon" with
  // spachula. The handlers work on those fields, so name and field must refer to the same object.
  if (item->name == "bottle") {
    if (!overlaps(item, fryingPanCollider)) return false;
    startRoutine(pourOil());
    return true;
  }
  if (std::find(vada.begin(), vada.end(), item) != vada.end()) return dropVada();
  if (item->name == "spoon") return vadaPicked ? serveVada() : takeVada();
  return false;
}

// The stream shows before the oil runs, and the pan fills over three seconds: longer than the
// shared pour's contents, so the bottle's steps are its own.
eng::Routine FryVada::pourOil() {
  eng::GameObject* bottle = oilPitcher;
  pouring = true;
  dropped(indicator1);
  co_await waitTween(tweens().move(bottle, kPourPoint, 0.5f));
  co_await waitTween(tweens().rotateBy(bottle, 100, 0.5f));
  // Not awaited, so the bottle empties while the stream appears. Without a sprite on pouringOil
  // there is no wait on the next line either, and the pan starts to fill at once.
  if (auto* s = spriteOf(oilInPitcher)) tweens().fade(s, 0, 1.0f);
  if (auto* s = spriteOf(pouringOil)) co_await waitTween(tweens().fade(s, 1, 1.0f));
  play(oilPS);
  playEffect(oilSound);
  co_await waitTween(tweens().scale(panOil, 1, 3.0f));
  show(pouringOil, false);
  play(completePS1);
  halt(oilPS);
  playEffect(completeSound);
  // The turn back cancels the 100 degrees above. With the stream's fade, the bottle's part lasts
  // 6.3 seconds: 0.5 + 0.5 + 1 + 3 + 0.5 + 0.8.
  co_await waitTween(tweens().rotateBy(bottle, -100, 0.5f));
  co_await waitTween(tweens().move(bottle, previousPosition, 0.8f));
  show(bottle, false);
  oilPitcher = nullptr;
  eng::Routine in =
      slideIn({{plate, kRawPlateIn}}, {.set = {&putVada}, .clear = {&useOil}, .wake = vada});
  co_await in;
}

bool FryVada::dropVada() {
  eng::GameObject* held = selectedItem;
  if (!overlaps(held, fryingPanCollider)) return false;
  show(held, false);
  std::erase(vada, held);
  dropped(indicator1);
  // Pictures appear in list order, whichever raw vada was held.
  if (!uncookedVada.empty()) {
    show(uncookedVada.front());
    uncookedVada.erase(uncookedVada.begin());
  }
  for (eng::GameObject* v : vada) setAnimation(v, true);
  // The pan pictures, not the raw vadas, decide when frying begins: with four pictures, the fourth
  // drop starts it.
  if (uncookedVada.empty()) {
    completeStep();
    play(steam);
    playLoop(fryingSound);
    setAnimation(fryingPanCollider, true);
    startRoutine(Cook());
  }
  stop = false;
  return true;
}

eng::Routine FryVada::Cook() {
  show(plate, false);
  co_await waitSeconds(7.5f);
  halt(steam);
  stopLoop();
  completeStep();
  // The fried vadas wait in the pan unseen under the raw ones; now they show through.
  for (eng::GameObject* v : cookedVada)
    if (auto* s = spriteOf(v)) tweens().fade(s, 1, 0.5f);
  for (eng::GameObject* v : inPan)
    if (auto* s = spriteOf(v)) tweens().fade(s, 0, 0.5f);
  // Puts the switch back in play; turning the stove off is what brings in the spatula and the
  // serving plate.
  useSwitch = false;
  show(indicator);
  stop = false;
  // Lets the half-second fades finish; hiding the raw pictures at once would cut theirs short.
  co_await waitSeconds(0.5f);
  for (eng::GameObject* v : inPan) show(v, false);  // their bubbles stop with them
}

void FryVada::switchedOff() {
  startRoutine(slideIn({{spachula, kSpatulaIn}, {plate1, kServingIn}},
                       {.set = {&useSpachula}, .wake = {spachula}}));
}

// Shared by lift and handOver, so taking and serving agree on the hold, the drawing order and the
// hints.
Grip FryVada::grip() const {
  return {.grip = spachulaCollider,
          .hold = kOnSpatula,
          .order = kCarriedOrder,
          .emptyHint = indicator1,
          .fullHint = indicator2};
}

bool FryVada::takeVada() {
  // A negative result means no vada was taken. Otherwise it is the vada's place in cookedVada,
  // which stays valid until serveVada erases that entry.
  const int i = lift(grip(), cookedVada);
  if (i < 0) return false;
  vadaPicked = true;
  index = i;
  return true;
}

bool FryVada::serveVada() {
  const auto at = static_cast<size_t>(index);
  eng::GameObject* carried = at < cookedVada.size() ? cookedVada[at] : nullptr;
  if (!handOver(grip(), carried, plate1, vada1, completePS2)) return false;
  // With three fried vadas and index 1, the second is erased and the third moves into its place,
  // so index is stale until takeVada sets it again.
  if (carried) cookedVada.erase(cookedVada.begin() + static_cast<long>(at));
  vadaPicked = false;
  if (cookedVada.empty()) startRoutine(ending());
  return true;
}

eng::Routine FryVada::ending() {
  show(stove, false);
  show(fryingPanCollider, false);
  show(spachula, false);
  spachula = nullptr;
  useSpachula = false;
  eng::Routine toMiddle = slideIn({{plate1, kServingMiddle}}, {.opens = false, .finishes = true});
  co_await toMiddle;
}

void FryVada::reenableAnimations() {
  if (putVada)
    for (eng::GameObject* v : vada) setAnimation(v, true);
  if (useOil) setAnimation(oilPitcher, true);
  if (useSpachula) setAnimation(spachula, true);
}

}  // namespace game

#include "game/stations/MakeParatha.h"

#include "engine/core/world.h"
#include "game/stations/StationTable.h"

namespace game {

using eng::Access;
using eng::Vec3;
using eng::waitSeconds;
using eng::waitTween;

namespace {
const Vec3 kBottleIn{3.5f, 0.2f, 0};
const Vec3 kPourPoint{1.5f, 1.25f, 0};
const Vec3 kPlateIn{3.3f, -1.3f, 0};
const Vec3 kTongsIn{3, -1, 0};
const Vec3 kGripHold{-0.7f, -0.7f, 0};
const Vec3 kFlipHigh{1.8f, 1.7f, 0};
const Vec3 kFlipDown{1.8f, 0.8f, 0};
const Vec3 kServingIn{-3, -1, 0};
const Vec3 kPlateMiddle{0, -1, 0};
constexpr int kCarriedOrder = 9;  // a paratha on the tongs is drawn over them
constexpr float kShiver = 0.1f;
constexpr float kSideSeconds = 10;
}  // namespace

MakeParatha::MakeParatha() : Station(stationConfig("MakeParatha")) {}

void MakeParatha::describeStation(eng::Fields& f) {
  f.field("stove", stove);
  f.field("fryingPan", fryingPan);
  f.field("oilPitcher", oilPitcher);
  f.field("oilInPitcher", oilInPitcher);
  f.field("pouringOil", pouringOil);
  f.field("panOil", panOil);
  f.field("plate", plate);
  f.field("uncookedParatha", uncookedParatha);
  f.field("paratha", paratha);
  f.field("paratha1", paratha1);
  f.field("alooParatha", alooParatha);
  f.field("plate1", plate1);
  f.field("cookedParatha", cookedParatha);
  f.field("thong", thong);
  f.field("thongCollider", thongCollider);
  f.field("oilSound", oilSound);
  f.field("fryingSound", fryingSound);
  f.field("oilPS", oilPS);
  f.field("steam", steam);
  f.field("completePS1", completePS1);
  f.field("useOil", useOil, Access::Private);
  f.field("putParatha", putParatha, Access::Private);
  f.field("useThong", useThong, Access::Private);
  f.field("flip", flip, Access::Private);
  f.field("parathaPicked", parathaPicked, Access::Private);
}

void MakeParatha::resetPhase() {
  pouring = false;
  useOil = false;
  putParatha = false;
  useThong = false;
  flip = false;
  parathaPicked = false;
}

void MakeParatha::press() {
  if (pressSwitch()) return;
  if (oilPitcher) {
    if (hit(oilPitcher)) pick(oilPitcher, true, indicator1);
  } else if (uncookedParatha) {
    if (hit(uncookedParatha)) pick(uncookedParatha, true, indicator1);
  } else if (thong && useThong) {
    if (hit(thong, true)) pick(thong, true, flip ? indicator2 : indicator1);
  }
}

void MakeParatha::switchedOn() {
  useThong = true;
  startRoutine(bringItem());
}

// The bottle can be taken while it slides in. Its arrival readies it only if it is still
// waiting to be poured (a pour holds the lock itself), and wakes it and opens input only if it
// isn't in the hand (the hold keeps the lock until it is let go or poured).
eng::Routine MakeParatha::bringItem() {
  eng::GameObject* bottle = oilPitcher;
  // The wait is the slide's own, so a bottle dropped during it counts as dropped on its way.
  eng::Routine bottleIn = slideIn({{bottle, kBottleIn}}, {.opens = false}, 1.0f);
  co_await bottleIn;
  if (oilPitcher != bottle || pouring) co_return;
  useOil = true;
  if (selectedItem == bottle) co_return;
  setAnimation(bottle, true);
  stop = false;
}

void MakeParatha::switchedOff() {
  stillShiver({alooParatha});
  startRoutine(slideIn({{plate1, kServingIn}}, {.set = {&useThong}, .wake = {thong}}));
}

bool MakeParatha::targets() {
  const std::string& name = selectedItem->name;
  if (name == "bottle") {
    if (!overlaps(selectedItem, fryingPan)) return false;
    pouring = true;
    startRoutine(
        pour(oilBottle({&oilPitcher, oilInPitcher, pouringOil, oilPS, oilSound, panOil}, indicator1,
                       kPourPoint)
                 .then({{plate, kPlateIn}},
                       {.set = {&putParatha}, .clear = {&useOil}, .wake = {uncookedParatha}})));
    return true;
  }
  if (name == "paratha") return layParatha();
  if (name == "thong") return useTongs();
  return false;
}

bool MakeParatha::layParatha() {
  if (!overlaps(uncookedParatha, fryingPan)) return false;
  show(uncookedParatha, false);
  dropped(indicator1);
  uncookedParatha = nullptr;
  show(paratha);
  putParatha = false;
  show(plate, false);
  completeStep();
  shiver({paratha}, kShiver);
  playLoop(fryingSound);
  play(steam);
  startRoutine(halt());
  return true;
}

eng::Routine MakeParatha::halt() {
  co_await waitSeconds(kSideSeconds);
  completeStep();
  eng::Routine tongsIn = slideIn({{thong, kTongsIn}}, {.set = {&useThong}, .wake = {thong}});
  co_await tongsIn;
}

Grip MakeParatha::tongs(eng::GameObject* fullHint) const {
  return {.grip = thongCollider,
          .hold = kGripHold,
          .order = kCarriedOrder,
          .emptyHint = indicator1,
          .fullHint = fullHint,
          .liftChimes = false,
          .homeAtOnce = false};
}

bool MakeParatha::useTongs() {
  // The tongs' handling always ends after their test, so it runs on every frame they move.
  if (!flip) {
    if (lift(tongs(nullptr), {paratha}) >= 0) startRoutine(flipParatha());
  } else if (!parathaPicked) {
    if (lift(tongs(indicator2), {alooParatha}) >= 0) {
      stillShiver({paratha1, alooParatha});
      parathaPicked = true;  // the tongs stay held
    }
  } else {
    std::vector<eng::GameObject*> served{cookedParatha};
    if (handOver(tongs(indicator2), alooParatha, plate1, served, completePS1))
      startRoutine(serve());
  }
  return true;
}

// The paratha rides on the grip already: it stops shivering, and the tongs turn it over.
eng::Routine MakeParatha::flipParatha() {
  eng::GameObject* tongs = thong;
  dropped(indicator1);
  tweens().pause(paratha);
  // Up, a half turn about the horizontal axis (edge-on halfway) and back, then down.
  co_await waitTween(tweens().move(tongs, kFlipHigh, 1.0f));
  co_await waitTween(tweens().rotateBy(tongs, Vec3{180, 0, 0}, 1.0f));
  co_await waitTween(tweens().rotateBy(tongs, Vec3{-180, 0, 0}, 1.0f));
  co_await waitTween(tweens().move(tongs, kFlipDown, 1.0f));
  show(paratha, false);
  show(paratha1);
  completeStep();
  shiver({paratha1, alooParatha}, kShiver);
  tweens().move(tongs, previousPosition, 1.0f);
  flip = true;
  stop = false;
  useThong = false;
  setAnimation(fryingPan, true);
  playLoop(fryingSound);
  co_await Cook();
}

eng::Routine MakeParatha::Cook() {
  co_await waitSeconds(kSideSeconds);
  halt(steam);
  stopLoop();
  setAnimation(fryingPan, false);
  completeStep();
  useSwitch = false;  // the switch is back in play, to turn the stove off
  show(indicator);
  stop = false;
}

eng::Routine MakeParatha::serve() {
  eng::GameObject* tongs = thong;
  co_await waitTween(tweens().move(tongs, previousPosition, 1.0f));
  show(tongs, false);
  thong = nullptr;
  useThong = false;
  show(fryingPan, false);
  show(stove, false);
  parathaPicked = false;
  flip = false;
  eng::Routine toMiddle = slideIn({{plate1, kPlateMiddle}}, {.opens = false, .finishes = true});
  co_await toMiddle;
}

void MakeParatha::reenableAnimations() {
  if (putParatha) setAnimation(uncookedParatha, true);
  if (useOil) setAnimation(oilPitcher, true);
  if (useThong) setAnimation(thong, true);
}

}  // namespace game

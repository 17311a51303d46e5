/*
 * Fries one paratha on both sides and serves it, driven by drags and by turning the stove on and
 * off. press offers the bottle, then the raw paratha, then the tongs, and nulling one pointer
 * opens the way to the next. The tongs do three jobs in turn, told apart by flip and
 * parathaPicked: turning the paratha, lifting it from the pan and setting it on the serving plate.
 * The frying time is spent in two routines, halt for the first side and Cook for the second, after
 * which the switch is needed again.
 */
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
constexpr float kShiver = 0.1f;
// Used by both halt and Cook, so the two sides fry for ten seconds each and a change here alters
// both.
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

eng::Routine MakeParatha::bringItem() {
  co_await waitSeconds(1.0f);
  eng::Routine bottleIn =
      slideIn({{oilPitcher, kBottleIn}}, {.set = {&useOil}, .wake = {oilPitcher}});
  co_await bottleIn;
}

void MakeParatha::switchedOff() {
  stillShiver({alooParatha});
  startRoutine(slideIn({{plate1, kServingIn}}, {.set = {&useThong}, .wake = {thong}}));
}

bool MakeParatha::targets() {
  // The name "paratha" belongs to the raw one held in uncookedParatha, which is what layParatha
  // tests. The field paratha is the picture shown in the pan.
  const std::string& name = selectedItem->name;
  if (name == "bottle") {
    if (!overlaps(selectedItem, fryingPan)) return false;
    startRoutine(pourOil());
    return true;
  }
  if (name == "paratha") return layParatha();
  if (name == "thong") return useTongs();
  return false;
}

eng::Routine MakeParatha::pourOil() {
  eng::GameObject* bottle = oilPitcher;
  dropped(indicator1);
  co_await waitTween(tweens().move(bottle, kPourPoint, 0.5f));
  co_await waitTween(tweens().rotateBy(bottle, 100, 0.5f));
  if (auto* s = spriteOf(oilInPitcher)) tweens().fade(s, 0, 1.0f);
  // This wait depends on the stream having a sprite; without one the pan starts to fill straight
  // away.
  if (auto* s = spriteOf(pouringOil)) co_await waitTween(tweens().fade(s, 1, 1.0f));
  play(oilPS);
  playEffect(oilSound);
  co_await waitTween(tweens().scale(panOil, 1, 3.0f));
  show(pouringOil, false);
  halt(oilPS);
  completeStep();
  co_await waitTween(tweens().rotateBy(bottle, -100, 0.5f));
  co_await waitTween(tweens().move(bottle, previousPosition, 0.8f));
  show(bottle, false);
  // Cleared once the bottle is back and hidden. Until then press stays in the bottle's branch, so
  // the raw paratha cannot be picked up early.
  oilPitcher = nullptr;
  eng::Routine plateIn = slideIn(
      {{plate, kPlateIn}}, {.set = {&putParatha}, .clear = {&useOil}, .wake = {uncookedParatha}});
  co_await plateIn;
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

// Waits out the first side, then brings in the tongs. It shares its name with the Station's halt
// for particle effects, which the using declaration in the class keeps reachable for calls such as
// halt(steam).
eng::Routine MakeParatha::halt() {
  co_await waitSeconds(kSideSeconds);
  completeStep();
  eng::Routine tongsIn = slideIn({{thong, kTongsIn}}, {.set = {&useThong}, .wake = {thong}});
  co_await tongsIn;
}

bool MakeParatha::useTongs() {
  // The tongs' handling always ends after their test, so it runs on every frame they move.
  if (!flip) {
    if (overlaps(paratha, thongCollider)) startRoutine(flipParatha());
  } else if (!parathaPicked) {
    if (overlaps(alooParatha, thongCollider)) {
      // The shiver is stilled before the grip, so that it does not go on moving the paratha while
      // it hangs from the tongs.
      stillShiver({paratha1, alooParatha});
      show(indicator1, false);
      show(indicator2);
      grip(alooParatha);
      parathaPicked = true;
    }
  } else if (overlaps(plate1, thongCollider)) {
    show(alooParatha, false);
    show(cookedParatha);
    dropped(indicator2);
    play(completePS1);
    playEffect(completeSound);
    startRoutine(serve());
  }
  return true;
}

void MakeParatha::grip(eng::GameObject* item) {
  if (!item || !thong) return;
  // The parent is set first because the hold is a position relative to the tongs.
  item->setParent(thong);
  item->setLocalPosition(kGripHold);
  setLayer(item, eng::DrawLayer::Drag);
  if (auto* s = spriteOf(item)) s->order = 9;
  // The paratha has left the pan, so the frying sound ends; flipParatha starts it again for the
  // second side.
  stopLoop();
}

eng::Routine MakeParatha::flipParatha() {
  eng::GameObject* tongs = thong;
  dropped(indicator1);
  // Pauses the shiver begun in layParatha while the paratha is carried.
  tweens().pause(paratha);
  grip(paratha);
  // Up, a half turn about the horizontal axis (edge-on halfway) and back, then down.
  co_await waitTween(tweens().move(tongs, kFlipHigh, 1.0f));
  co_await waitTween(tweens().rotateBy(tongs, Vec3{180, 0, 0}, 1.0f));
  // Cancels the first half turn, so the tongs end as they began. The change of side comes from
  // swapping paratha for paratha1 below.
  co_await waitTween(tweens().rotateBy(tongs, Vec3{-180, 0, 0}, 1.0f));
  co_await waitTween(tweens().move(tongs, kFlipDown, 1.0f));
  show(paratha, false);
  show(paratha1);
  completeStep();
  shiver({paratha1, alooParatha}, kShiver);
  // Not awaited: the tongs travel home while the second side is already frying.
  tweens().move(tongs, previousPosition, 1.0f);
  flip = true;
  stop = false;
  // press now refuses the tongs until the slide started by switchedOff sets useThong again.
  useThong = false;
  setAnimation(fryingPan, true);
  playLoop(fryingSound);
  co_await Cook();
}

eng::Routine MakeParatha::Cook() {
  co_await waitSeconds(kSideSeconds);
  // The steam has been running since layParatha, through the flip and the second side.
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
  // The local tongs pointer carries the object through the move home; nulling the field then
  // closes the last branch of press before the plate slides to the middle.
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

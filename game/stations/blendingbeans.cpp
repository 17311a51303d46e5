/*
 * Takes the player through one cooking step as a chain of drags and presses, each unlocking the
 * next. press() chooses what may be taken from the object pointers and the private flags,
 * targets() turns a drop on the right object into a routine, and the end of that routine sets the
 * flag that the next press tests. The two bowls go through shared pour descriptions, while the
 * lid, the switch and the jug have routines of their own. `stop` blocks picking while things move,
 * so a step that leads to another pick must end with it cleared.
 */
#include "game/stations/blendingbeans.h"

#include "engine/core/world.h"
#include "game/shell/SoundManager.h"
#include "game/stations/StationSteps.h"
#include "game/stations/StationTable.h"

namespace game {

using eng::Access;
using eng::GameObject;
using eng::Vec3;
using eng::waitSeconds;
using eng::waitTween;

namespace {
const Vec3 kBowlIn{3, -1.24f, 0};
// Both bowls tip from this point, so moving it shifts the bean pour and the vegetable pour
// together.
const Vec3 kOverJug{1.71f, 2.26f, 0};
const Vec3 kLidOn{-0.05f, 1.4f, 0};
const Vec3 kLidRest{2.38f, -0.0173f, 0};
const Vec3 kReceiverIn{-3, -1.24f, 0};
const Vec3 kReceiverMiddle{0, -1.24f, 0};
const Vec3 kJugPour{-2, 0.45f, 0};
constexpr float kBlendSeconds = 4;
}  // namespace

blendingbeans::blendingbeans() : Station(stationConfig("blendingbeans")) {}

void blendingbeans::describeStation(eng::Fields& f) {
  f.field("beanBowl", beanBowl);
  f.field("beans", beans);
  f.field("beanBowl2", beanBowl2);
  f.field("beanPaste", beanPaste);
  f.field("vegeBowl", vegeBowl);
  // Names here differ by case alone: `Onion`, `Tomato` and `Chilli` lie in the bowl and shrink
  // during the pour, while `onion`, `tomato` and `chilli` lie in the jug and grow.
  f.field("Onion", Onion);
  f.field("Tomato", Tomato);
  f.field("Chilli", Chilli);
  f.field("blender", blender);
  f.field("blenderJug", blenderJug);
  f.field("blenderBeans", blenderBeans);
  f.field("onion", onion);
  f.field("tomato", tomato);
  f.field("chilli", chilli);
  f.field("mixtureLeft", mixtureLeft);
  f.field("mixtureRight", mixtureRight);
  f.field("mixture", mixture);
  f.field("finalMixture", finalMixture);
  f.field("finalMixtureTilt", finalMixtureTilt);
  f.field("lid", lid);
  f.field("switchButton", switchButton);
  f.field("onlight", onlight);
  f.field("offlight", offlight);
  f.field("offSwitch", offSwitch);
  f.field("lidSound", lidSound);
  f.field("creamSound", creamSound);
  f.field("beanSound", beanSound);
  f.field("vegeSound", vegeSound);
  f.field("blenderSound", blenderSound);
  f.field("switchSound", switchSound);
  f.field("beanPS", beanPS);
  f.field("vegePS", vegePS);
  f.field("creamPS", creamPS);
  f.field("completePS1", completePS1);
  f.field("closeLid", closeLid, Access::Private);
  f.field("useJug", useJug, Access::Private);
  f.field("blendingDone", blendingDone, Access::Private);
  f.field("useLid", useLid, Access::Private);
  f.field("pressSwitch", pressSwitch, Access::Private);
  f.field("pourBeans", pourBeans, Access::Private);
  f.field("pourVeges", pourVeges, Access::Private);
}

// Only the flags go back to their start. press() also tests object pointers, and those are not
// restored here.
void blendingbeans::resetPhase() {
  closeLid = false;
  useJug = false;
  blendingDone = false;
  useLid = false;
  pressSwitch = false;
  pourBeans = false;
  pourVeges = false;
}

eng::Routine blendingbeans::open() {
  eng::Routine in = slideIn({{beanBowl, kBowlIn}}, {.set = {&pourBeans}, .wake = {beanBowl}});
  co_await in;
}

// The order of the branches is the order of the recipe. A bowl that is still set hides everything
// after it, so its field has to become null before the next item can be taken. A branch whose
// condition holds also uses up the press when the touch misses its object.
void blendingbeans::press() {
  if (beanBowl) {
    if (hit(beanBowl)) pick(beanBowl, true, indicator);
  } else if (vegeBowl) {
    if (hit(vegeBowl)) pick(vegeBowl, true, indicator);
  } else if (lid && useLid) {
    if (!hit(lid)) return;
    // The lid is handled twice: before it is on, it is dragged; once it is on, a press lifts it,
    // but only after blending has finished.
    if (!closeLid)
      pick(lid, true, indicator);
    else if (blendingDone)
      startRoutine(liftLidOff());
  } else if (switchButton && pressSwitch) {
    if (hit(switchButton)) {
      show(indicator1, false);
      startRoutine(wait());
    }
  } else if (blenderJug && useJug) {
    if (hit(blenderJug)) pick(blenderJug, true, indicator2);
  }
}

// Needs a selected item, as its name is read without a null check. True means the drop was
// accepted and a routine has taken over the item; false means it landed nowhere useful.
bool blendingbeans::targets() {
  GameObject* item = selectedItem;
  const std::string& name = item->name;
  if (name == "beanBowl" || name == "vegeBowl" || name == "lid") {
    if (!overlaps(item, blenderJug)) return false;
    if (name == "beanBowl")
      startRoutine(pour(beanPour()));
    else if (name == "vegeBowl")
      startRoutine(pour(vegetablePour()));
    else
      startRoutine(putLidOn());
    return true;
  }
  if (name == "BlenderJug" && overlaps(item, beanBowl2)) {
    startRoutine(pourBatter());
    return true;
  }
  return false;
}

// The beans tip into the jug; then the vegetables come.
Pour blendingbeans::beanPour() {
  // The flags and the field are passed by address because they change while the pour runs, not
  // when this description is built. `item` holds the bowl itself, so it does not depend on the
  // field staying set.
  return {.item = beanBowl,
          .hint = indicator,
          .point = kOverJug,
          .angle = 60,
          .particles = beanPS,
          .tiltSound = beanSound,
          .shrinks = {beans},
          .grows = {blenderBeans},
          .clearWhenFull = {&pourBeans},
          .tiltOnDefaultLayer = true,
          .field = &beanBowl,
          .next = {{vegeBowl, kBowlIn}},
          .arrival = {.set = {&pourVeges}, .wake = {vegeBowl}}};
}

// The vegetables follow the beans; then the lid can go on.
Pour blendingbeans::vegetablePour() {
  // No `next` is given, since nothing new has to slide in: the arrival step just arms the lid.
  return {.item = vegeBowl,
          .hint = indicator,
          .point = kOverJug,
          .angle = 60,
          .particles = vegePS,
          .tiltSound = vegeSound,
          .shrinks = {Onion, Tomato, Chilli},
          .grows = {onion, tomato, chilli},
          .clearWhenFull = {&pourVeges},
          .tiltOnDefaultLayer = true,
          .field = &vegeBowl,
          .arrival = {.set = {&useLid}, .wake = {lid}}};
}

eng::Routine blendingbeans::putLidOn() {
  dropped(indicator);
  co_await waitTween(tweens().move(lid, kLidOn, 0.5f));
  playEffect(lidSound);
  // These three change together: the lid branch of press() closes, which lets the switch branch
  // behind it be reached, and `closeLid` makes the next use of the lid a lift instead of a drag.
  closeLid = true;
  useLid = false;
  pressSwitch = true;
  show(indicator1);
  // No slide-in follows this step, so picking is opened again by hand.
  stop = false;
}

// The switch blends what is in the jug; presses are taken meanwhile, but nothing answers them.
eng::Routine blendingbeans::wait() {
  for (GameObject* o : {onion, tomato, chilli, blenderBeans}) scaleNow(o, {0, 0, 0});
  for (GameObject* o : {mixtureLeft, mixtureRight, mixture}) show(o);
  eng::Routine blend = runMachine({.loop = blenderSound,
                                   .seconds = kBlendSeconds,
                                   .working = {blenderJug},
                                   .unlit = {offSwitch}});
  co_await blend;
  for (GameObject* o : {mixtureLeft, mixtureRight, mixture}) show(o, false);
  if (auto* s = spriteOf(finalMixture)) s->setEnabled(true);
  // Both flags are needed on arrival: `useLid` reopens the lid branch, and `blendingDone` makes
  // that branch lift the lid. With the receiving bowl already in place, the jug has somewhere to
  // pour once the lid is off.
  eng::Routine in =
      slideIn({{beanBowl2, kReceiverIn}}, {.set = {&blendingDone, &useLid}, .wake = {lid}});
  co_await in;
}

// Up off the jug and over to its place; a press on the lid meanwhile lifts it again from where
// it is, and the end applies once.
eng::Routine blendingbeans::liftLidOff() {
  if (auto* s = SoundManager::shared(world())) s->PlayEffect(s->buttonClick);
  const Vec3 at = lid->position();
  // The path starts from the lid's present position. From its seat at y 1.4 it rises to 1.9, then
  // crosses to its rest, half a second for each leg.
  eng::Routine lift = liftLid({.lid = lid,
                               .sound = lidSound,
                               .path = {{at.x, at.y + 0.5f, 0}, kLidRest},
                               .legSeconds = 0.5f,
                               .overOthers = true,
                               .end = {.set = {&useJug},
                                       .clear = {&useLid},
                                       .wake = {blenderJug},
                                       .wakeState = "JellyEffect1"}});
  co_await lift;
}

// The jug tips over the bowl and the batter runs into it; then the bowl takes the middle.
eng::Routine blendingbeans::pourBatter() {
  GameObject* jug = blenderJug;
  dropped(indicator2);  // `stop` stays set: nothing can be picked any more
  co_await waitTween(tweens().move(jug, kJugPour, 1.0f));
  co_await waitTween(tweens().rotateBy(jug, 80, 1.0f));
  tint(finalMixture, {0, 0, 0, 0});
  tint(finalMixtureTilt, {255, 225, 225, 255});
  play(creamPS);
  // The two second fade spans the one second wait and the one second growth of the paste below, so
  // the jug empties just as the bowl fills.
  if (auto* s = spriteOf(finalMixtureTilt)) tweens().fade(s, 0, 2.0f);
  co_await waitSeconds(1.0f);
  playEffect(creamSound);
  co_await waitTween(tweens().scale(beanPaste, 1, 1.0f));
  halt(creamPS);
  // Cleared before the jug pointer is dropped, so reenableAnimations() never touches the jug after
  // it has gone.
  useJug = false;
  // Undoes the 80 degree tilt exactly, at twice the speed.
  co_await waitTween(tweens().rotateBy(jug, -80, 0.5f));
  play(completePS1);
  playEffect(completeSound);
  co_await waitTween(tweens().move(jug, previousPosition, 1.0f));
  for (GameObject* o : {jug, blender, lid}) show(o, false);
  blenderJug = nullptr;
  eng::Routine toMiddle =
      slideIn({{beanBowl2, kReceiverMiddle}}, {.opens = false, .finishes = true});
  co_await toMiddle;
}

// Each flag marks an item that is waiting for the player, so only that item gets its animation
// back.
void blendingbeans::reenableAnimations() {
  if (pourBeans) setAnimation(beanBowl, true);
  if (pourVeges) setAnimation(vegeBowl, true);
  if (useLid) setAnimation(lid, true);
  if (useJug) setAnimation(blenderJug, true);
}

}  // namespace game

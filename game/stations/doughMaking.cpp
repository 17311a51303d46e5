#include "game/stations/doughMaking.h"

#include "engine/core/world.h"
#include "game/stations/StationTable.h"

namespace game {

using eng::Access;

doughMaking::doughMaking() : Station(stationConfig("doughMaking")) {}

void doughMaking::describeStation(eng::Fields& f) {
  f.field("jug", jug);
  f.field("jugWater", jugWater);
  f.field("jugWater1", jugWater1);
  f.field("water", water);
  f.field("flourJug", flourJug);
  f.field("flour", flour);
  f.field("flourInBowl", flourInBowl);
  f.field("bowl", bowl);
  f.field("machine", machine);
  f.field("switchButton", switchButton);
  f.field("onlight", onlight);
  f.field("offlight", offlight);
  f.field("leftFlour", leftFlour);
  f.field("rightFlour", rightFlour);
  f.field("dough", dough);
  f.field("doughBowl", doughBowl);
  f.field("doughInBowl", doughInBowl);
  f.field("waterPouringSound", waterPouringSound);
  f.field("flourPouringSound", flourPouringSound);
  f.field("switchSound", switchSound);
  f.field("machineSound", machineSound);
  f.field("waterPS", waterPS);
  f.field("flourPS", flourPS);
  f.field("completePS1", completePS1);
  f.field("useJug", useJug, Access::Private);
  f.field("useFlourJug", useFlourJug, Access::Private);
  f.field("pickDough", pickDough, Access::Private);
}

void doughMaking::resetPhase() {
  useJug = false;
  useFlourJug = false;
  pickDough = false;
}

// The jug slides in; it can be taken once it has arrived.
eng::Routine doughMaking::open() {
  eng::Routine in = slideIn({{jug, {-3, -1, 0}}}, {.set = {&useJug}, .wake = {jug}});
  co_await in;
}

// The first candidate that applies is the only one tested: the switch waits for both pours.
void doughMaking::press() {
  if (jug) {
    if (hit(jug)) pick(jug, true, indicator);
  } else if (flourJug) {
    if (hit(flourJug)) pick(flourJug, true, indicator);
  } else if (switchButton) {
    if (hit(switchButton)) {
      show(indicator1, false);
      startRoutine(wait());
    }
  } else if (dough && pickDough) {
    // The dough doesn't lock the station, and it keeps wobbling while it is carried.
    if (hit(dough)) {
      pick(dough, false, indicator2);
      setAnimation(dough, true);
    }
  }
}

// The machine kneads; then the dough shows and its bowl slides in.
eng::Routine doughMaking::wait() {
  eng::Routine kneading =
      runMachine({.loop = machineSound, .seconds = 8.0f, .working = {machine, bowl}});
  co_await kneading;
  completeStep();
  show(leftFlour, false);
  show(rightFlour, false);
  show(dough);
  eng::Routine in = slideIn({{doughBowl, {3, -1, 0}}}, {.set = {&pickDough}, .wake = {dough}});
  co_await in;
}

bool doughMaking::targets() {
  eng::GameObject* item = selectedItem;
  const std::string& name = item->name;
  if (name == "jug back") {
    if (!overlaps(item, bowl)) return false;
    // The water in, the mug of flour slides in from the other side.
    startRoutine(pour(waterJug({&jug, jugWater, jugWater1, waterPS, waterPouringSound, water},
                               indicator, {-1.2f, 0.8f, 0})
                          .then({{flourJug, {3, -1, 0}}},
                                {.set = {&useFlourJug}, .wake = {flourJug}}, {&useJug})));
  } else if (name == "flour mug") {
    if (!overlaps(item, bowl)) return false;
    // The mug tips to the left; once it is home the switch is next.
    startRoutine(pour({.item = flourJug,
                       .hint = indicator,
                       .point = {1.5f, -0.05f, 0},
                       .angle = 60,
                       .particles = flourPS,
                       .shrinks = {flour},
                       .growSound = flourPouringSound,
                       .grows = {flourInBowl},
                       .field = &flourJug,
                       .clearWhenHome = {&useFlourJug},
                       .arrival = {.show = {indicator1}}}));
  } else if (name == "dough") {
    if (!overlaps(item, doughBowl)) return false;
    putDoughAway();
  } else {
    return false;
  }
  return true;
}

// The dough goes into its bowl, the machine is put away, the bowl takes the middle.
void doughMaking::putDoughAway() {
  show(dough, false);
  dropped(indicator2);
  dough = nullptr;
  show(doughInBowl);
  show(machine, false);
  show(bowl, false);
  play(completePS1);
  playEffect(completeSound);
  pickDough = false;
  startRoutine(slideIn({{doughBowl, {0, -1, 0}}}, {.opens = false, .finishes = true}));
}

void doughMaking::reenableAnimations() {
  if (useJug && jug) setAnimation(jug, true);
  if (useFlourJug && flourJug) setAnimation(flourJug, true);
  if (pickDough && dough) setAnimation(dough, true);
}

}  // namespace game

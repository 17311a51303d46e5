#include "game/stations/PotatoBoiling.h"

#include <algorithm>

#include "engine/core/world.h"
#include "game/stations/StationTable.h"

namespace game {

using eng::Access;
using eng::waitSeconds;

namespace {
const eng::Vec3 kSlideIn{-3.35f, -1, 0};  // where the jug and the tongs wait to be taken
}  // namespace

PotatoBoiling::PotatoBoiling() : Station(stationConfig("PotatoBoiling")) {}

void PotatoBoiling::describeStation(eng::Fields& f) {
  f.field("stove", stove);
  f.field("pot", pot);
  f.field("water", water);
  f.field("jug", jug);
  f.field("jugWater", jugWater);
  f.field("jugWater1", jugWater1);
  f.field("plate", plate);
  f.field("uncookedPotato", uncookedPotato);
  f.field("potato", potato);
  f.field("potatoR", potatoR);
  f.field("boiledPotato", boiledPotato);
  f.field("plate1", plate1);
  f.field("cookedPotato", cookedPotato);
  f.field("thong", thong);
  f.field("thongCollider", thongCollider);
  f.field("waterPouringSound", waterPouringSound);
  f.field("boilingSound", boilingSound);
  f.field("waterPS", waterPS);
  f.field("steamPS", steamPS);
  f.field("completePS1", completePS1);
  f.field("useJug", useJug, Access::Private);
  f.field("useThong", useThong, Access::Private);
  f.field("potatoPicked", potatoPicked, Access::Private);
  f.field("index", index, Access::Private);
}

void PotatoBoiling::resetPhase() {
  useJug = false;
  useThong = false;
  potatoPicked = false;
  index = 0;
}

// The press: the switch while it is in play, else the jug, a raw potato, or the tongs.
void PotatoBoiling::press() {
  if (pressSwitch()) return;
  if (jug) {
    if (hit(jug)) pick(jug, true, indicator1);
  } else if (!uncookedPotato.empty()) {
    pickFromList(uncookedPotato, firstHit(uncookedPotato), true, indicator1);
  } else if (thong && useThong) {
    if (hit(thong, true)) pick(thong, true, potatoPicked ? indicator2 : indicator1);
  }
}

// Lit: a moment later the jug slides in; it can be taken on its way.
void PotatoBoiling::switchedOn() { startRoutine(bringItem()); }

eng::Routine PotatoBoiling::bringItem() {
  co_await waitSeconds(1.0f);
  eng::Routine in = slideIn({{jug, kSlideIn}}, {.set = {&useJug}, .wake = {jug}, .opens = false});
  co_await in;
}

// Off: the tongs and the serving plate come; the tongs can be taken once the plate is there.
void PotatoBoiling::switchedOff() {
  startRoutine(slideIn({{thong, kSlideIn}, {plate1, {3.35f, -1, 0}}},
                       {.set = {&useThong}, .wake = {thong}}));
}

Grip PotatoBoiling::tongs() const {
  return {.grip = thongCollider,
          .hold = {-0.7f, -0.7f, 0},
          .order = 3,
          .emptyHint = indicator1,
          .fullHint = indicator2};
}

bool PotatoBoiling::targets() {
  eng::GameObject* item = selectedItem;
  if (item->name == "jug back") {
    if (!overlaps(item, pot)) return false;
    // After the water, the plate of raw potatoes; presses wait until it is there.
    startRoutine(pour(waterJug({&jug, jugWater, jugWater1, waterPS, waterPouringSound, water},
                               indicator1, {-0.85f, 2.1f, 0})
                          .then({{plate, {-3, -1, 0}}}, {.wake = uncookedPotato}, {&useJug})));
    return true;
  }
  if (std::find(uncookedPotato.begin(), uncookedPotato.end(), item) != uncookedPotato.end()) {
    if (!overlaps(item, pot)) return false;
    putPotato(item);
    return true;
  }
  if (item->name != "thong") return false;
  if (!potatoPicked) {
    const int i = lift(tongs(), boiledPotato);
    if (i < 0) return false;
    potatoPicked = true;
    index = i;
    return true;  // the tongs stay held, now carrying
  }
  if (static_cast<size_t>(index) >= boiledPotato.size()) return false;
  if (!handOver(tongs(), boiledPotato[static_cast<size_t>(index)], plate1, cookedPotato,
                completePS1))
    return false;
  deliver();
  return true;
}

// A raw potato goes in; the pot shows its own potatoes in their order, whichever was dropped.
void PotatoBoiling::putPotato(eng::GameObject* raw) {
  show(raw, false);
  std::erase(uncookedPotato, raw);
  dropped(indicator1);
  if (!potato.empty()) {
    show(potato.front());
    potatoR.push_back(potato.front());
    potato.erase(potato.begin());
  }
  playEffect(completeSound);
  for (eng::GameObject* o : uncookedPotato) setAnimation(o, true);
  if (potato.empty()) {
    // The last one: the water boils, and every potato shivers in it.
    play(completePS);
    play(steamPS);
    playLoop(boilingSound);
    setAnimation(pot, true);
    shiver(potatoR);
    shiver(boiledPotato);
    startRoutine(Cook());
  }
  stop = false;
}

eng::Routine PotatoBoiling::Cook() {
  show(plate, false);
  co_await waitSeconds(7.5f);
  halt(steamPS);
  stopLoop();
  stillShiver(potatoR);
  stillShiver(boiledPotato);
  completeStep();
  // The boiled potatoes wait under the raw ones, clear: now they show and the raw ones go.
  for (eng::GameObject* o : boiledPotato)
    if (auto* s = spriteOf(o)) tweens().fade(s, 1, 0.5f);
  for (eng::GameObject* o : potatoR)
    if (auto* s = spriteOf(o)) tweens().fade(s, 0, 0.5f);
  show(indicator);
  useSwitch = false;  // the switch is back in play, to turn the stove off
  stop = false;
}

// A potato is on the plate; after the last, the stove goes and the plate takes the middle.
void PotatoBoiling::deliver() {
  boiledPotato.erase(boiledPotato.begin() + index);
  potatoPicked = false;
  if (!boiledPotato.empty()) return;
  show(stove, false);
  show(pot, false);
  show(thong, false);
  thong = nullptr;
  useThong = false;
  startRoutine(slideIn({{plate1, {0, -1.3f, 0}}}, {.opens = false, .finishes = true}));
}

void PotatoBoiling::reenableAnimations() {
  if (std::find(uncookedPotato.begin(), uncookedPotato.end(), selectedItem) != uncookedPotato.end())
    for (eng::GameObject* o : uncookedPotato) setAnimation(o, true);
  if (useJug && jug) setAnimation(jug, true);
  if (useThong && thong) setAnimation(thong, true);
}

}  // namespace game

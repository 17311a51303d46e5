/*
 * Turns pointer input into pick, drag, drop and release for a station, and supplies the shared
 * helpers its steps are built from. `start` resets the phase and keeps presses locked until
 * `Appear` has waited and run `open`; from then on `update` routes each frame's pointer state to
 * one handler. A press may set `selectedItem` through `pick`, moves carry it and test its targets,
 * and a release puts it back. `stop` blocks new presses only, while `selectedItem` decides whether
 * moves and releases do anything. A drop clears `selectedItem`, so the later release leaves the
 * dropped item alone.
 */
#include "game/stations/Station.h"

#include <charconv>

#include "engine/core/world.h"
#include "game/game.h"
#include "game/objects.h"
#include "game/services/AdService.h"
#include "game/shell/SoundManager.h"

namespace game {

using eng::Access;

// Some names come from `config_`, so the same member can be bound under a different field name per
// station. The stove and spoon fields are listed only for stations whose config has them.
void Station::describe(eng::Fields& f) {
  f.field("selectedItem", selectedItem, Access::Private);
  f.field("previousPosition", previousPosition, Access::Private);
  f.field("stop", stop, Access::Private);
  f.field("location", location, Access::Private);
  f.field("lastPosition", lastPosition, Access::Private);
  f.field("completeSound", completeSound);
  f.field(config_.completeEffectField, completePS);
  f.field("endSound", endSound);
  f.field("endPS", endPS);
  f.field(config_.hintField, indicator);
  f.field("indicator1", indicator1);
  f.field("indicator2", indicator2);
  f.field("indicator3", indicator3);
  f.field(config_.nextButtonField, button);
  if (config_.hasStoveSwitch) {
    f.field("switchButton", switchButton);
    f.field("switchSound", switchSound);
    f.field("onlight", onlight);
    f.field("offlight", offlight);
    f.field("fire", fire);
    f.field("fireSound", fireSound);
    f.field("turnOn", turnOn, Access::Private);
    f.field("useSwitch", useSwitch, Access::Private);
  }
  if (config_.hasSpoonRest) f.field("occupied", occupied, Access::Private);
  describeStation(f);
}

void Station::start() {
  world().camera.aspect = 1.5f;
  // The shared flags are cleared before `resetPhase`, so a station can still give them other start
  // values there.
  turnOn = false;
  useSwitch = false;
  occupied = false;
  resetPhase();
  stop = true;
  startRoutine(Appear());
  if (auto* a = AnalyticsService::present(world())) a->SceneLoaded(config_.sceneEventName);
}

eng::Routine Station::Appear() {
  co_await eng::waitSeconds(config_.appearWait);
  co_await open();
}

eng::Routine Station::open() {
  show(indicator);
  stop = false;
  co_return;
}

void Station::update() {
  const eng::Input& in = world().input;
  if (in.pointerPressed())
    OnTouchBegin();
  else if (in.pointerReleased())
    OnTouchEnded();
  else if (in.pointerHeld())
    OnTouchMoved();
}

// `location` is refreshed even while locked; only the candidate test is skipped.
void Station::OnTouchBegin() {
  location = world().input.pointerWorld();
  location.z = 0;
  if (stop) return;
  press();
}

void Station::follow() { selectedItem->setPosition(location); }

// `stop` is deliberately not tested here: a pick with `lockWhileHeld` sets it, and the held item
// must still follow the pointer.
void Station::OnTouchMoved() {
  if (!selectedItem) return;
  location = world().input.pointerWorld();
  location.z = 0;
  follow();
  if (!selectedItem) return;  // a station's follow may have ended the hold
  // The targets are tested only when the item has moved since the last test that ended without a
  // drop, so a still pointer doesn't repeat them each frame.
  if (eng::distance(lastPosition, selectedItem->position()) == 0) return;
  if (targets()) return;
  // `targets` can return false and still have cleared the hold, hence the second null test.
  if (selectedItem) lastPosition = selectedItem->position();
}

void Station::OnTouchEnded() {
  if (!selectedItem) return;
  reenableAnimations();
  // `letGo` runs while the item is still where it was released and still held; the move home comes
  // after it.
  letGo(selectedItem);
  hideIndicators();
  if (config_.hasSpoonRest && selectedItem->name == "spoon" && occupied)
    selectedItem->setPosition(config_.spoonRest);
  else
    selectedItem->setPosition(previousPosition);
  setLayer(selectedItem, eng::DrawLayer::Default);
  stopLoop();
  selectedItem = nullptr;
  stop = false;
  afterRelease();
}

// A null item, or one without the component asked for, is simply never hit.
bool Station::hit(const eng::GameObject* item, bool useCollider) const {
  if (!item) return false;
  std::optional<eng::Bounds> b;
  if (useCollider) {
    if (auto* c = item->get<eng::BoxCollider>()) b = c->bounds();
  } else if (auto* s = item->get<eng::Sprite>()) {
    b = s->bounds();
  }
  return b && b->contains(location);
}

bool Station::overlaps(const eng::GameObject* item, const eng::GameObject* target,
                       bool itemCollider) const {
  if (!item || !target) return false;
  std::optional<eng::Bounds> ib;
  if (itemCollider) {
    if (auto* c = item->get<eng::BoxCollider>()) ib = c->bounds();
  } else if (auto* s = item->get<eng::Sprite>()) {
    ib = s->bounds();
  }
  auto tb = target->bounds();
  return ib && tb && tb->intersects(*ib);
}

void Station::pick(eng::GameObject* item, bool lockWhileHeld, eng::GameObject* hint,
                   std::initializer_list<eng::GameObject*> quiet) {
  setAnimation(item, false);
  for (eng::GameObject* o : quiet) setAnimation(o, false);
  pickWobbling(item, lockWhileHeld, hint);
}

// Its animation is left alone: switching it off and on again would start its wobble anew.
void Station::pickWobbling(eng::GameObject* item, bool lockWhileHeld, eng::GameObject* hint) {
  // The lock is set here and lifted by the release; after a drop the release returns early, so the
  // station's own step has to reopen input.
  stop = lockWhileHeld;
  selectedItem = item;
  // Nothing but the finger moves a held item: a slide still under way lets go of it.
  world().tweens.releasePosition(item);
  show(hint);
  if (auto* s = SoundManager::shared(world())) s->PlayEffect(s->buttonClick);
  setLayer(item, eng::DrawLayer::Drag);
  // Read after the slide is released and before the first `follow`, so an item caught halfway
  // through a slide returns to that halfway point.
  previousPosition = item->position();
}

void Station::pickSpoon(eng::GameObject* spoon, eng::GameObject* emptyHint,
                        eng::GameObject* fullHint) {
  if (!occupied) {
    pick(spoon, true, emptyHint);
    return;
  }
  // `pick` overwrites `previousPosition` with the spoon's current place. If the spoon was taken
  // empty from A and now rests full at B, restoring the saved value keeps A as its home.
  eng::Vec3 home = previousPosition;
  pick(spoon, true, fullHint ? fullHint : indicator2);
  previousPosition = home;
}

// False lets the caller go on to its other candidates; true ends the press, even on a miss.
bool Station::pressSwitch() {
  if (!switchButton || useSwitch) return false;
  if (!hit(switchButton)) return true;  // the switch is the only candidate: a miss ends the press
  playEffect(switchSound);
  show(indicator, false);
  if (!turnOn) {
    show(fire);
    setAnimation(fire, true);
    if (fireSound) fireSound->setEnabled(true);
    turnOn = true;
    // Takes the switch out of play while the flame burns: the off branch can be reached only after
    // `useSwitch` has been cleared again.
    useSwitch = true;
    show(onlight);
    show(offlight, false);
    switchedOn();
  } else {
    turnOn = false;
    // With no button left, later calls return false at once and the press goes to the other
    // candidates.
    switchButton = nullptr;  // used up
    show(onlight, false);
    show(offlight);
    useSwitch = false;
    show(fire, false);
    setAnimation(fire, false);
    if (fireSound) fireSound->setEnabled(false);
    switchedOff();
  }
  return true;
}

void Station::TaskComplete() {
  if (auto* s = SoundManager::shared(world())) {
    s->PlayEffect(endSound);
    // The particles play with or without a sound manager; only the sounds depend on it.
    if (endPS) endPS->play();
    s->PlayCheer();
  } else if (endPS) {
    endPS->play();
  }
}

void Station::finish() {
  TaskComplete();
  startRoutine(nextScene());
}

eng::Routine Station::nextScene() {
  co_await eng::waitSeconds(1.0f);
  show(button);
  nextButtonShown();
}

// Walks the whole subtree with an explicit stack, so sprites on children change layer along with
// the item.
void Station::setLayer(eng::GameObject* item, eng::DrawLayer layer) {
  if (!item) return;
  std::vector<eng::GameObject*> stack{item};
  while (!stack.empty()) {
    eng::GameObject* o = stack.back();
    stack.pop_back();
    for (auto& c : o->components())
      if (auto* s = eng::GameObject::cast<eng::Sprite>(c.get())) s->layer = layer;
    for (eng::GameObject* ch : o->children()) stack.push_back(ch);
  }
}

void Station::dropped(eng::GameObject* hint) {
  // Must be read before `selectedItem` is cleared, or the last drop would be recorded as null.
  lastDropped_ = selectedItem;
  ++drops_;
  selectedItem = nullptr;
  show(hint, false);
}

void Station::logNumber(float v) {
  char buf[32];
  auto res = std::to_chars(buf, buf + sizeof buf, v);
  // `to_chars` writes no terminator, so the string is built from the range it reports.
  world().log.info(std::string(buf, res.ptr));
}

eng::TweenId Station::scaleTo(const ScaleTo& s, float seconds) {
  if (!s.object) return {};
  const eng::Vec3 now = s.object->localScale();
  // Axes not named keep their present scale: from (1, 1, 1), a target of (2, 3, 4) with only X and
  // Z named tweens to (2, 1, 4).
  const eng::Vec3 to{s.axes & ScaleTo::X ? s.to.x : now.x, s.axes & ScaleTo::Y ? s.to.y : now.y,
                     s.axes & ScaleTo::Z ? s.to.z : now.z};
  return tweens().scale(s.object, to, seconds);
}

void Station::setAnimation(eng::GameObject* item, bool on) { game::setAnimation(item, on); }

void Station::show(eng::GameObject* o, bool on) { setActive(o, on); }

void Station::scaleNow(eng::GameObject* o, eng::Vec3 scale) {
  if (o) o->setLocalScale(scale);
}

void Station::tint(eng::GameObject* o, eng::Color c) {
  if (auto* s = spriteOf(o)) s->color = c;
}

eng::Sprite* Station::spriteOf(eng::GameObject* o) { return o ? o->get<eng::Sprite>() : nullptr; }

void Station::play(eng::ParticleEffect* p) {
  if (p) p->play();
}

void Station::halt(eng::ParticleEffect* p) {
  if (p) p->stop();
}

void Station::completeStep() {
  play(completePS);
  playEffect(completeSound);
}

void Station::hideIndicators() {
  for (eng::GameObject* i : {indicator, indicator1, indicator2, indicator3}) show(i, false);
}

void Station::playEffect(const eng::AudioClip* clip) {
  if (auto* s = SoundManager::shared(world())) s->PlayEffect(clip);
}
void Station::playLoop(const eng::AudioClip* clip) {
  if (auto* s = SoundManager::shared(world())) s->PlayLoop(clip);
}
void Station::stopLoop() {
  if (auto* s = SoundManager::shared(world())) s->StopLoop();
}

}  // namespace game

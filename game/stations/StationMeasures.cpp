// The per-frame measures and picks that stations share: meters, the reference point, the clamp
// box, picks from a list of like items, and the tools that carry one item at a time.
#include <algorithm>

#include "engine/core/world.h"
#include "game/stations/Station.h"

namespace game {

using eng::GameObject;

// Handles the frame-by-frame arithmetic and choices behind a station's tools; whatever takes time
// is left to tweens and routines. Meter values, thresholds and reference points belong to the
// caller and are changed through references or pointers, so one function serves many meters.
// Searches return an index in list order, or -1, which feeds a pick or the carrying trip, where
// carryOne() switches between lift() and handOver(). selectedItem is the tool in hand, and
// followMeter() needs it set.
MeterTick Station::advance(const Meter& m, float& value, bool counted, float* threshold,
                           float* mirror) {
  MeterTick t;
  if (counted) {
    t.counted = true;
    value += m.step;
    if (mirror) *mirror -= m.step;
  }
  // Thresholds are tested on every frame that reaches the meter, counted or not; one a frame.
  if (threshold && value >= *threshold) {
    // With the threshold and its rise both 0.25, a value reaching 0.25 reports 0.25 as passed and
    // moves the threshold to 0.5. With a rise of 0 the threshold stays put and is reported on
    // every call while the value is at or above it.
    t.threshold = true;
    t.passed = *threshold;
    *threshold += m.thresholdRise;
  }
  // The sign of the step picks the direction, and a step of 0 counts as upward. The value isn't
  // clamped, so it may end slightly beyond full.
  t.full = m.step >= 0 ? value >= m.full : value <= m.full;
  return t;
}

// With `a` at 0 the call stores the reference and returns false, the distance being zero. A later
// call at least 0.00001 units away resets `a` and returns true, so the next one takes a new
// reference: steady motion gives false, true, false, true.
bool Station::movedSinceReference(int& a, eng::Vec3& cpos, eng::Vec3 at) {
  if (a == 0) {
    cpos = at;
    a = 1;
  }
  if ((cpos - at).sqrMagnitude() >= 1e-10f) a = 0;
  return a == 0;
}

void Station::followMeter(int& a, eng::Vec3& cpos, bool inBox, const ClampBox& box) {
  // Tested before the tool is moved, so it compares the position the tool had on entry. The result
  // is left in `a` for the station to read.
  movedSinceReference(a, cpos, selectedItem->position());
  selectedItem->setPosition(inBox ? box.clamp(location) : location);
}

eng::Vec3 ClampBox::clamp(eng::Vec3 p) const {
  // std::clamp requires left <= right and bottom <= top; z passes through unchanged.
  return {std::clamp(p.x, left, right), std::clamp(p.y, bottom, top), p.z};
}

void Station::takeTurns(const std::vector<GameObject*>& pictures, int& n, int first, int second,
                        std::initializer_list<int> keep) {
  auto at = [&pictures](int i) {
    return i >= 0 && static_cast<size_t>(i) < pictures.size() ? pictures[static_cast<size_t>(i)]
                                                              : nullptr;
  };
  show(at(n), false);
  // Any n other than first leads to first: starting at 0 with the pair 1 and 2, n runs 1, 2, 1, 2.
  n = n == first ? second : first;
  show(at(n));
  // Shown last, so a picture listed in `keep` stays visible even if it was the one just hidden.
  for (int k : keep) show(at(k));
}

int Station::firstHit(const std::vector<GameObject*>& items, bool useCollider) const {
  for (size_t i = 0; i < items.size(); ++i)
    if (hit(items[i], useCollider)) return static_cast<int>(i);
  return -1;
}

int Station::firstOverlap(const std::vector<GameObject*>& items, const GameObject* with) const {
  for (size_t i = 0; i < items.size(); ++i)
    if (overlaps(items[i], with)) return static_cast<int>(i);
  return -1;
}

void Station::pickFromList(const std::vector<GameObject*>& items, int i, bool lock,
                           GameObject* hint) {
  // A -1 from firstHit() or firstOverlap() can be passed straight in and picks nothing.
  if (i < 0 || static_cast<size_t>(i) >= items.size()) return;
  pick(items[static_cast<size_t>(i)], lock, hint);
  for (GameObject* o : items) setAnimation(o, false);
}

bool Station::dropInto(GameObject* item, std::vector<GameObject*>& items,
                       std::vector<GameObject*>& inside, std::vector<GameObject*>& shown,
                       GameObject* hint) {
  show(item, false);
  // Removed before the loop below, so the dropped item isn't animated again with those still
  // waiting.
  std::erase(items, item);
  dropped(hint);
  if (!inside.empty()) {
    show(inside.front());
    shown.push_back(inside.front());
    inside.erase(inside.begin());
  }
  playEffect(completeSound);
  for (GameObject* o : items) setAnimation(o, true);
  stop = false;
  // Also true when `inside` was empty on entry. Input is open by now in either case, so a caller
  // that ends the step here must shut it again.
  return inside.empty();
}

int Station::lift(const Grip& g, const std::vector<GameObject*>& items) {
  const int i = firstOverlap(items, g.grip);
  if (i < 0 || !selectedItem) return i;
  GameObject* carried = items[static_cast<size_t>(i)];
  show(g.emptyHint, false);
  show(g.fullHint);
  // Parented first, because the hold point is a local position in the tool's space.
  carried->setParent(selectedItem);
  carried->setLocalPosition(g.hold);
  setLayer(carried, eng::DrawLayer::Drag);
  if (g.order >= 0)
    if (auto* s = spriteOf(carried)) s->order = g.order;
  stopLoop();
  if (g.liftChimes) playEffect(completeSound);
  return i;
}

bool Station::handOver(const Grip& g, GameObject* carried, const GameObject* target,
                       std::vector<GameObject*>& placed, eng::ParticleEffect* done) {
  if (!selectedItem || !overlaps(g.grip, target, true)) return false;
  show(g.fullHint, false);
  show(carried, false);
  if (!placed.empty()) {
    show(placed.front());
    placed.erase(placed.begin());
  }
  // Kept in a local because the hold ends on the next line, while the tool may still have to be
  // sent home.
  GameObject* tool = selectedItem;
  selectedItem = nullptr;
  if (g.homeAtOnce) {
    tool->setPosition(previousPosition);  // without a tween
    setLayer(tool, eng::DrawLayer::Default);
    stop = false;
  }
  play(done);
  playEffect(completeSound);
  return true;
}

bool Station::carryOne(Carry c) {
  // One call does at most one half of the trip: a lift returns at once, so the hand-over is first
  // tested on a later call.
  if (!*c.carrying) {
    const int i = lift(c.grip, *c.items);
    if (i < 0) return false;
    *c.carrying = true;
    *c.carried = (*c.items)[static_cast<size_t>(i)];
    return true;  // the tool stays held, carrying it
  }
  if (!handOver(c.grip, *c.carried, c.target, *c.placed, c.done)) return false;
  // The item stays in the list while it is carried and leaves only here. The end of the station
  // depends on `placed` running out, not on this list.
  std::erase(*c.items, *c.carried);
  *c.carrying = false;
  if (!c.placed->empty()) return true;
  // The last one is there: the tool and the rest are put away and the station ends.
  stop = true;
  for (GameObject* o : c.putAway) show(o, false);
  startRoutine(slideIn({c.toMiddle}, {.opens = false, .finishes = true}));
  return true;
}

void Station::shiver(const std::vector<GameObject*>& items, float dx, float seconds) {
  for (GameObject* o : items) {
    if (!o) continue;
    const eng::Vec3 p = o->position();
    // Each loop starts again from the first position: an item at x = 2 with dx 0.05 drifts to
    // 2.05, then jumps back to 2.
    tweens().move(o, {p.x + dx, p.y, 0}, seconds).loops(-1, eng::LoopType::Restart);
  }
}

// Nothing here puts an item back where its shiver began, so it may rest up to dx away.
void Station::stillShiver(const std::vector<GameObject*>& items) {
  for (GameObject* o : items)
    if (o) tweens().pause(o);
}

}  // namespace game

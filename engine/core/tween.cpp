/*
 * Runs timed changes of position, rotation, scale, colour or a custom float. A factory such as
 * move() appends a Tween through make() and hands back a builder that configures it by id;
 * update() then reads the start value on the first step after any delay, advances the clock and
 * writes the blended value. The tweens sit in one vector sorted by id, which find() relies on for
 * its binary search. Callbacks may add or kill tweens during update(), so killed ones are only
 * marked dead there and erased once the pass ends.
 */
#include "engine/core/tween.h"

#include <algorithm>

#include "engine/core/components.h"
#include "engine/core/object.h"

namespace eng {

// Like the other setters, this looks the tween up by id on each call, because a pointer into the
// vector would go stale when it grows. If the tween has finished or been killed, the call does
// nothing.
TweenBuilder& TweenBuilder::ease(Ease e) {
  if (auto* t = tweens_.find(id_)) t->ease = e;
  return *this;
}
TweenBuilder& TweenBuilder::loops(int count, LoopType type) {
  if (auto* t = tweens_.find(id_)) {
    // Zero becomes one pass. A negative count is kept as it is, and update() never treats any pass
    // of such a tween as the last.
    t->loops = count == 0 ? 1 : count;
    t->loopType = type;
  }
  return *this;
}
TweenBuilder& TweenBuilder::delay(float seconds) {
  // Paused tweens do not use up their delay, and the start value is not read until the delay has
  // run out.
  if (auto* t = tweens_.find(id_)) t->delayLeft = seconds;
  return *this;
}
TweenBuilder& TweenBuilder::onComplete(std::function<void()> f) {
  if (auto* t = tweens_.find(id_)) t->onComplete = std::move(f);
  return *this;
}
TweenBuilder& TweenBuilder::realtime(bool unscaled) {
  if (auto* t = tweens_.find(id_)) t->unscaled = unscaled;
  return *this;
}
TweenBuilder& TweenBuilder::relative() {
  // The flag is read once, in start(), so it has to be set before the tween's first step; later it
  // changes nothing.
  if (auto* t = tweens_.find(id_)) t->isRelative = true;
  return *this;
}

TweenBuilder Tweens::make(GameObject* target, void* component, TweenProperty p, Vec3 to, Color toC,
                          float seconds) {
  Tween t;
  // Ids rise by one and tweens are appended, so the vector stays sorted by id. Inserting elsewhere
  // or reordering it would break find(). Counting starts at 1, which leaves 0 for an empty
  // TweenId.
  t.id = nextId_++;
  t.target = target;
  t.component = component;
  t.property = p;
  t.toV = to;
  t.toC = toC;
  // A negative length becomes 0, and a single-pass tween of length 0 reaches its end value on its
  // first step.
  t.duration = std::max(0.0f, seconds);
  tweens_.push_back(std::move(t));
  return TweenBuilder(*this, TweenId{tweens_.back().id});
}

TweenBuilder Tweens::move(GameObject* o, Vec3 to, float s) {
  return make(o, nullptr, TweenProperty::Position, to, {}, s);
}
TweenBuilder Tweens::moveLocal(GameObject* o, Vec3 to, float s) {
  return make(o, nullptr, TweenProperty::LocalPosition, to, {}, s);
}
TweenBuilder Tweens::moveX(GameObject* o, float x, float s) {
  auto b = make(o, nullptr, TweenProperty::Position, {x, 0, 0}, {}, s);
  // The zeros given for y and z are placeholders: with axes at 1, start() replaces them with the
  // object's own y and z.
  find(b.id())->axes = 1;
  return b;
}
TweenBuilder Tweens::moveY(GameObject* o, float y, float s) {
  auto b = make(o, nullptr, TweenProperty::Position, {0, y, 0}, {}, s);
  find(b.id())->axes = 2;
  return b;
}
TweenBuilder Tweens::rotateBy(GameObject* o, float degrees, float s) {
  return rotateBy(o, Vec3{0, 0, degrees}, s);
}
// The end is worked out when the tween starts, not here. From 350 degrees, a turn by 90 aims at
// 440 and not at 80, so the blend keeps turning the same way.
TweenBuilder Tweens::rotateBy(GameObject* o, Vec3 degrees, float s) {
  auto b = make(o, nullptr, TweenProperty::LocalEuler, degrees, {}, s);
  b.relative();
  return b;
}
TweenBuilder Tweens::rotateTo(GameObject* o, Vec3 euler, float s) {
  return make(o, nullptr, TweenProperty::LocalEuler, euler, {}, s);
}
TweenBuilder Tweens::scale(GameObject* o, float u, float s) { return scale(o, Vec3{u, u, u}, s); }
TweenBuilder Tweens::scale(GameObject* o, Vec3 to, float s) {
  return make(o, nullptr, TweenProperty::LocalScale, to, {}, s);
}
// Alpha travels in the x part of the vector fields, so fades share the Vec3 blend in apply().
// Colour tweens use fromC and toC instead.
TweenBuilder Tweens::fade(Sprite* sp, float a, float s) {
  return make(&sp->object(), sp, TweenProperty::SpriteAlpha, {a, 0, 0}, {}, s);
}
TweenBuilder Tweens::color(Sprite* sp, Color c, float s) {
  return make(&sp->object(), sp, TweenProperty::SpriteColor, {}, c, s);
}
TweenBuilder Tweens::fade(UIImage* im, float a, float s) {
  return make(&im->object(), im, TweenProperty::ImageAlpha, {a, 0, 0}, {}, s);
}
TweenBuilder Tweens::color(UIImage* im, Color c, float s) {
  return make(&im->object(), im, TweenProperty::ImageColor, {}, c, s);
}
TweenBuilder Tweens::fade(UIText* tx, float a, float s) {
  return make(&tx->object(), tx, TweenProperty::TextAlpha, {a, 0, 0}, {}, s);
}
TweenBuilder Tweens::value(GameObject* owner, float from, float to, float s,
                           std::function<void(float)> set) {
  auto b = make(owner, nullptr, TweenProperty::Custom, {to, 0, 0}, {}, s);
  Tween* t = find(b.id());
  // The start value is set here because start() has nothing to read for a Custom tween and leaves
  // fromV alone.
  t->fromV = {from, 0, 0};
  t->setter = std::move(set);
  return b;
}

Tweens::Tween* Tweens::find(TweenId id) {
  // Binary search for the first id not below the wanted one. A dead tween still waiting to be
  // erased counts as not found, so isActive() turns false as soon as a tween is killed.
  auto it = std::lower_bound(tweens_.begin(), tweens_.end(), id.value,
                             [](const Tween& t, unsigned long long v) { return t.id < v; });
  return it != tweens_.end() && it->id == id.value && !it->dead ? &*it : nullptr;
}
const Tweens::Tween* Tweens::find(TweenId id) const { return const_cast<Tweens*>(this)->find(id); }

// Fixes both ends of the blend, on the first step after the delay or when kill() completes a tween
// early. A delayed tween therefore begins from wherever the object is by then, not from where it
// was when the tween was made.
void Tweens::start(Tween& t) {
  t.started = true;
  GameObject& o = *t.target;
  switch (t.property) {
    case TweenProperty::Position:
      t.fromV = o.position();
      break;
    case TweenProperty::LocalPosition:
      t.fromV = o.localPosition();
      break;
    case TweenProperty::LocalEuler:
      t.fromV = o.localEuler();
      break;
    case TweenProperty::LocalScale:
      t.fromV = o.localScale();
      break;
    case TweenProperty::SpriteAlpha:
      t.fromV.x = static_cast<Sprite*>(t.component)->color.a;
      break;
    case TweenProperty::SpriteColor:
      t.fromC = static_cast<Sprite*>(t.component)->color;
      break;
    case TweenProperty::ImageAlpha:
      t.fromV.x = static_cast<UIImage*>(t.component)->color.a;
      break;
    case TweenProperty::ImageColor:
      t.fromC = static_cast<UIImage*>(t.component)->color;
      break;
    case TweenProperty::TextAlpha:
      t.fromV.x = static_cast<UIText*>(t.component)->color.a;
      break;
    case TweenProperty::Custom:
      break;
  }
  // Relative first: moveX/moveY then keep the untouched axes where they start.
  if (t.isRelative) t.toV = t.fromV + t.toV;
  // With a start of (2, 5, 0), a relative moveX by 3 first gives (5, 5, 0), and y and z then match
  // the start. In the opposite order y would be added twice and end at 10.
  if (t.axes == 1) t.toV = {t.toV.x, t.fromV.y, t.fromV.z};
  if (t.axes == 2) t.toV = {t.fromV.x, t.toV.y, t.fromV.z};
}

void Tweens::apply(Tween& t, float p) {
  // Set by releasePosition(): the value is no longer written, but update() goes on counting time
  // and runs the completion.
  if (t.silent) return;
  GameObject& o = *t.target;
  Vec3 v = lerp(t.fromV, t.toV, p);
  switch (t.property) {
    case TweenProperty::Position:
      o.setPosition(v);
      break;
    case TweenProperty::LocalPosition:
      o.setLocalPosition(v);
      break;
    case TweenProperty::LocalEuler:
      o.setLocalEuler(v);
      break;
    case TweenProperty::LocalScale:
      o.setLocalScale(v);
      break;
    case TweenProperty::SpriteAlpha:
      static_cast<Sprite*>(t.component)->color.a = v.x;
      break;
    case TweenProperty::SpriteColor:
      static_cast<Sprite*>(t.component)->color = lerp(t.fromC, t.toC, p);
      break;
    case TweenProperty::ImageAlpha:
      static_cast<UIImage*>(t.component)->color.a = v.x;
      break;
    case TweenProperty::ImageColor:
      static_cast<UIImage*>(t.component)->color = lerp(t.fromC, t.toC, p);
      break;
    case TweenProperty::TextAlpha:
      static_cast<UIText*>(t.component)->color.a = v.x;
      break;
    case TweenProperty::Custom:
      if (t.setter) t.setter(v.x);
      break;
  }
}

void Tweens::update(float dt, float unscaledDt) {
  // While this is set, both kill() overloads only mark tweens dead, so nothing is erased and the
  // indexes below n stay valid.
  updating_ = true;
  // Tweens made during this update (in a completion) first move on the next one.
  const size_t n = tweens_.size();
  for (size_t i = 0; i < n; ++i) {
    Tween* t = &tweens_[i];
    if (t->dead || t->paused) continue;
    double step = t->unscaled ? unscaledDt : dt;
    if (t->delayLeft > 0) {
      t->delayLeft -= step;
      if (t->delayLeft > kTimeEpsilon) continue;
      // Time left over after the delay goes into the tween. A delay of 0.1 met by a step of 0.25
      // leaves 0.15 to play. The max covers a remainder inside the epsilon, which would give a
      // negative step.
      step = std::max(0.0, -t->delayLeft);
      t->delayLeft = 0;
    }
    if (!t->started) start(*t);
    t->elapsed += step;
    bool finished = false;
    float progress;
    // Each turn uses up one finished pass, so a long step can cross several. With duration 1, 3
    // loops and elapsed 2.3, two passes come off, loopsDone is 2 and 0.3 remains to be eased.
    for (;;) {
      // The epsilon ends a pass that rounding has left a hair short, which would otherwise cost
      // one more frame.
      if (t->duration <= 0 || t->elapsed + kTimeEpsilon >= t->duration) {
        bool last = t->loops >= 0 && t->loopsDone + 1 >= t->loops;
        if (last) {
          finished = true;
          // The last step skips the ease curve and lands exactly on an end. A Yoyo tween with 2
          // loops has loopsDone at 1 here, so it finishes back at its start value.
          progress = (t->loopType == LoopType::Yoyo && t->loopsDone % 2 == 1) ? 0.0f : 1.0f;
          break;
        }
        ++t->loopsDone;
        // Because of the epsilon, elapsed may be slightly below duration, hence the clamp at 0.
        t->elapsed = t->duration > 0 ? std::max(0.0, t->elapsed - t->duration) : 0;
        // A tween without length counts one pass a frame. Going round again instead would never
        // leave the loop when the loops are endless.
        if (t->duration <= 0) {
          progress = 1;
          break;
        }
        continue;
      }
      float x = static_cast<float>(t->elapsed / t->duration);
      // Mirrored before easing, so the way back retraces the same curve.
      if (t->loopType == LoopType::Yoyo && t->loopsDone % 2 == 1) x = 1 - x;
      progress = eng::ease(t->ease, x);
      break;
    }
    apply(*t, progress);
    t = &tweens_[i];  // a value tween's setter may have started tweens and moved the list
    if (finished) {
      // Marked dead before the callback, so inside its own completion the tween is already
      // inactive.
      t->dead = true;
      needsCompact_ = true;
      if (t->onComplete) {
        // The function is moved out first because a tween added by the callback can reallocate the
        // vector that held it.
        auto cb = std::move(t->onComplete);
        cb();  // may add tweens: `t` is not used after this
      }
    }
  }
  updating_ = false;
  if (needsCompact_) {
    // erase_if keeps the order of the rest, which find() needs.
    std::erase_if(tweens_, [](const Tween& t) { return t.dead; });
    needsCompact_ = false;
  }
}

bool Tweens::isActive(TweenId id) const { return find(id) != nullptr; }

// Drops one tween without running its completion. An unknown or finished id is ignored.
void Tweens::kill(TweenId id) {
  if (Tween* t = find(id)) {
    t->dead = true;
    needsCompact_ = true;
  }
  if (!updating_ && needsCompact_) {
    std::erase_if(tweens_, [](const Tween& t) { return t.dead; });
    needsCompact_ = false;
  }
}

void Tweens::kill(const GameObject* target, bool complete) {
  // Completions are gathered and run after the loop, since one that adds a tween would invalidate
  // the iteration.
  std::vector<std::function<void()>> completions;
  for (Tween& t : tweens_) {
    if (t.dead || t.target != target) continue;
    if (complete) {
      // A tween still in its delay has no start or final end value yet, so these are filled in
      // before the jump to progress 1.
      if (!t.started) start(t);
      apply(t, 1);
      if (t.onComplete) completions.push_back(std::move(t.onComplete));
    }
    t.dead = true;
    needsCompact_ = true;
  }
  if (!updating_ && needsCompact_) {
    std::erase_if(tweens_, [](const Tween& t) { return t.dead; });
    needsCompact_ = false;
  }
  for (auto& f : completions) f();
}

// Marks just the tweens that exist now; one made later for the same target runs. Pauses are not
// counted, so a single resume() undoes several.
void Tweens::pause(const GameObject* target) {
  for (Tween& t : tweens_)
    if (t.target == target) t.paused = true;
}
void Tweens::resume(const GameObject* target) {
  for (Tween& t : tweens_)
    if (t.target == target) t.paused = false;
}
// Nothing clears the silent flag again, but a movement tween made afterwards writes the position
// as usual.
void Tweens::releasePosition(const GameObject* target) {
  for (Tween& t : tweens_)
    if (t.target == target && !t.dead &&
        (t.property == TweenProperty::Position || t.property == TweenProperty::LocalPosition))
      t.silent = true;
}

size_t Tweens::count() const {
  size_t n = 0;
  // Dead tweens can still be in the list during update(), so the size of the vector would be too
  // high.
  for (const Tween& t : tweens_) n += !t.dead;
  return n;
}

}  // namespace eng

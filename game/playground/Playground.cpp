/*
 * Runs a small scene in which a pot is dragged onto a stove and a button plays a short
 * celebration. Each frame, update moves the pot between resting, held and snapped, and release
 * sends it home when it is let go short of the stove. The celebration is a routine that shares
 * chainRunning_ with update, so the pot can't be picked up while it plays.
 */
#include "game/playground/Playground.h"

#include "engine/core/world.h"

namespace game {

using eng::Access;

void Playground::describe(eng::Fields& f) {
  f.field("pot", pot);
  f.field("stove", stove);
  f.field("glow", glow);
  f.field("hint", hint);
  f.field("sparkles", sparkles);
  f.field("sfx", sfx);
  f.field("pickClip", pickClip);
  f.field("snapClip", snapClip);
  f.field("dropClip", dropClip);
  f.field("button", button);
  f.field("message", message);
  f.field("snapOffset", snapOffset);
  f.field("held", held_, Access::Private);
  f.field("snapped", snapped_, Access::Private);
  f.field("chains", chains_, Access::Private);
}

void Playground::start() {
  world().camera.aspect = 1.5f;
  if (pot) restPosition_ = pot->position();
  if (glow) glow->setActive(false);
  if (button)
    button->addListener([this] {
      // Ignores presses while a celebration runs, since two at once would both tween the pot's
      // scale and rotation.
      if (!chainRunning_) startRoutine(celebrate());
    });
}

void Playground::update() {
  if (!pot || !stove) return;
  eng::Input& in = world().input;
  eng::Vec3 p = in.pointerWorld();
  if (in.pointerPressed() && !snapped_ && !chainRunning_) {
    auto b = pot->bounds();
    if (b && b->contains(p)) {
      held_ = true;
      // Stops a return move still running from an earlier drop, which would pull the pot away from
      // the pointer.
      tweens().kill(pot);
      if (auto* a = pot->get<eng::AttentionAnimation>()) a->setEnabled(false);
      if (auto* s = pot->get<eng::Sprite>()) s->layer = eng::DrawLayer::Drag;
      if (sfx) sfx->playOneShot(pickClip);
      if (hint) hint->setActive(false);
      if (glow) glow->setActive(true);
    }
  } else if (in.pointerHeld() && held_) {
    // The pointer's world position has z = 0, so the pot keeps the depth it had at the start.
    pot->setPosition({p.x, p.y, restPosition_.z});
    auto pb = pot->bounds();
    auto sb = stove->bounds();
    if (pb && sb && pb->intersects(*sb)) {
      // The pot settles on the burner the moment it touches the stove.
      held_ = false;
      // Clearing held_ keeps the later pointer release from sending the pot home, and snapped_
      // bars another pick-up.
      snapped_ = true;
      if (glow) glow->setActive(false);
      if (auto* s = pot->get<eng::Sprite>()) s->layer = eng::DrawLayer::Default;
      tweens().move(pot, stove->position() + snapOffset, 0.25f).ease(eng::Ease::OutBack);
      if (sparkles) sparkles->play();
      if (sfx) sfx->playOneShot(snapClip);
      if (message) message->text = "Lovely! The pot is on the stove.";
    }
  } else if (in.pointerReleased() && held_) {
    release();
  }
}

void Playground::release() {
  held_ = false;
  if (glow) glow->setActive(false);
  if (auto* s = pot->get<eng::Sprite>()) s->layer = eng::DrawLayer::Default;
  if (sfx) sfx->playOneShot(dropClip);
  // The wobble and the hint come back only once the pot has arrived.
  tweens().move(pot, restPosition_, 0.3f).onComplete([this] {
    if (auto* a = pot->get<eng::AttentionAnimation>()) a->setEnabled(true);
    if (hint) hint->setActive(true);
  });
}

eng::Routine Playground::celebrate() {
  chainRunning_ = true;
  ++chains_;
  if (button) button->interactable = false;
  // Kept so that the last tween restores the exact starting scale. The turns of 12, -24 and 12
  // degrees add up to zero, so the pot also ends upright as it began.
  eng::Vec3 base = pot->localScale();
  co_await eng::waitTween(tweens().scale(pot, base * 1.2f, 0.2f));
  co_await eng::waitTween(tweens().rotateBy(pot, 12, 0.12f).ease(eng::Ease::InOutSine));
  co_await eng::waitTween(tweens().rotateBy(pot, -24, 0.24f).ease(eng::Ease::InOutSine));
  co_await eng::waitTween(tweens().rotateBy(pot, 12, 0.12f).ease(eng::Ease::InOutSine));
  co_await eng::waitTween(tweens().scale(pot, base, 0.2f).ease(eng::Ease::OutBack));
  if (message) message->text = snapped_ ? "Tadka time!" : "Drag the pot onto the stove";
  co_await eng::waitSeconds(0.3f);
  if (button) button->interactable = true;
  chainRunning_ = false;
}

}  // namespace game

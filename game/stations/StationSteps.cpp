// The automatic steps several stations play alike, with their own points and objects given.
#include "engine/core/world.h"
#include "game/stations/Station.h"

namespace game {

using eng::waitTween;

// Each awaited tween finishes before the next begins, so the order of the lines is the order on
// screen. previousPosition is read near the very end and must still hold the shaker's own place by
// then.
eng::Routine Station::shakeTwice(eng::GameObject* shaker, eng::Vec3 high, eng::Vec3 low,
                                 eng::GameObject* contents, const eng::AudioClip* sound,
                                 eng::ParticleEffect* particles) {
  co_await waitTween(tweens().move(shaker, high, 1.0f));
  co_await waitTween(tweens().rotateBy(shaker, -140, 1.0f));
  co_await waitTween(tweens().move(shaker, low, 0.5f));
  // The contents grow alongside the shaking, since their tween isn't awaited: to half size during
  // the first up and down (0.5 + 0.5 s), then to full size from the second upstroke on into the
  // turn back.
  for (float grown : {0.5f, 1.0f}) {
    playEffect(sound);
    play(particles);
    tweens().scale(contents, grown, 1.0f);
    co_await waitTween(tweens().move(shaker, high, 0.5f));
    if (grown < 1) co_await waitTween(tweens().move(shaker, low, 0.5f));
  }
  halt(particles);
  co_await waitTween(tweens().rotateBy(shaker, 140, 1.0f));
  completeStep();
  co_await waitTween(tweens().move(shaker, previousPosition, 1.0f));
  show(shaker, false);
}

eng::Routine Station::dipSpoon(eng::GameObject* spoon, eng::Vec3 above, eng::Vec3 in) {
  co_await waitTween(tweens().move(spoon, above, 1.0f));
  setLayer(spoon, eng::DrawLayer::Default);
  co_await waitTween(tweens().move(spoon, in, 1.0f));
}

eng::Routine Station::tipSpoon(eng::GameObject* spoon, eng::Vec3 above,
                               eng::ParticleEffect* particles) {
  co_await waitTween(tweens().move(spoon, above, 1.0f));
  setLayer(spoon, eng::DrawLayer::Default);
  play(particles);
  co_await waitTween(tweens().rotateBy(spoon, 30, 1.0f));
}

// The spoon uses the Drag layer just for the trip and returns to Default on arrival.
eng::Routine Station::carrySpoon(eng::GameObject* spoon, eng::Vec3 to) {
  setLayer(spoon, eng::DrawLayer::Drag);
  co_await waitTween(tweens().move(spoon, to, 1.0f));
  setLayer(spoon, eng::DrawLayer::Default);
  setAnimation(spoon, true);
}

}  // namespace game

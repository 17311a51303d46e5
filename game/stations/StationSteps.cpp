// The automatic steps several stations play alike, with their own points and objects given.
#include "engine/core/world.h"
#include "game/stations/Station.h"

namespace game {

using eng::waitTween;

eng::Routine Station::shakeTwice(eng::GameObject* shaker, eng::Vec3 high, eng::Vec3 low,
                                 eng::GameObject* contents, const eng::AudioClip* sound,
                                 eng::ParticleEffect* particles) {
  co_await waitTween(tweens().move(shaker, high, 1.0f));
  co_await waitTween(tweens().rotateBy(shaker, -140, 1.0f));
  co_await waitTween(tweens().move(shaker, low, 0.5f));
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

}  // namespace game

// BackgroundPause: when the window loses the player (focus lost, minimised, the app sent to the
// background) the game stops where it is and its sound goes quiet; both come back with the
// player. A pause leaves the time scale alone: the world simply takes no step (World::idle),
// so a prompt's own time scale of 0 is still there afterwards.
#pragma once

#include "engine/audio/deferred_audio.h"
#include "engine/core/input_state.h"
#include "engine/core/world.h"

namespace runner {

class BackgroundPause {
 public:
  BackgroundPause(eng::World& world, eng::DeferredAudio* audio) : world_(world), audio_(audio) {}

  // Takes this frame's window events; true while the game is paused.
  bool update(const eng::InputState& in) {
    if (in.wentToBackground && !paused_) set(true);
    if (in.cameBack && paused_) set(false);
    return paused_;
  }
  bool paused() const { return paused_; }

 private:
  void set(bool paused) {
    paused_ = paused;
    if (audio_) audio_->setMuted(paused);
    world_.log.info(paused ? "paused in the background" : "back from the background");
  }
  eng::World& world_;
  eng::DeferredAudio* audio_;
  bool paused_ = false;
};

}  // namespace runner

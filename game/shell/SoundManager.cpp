/*
 * Plays one-shot effects and a single loop through two audio sources, and writes a trace line for
 * the requests it gets. It registers as a world service in awake() and withdraws in onDestroy(),
 * so other code reaches it through shared() or instance(). Either source may be absent: the trace
 * line is still written, only the playing is skipped.
 */
#include "game/shell/SoundManager.h"

#include "engine/core/world.h"

namespace game {

void SoundManager::describe(eng::Fields& f) {
  f.field("effectSource", effectSource);
  f.field("loopSource", loopSource);
  f.field("buttonClick", buttonClick);
  f.field("arrayOfCheerUps", arrayOfCheerUps);
}

void SoundManager::awake() {
  world().services.provide(this);
  // The service's own sources speak as "sound" lines, not as plain audio sources.
  if (effectSource) effectSource->traced = false;
  if (loopSource) loopSource->traced = false;
}

void SoundManager::onDestroy() { world().services.withdraw(this); }

SoundManager* SoundManager::shared(eng::World& world) {
  SoundManager* s = instance(world);
  if (!s) world.log.warning("no sound service in this scene; the sound is skipped");
  return s;
}

SoundManager* SoundManager::instance(const eng::World& world) {
  return world.services.find<SoundManager>();
}

void SoundManager::PlayEffect(const eng::AudioClip* x) {
  // A null clip leaves no trace line, unlike in PlayLoop().
  if (!x) return;
  world().trace.line(eng::TraceType::Sound).str("op", "effect").str("clip", x->name);
  if (effectSource) effectSource->playOneShot(x);
}

// A null clip is still traced, without a clip name, and it replaces the clip of the running loop.
void SoundManager::PlayLoop(const eng::AudioClip* x) {
  auto line = world().trace.line(eng::TraceType::Sound);
  line.str("op", "loop");
  if (x) line.str("clip", x->name);
  if (!loopSource) return;
  // The old loop is stopped before its clip is swapped, as the source holds one clip at a time.
  loopSource->stop();
  loopSource->clip = x;
  loopSource->play();
}

void SoundManager::StopLoop() {
  world().trace.line(eng::TraceType::Sound).str("op", "stop");
  if (!loopSource) return;
  loopSource->stop();
  loopSource->clip = nullptr;
}

void SoundManager::PlayCheer() {
  if (arrayOfCheerUps.empty()) return;
  // The index is used as drawn, so the upper bound must be exclusive: three clips give 0 to 2.
  int i = world().platform.randomRange(0, static_cast<int>(arrayOfCheerUps.size()));
  PlayEffect(arrayOfCheerUps[static_cast<size_t>(i)]);
}

}  // namespace game

// Audio sources and destruction: an object that goes takes only its own voices with it.
#include <gtest/gtest.h>

#include <set>

#include "engine/core/world.h"

namespace eng {
namespace {

// Remembers which voices are playing.
class RecordingAudio final : public AudioBackend {
 public:
  ClipId loadClip(const std::string&) override { return 0; }
  // Gives each voice a new number and counts it as playing until it is stopped. No voice ends by
  // itself here, so one that is gone from the set was stopped by the code under test.
  VoiceId play(ClipId, bool, float) override {
    playing.insert(next_);
    return next_++;
  }
  void stop(VoiceId v) override { playing.erase(v); }
  void setVolume(VoiceId, float) override {}
  bool isPlaying(VoiceId v) const override { return playing.count(v) > 0; }
  void stopAll() override { playing.clear(); }
  std::set<VoiceId> playing;

 private:
  VoiceId next_ = 0;
};

TEST(AudioSourceTest, DestroyingAnObjectStopsOnlyItsOwnVoices) {
  RecordingAudio audio;
  World world;
  world.setAudio(&audio);
  AudioClip clip{"tune", "tune.wav", 0};
  GameObject& music = world.create("music");
  music.setKeepAcrossLoads(true);
  auto& tune = music.add<AudioSource>();
  tune.clip = &clip;
  tune.loop = true;
  GameObject& pan = world.create("pan");
  auto& sizzle = pan.add<AudioSource>();
  sizzle.clip = &clip;
  tune.play();
  sizzle.play();
  // The one-shot is a second voice of the same source: tune holds voice 0, sizzle voices 1 and 2.
  sizzle.playOneShot(&clip);
  ASSERT_EQ(audio.playing.size(), 3u);

  pan.destroy();
  world.step(InputState{}, 1.0f / 60);

  // Checked after a whole step, by which time the destruction must have taken effect. Of three
  // voices, the pan's two are gone.
  EXPECT_TRUE(tune.isPlaying());
  EXPECT_EQ(audio.playing.size(), 1u);
}

}  // namespace
}  // namespace eng

// The game in the background: the world takes no step (its clocks and the time scale stay as
// they were) while the SDKs' real-time countdowns go on; and the window's audio in front of a
// device that opens late or never, muting every voice while paused.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "app/background_pause.h"
#include "engine/audio/deferred_audio.h"
#include "tests/engine/fixture_world.h"

namespace eng::fixture {
namespace {

class Background : public FixtureWorld {
 protected:
  void SetUp() override {
    world.addScene("room_a.json", "room_a.json");
    ASSERT_TRUE(world.loadSceneNow("room_a.json"));
    frames(1);
  }
};

TEST_F(Background, IdlingStopsTheWorldsClocksButNotTheSdkCountdowns) {
  world.time.timeScale = 0.5f;
  double ranAtIdle = -1;
  world.events.post([&] { ranAtIdle = world.time.realtime; }, 1.0);
  const auto before = world.time;
  for (int i = 0; i < 90; ++i) world.idle(1.0f / 60);  // 1.5 s away
  EXPECT_EQ(world.time.frame, before.frame);
  EXPECT_EQ(world.time.time, before.time);
  EXPECT_EQ(world.time.realtime, before.realtime);
  EXPECT_EQ(world.time.timeScale, 0.5f);
  EXPECT_EQ(ranAtIdle, before.realtime) << "the ad's countdown ran out while away";
  // Back: a delay posted now counts from now, not from before the pause.
  bool ran = false;
  world.events.post([&] { ran = true; }, 0.5);
  frames(29);
  EXPECT_FALSE(ran);
  frames(2);
  EXPECT_TRUE(ran);
}

// A device that remembers what it was asked.
class FakeDevice final : public AudioBackend {
 public:
  ClipId loadClip(const std::string& path) override {
    paths.push_back(path);
    return static_cast<ClipId>(paths.size()) - 1 + 100;
  }
  VoiceId play(ClipId clip, bool loop, float volume) override {
    const VoiceId v = next++;
    voices[v] = {clip, loop, volume, true};
    return v;
  }
  void stop(VoiceId v) override { voices[v].playing = false; }
  void setVolume(VoiceId v, float volume) override { voices[v].volume = volume; }
  bool isPlaying(VoiceId v) const override {
    auto it = voices.find(v);
    return it != voices.end() && it->second.playing;
  }
  void stopAll() override {
    for (auto& [v, s] : voices) s.playing = false;
  }
  struct Voice {
    ClipId clip;
    bool loop;
    float volume;
    bool playing;
  };
  std::vector<std::string> paths;
  std::map<VoiceId, Voice> voices;
  VoiceId next = 0;
};

TEST(DeferredAudio, SoundsAskedForBeforeTheDeviceStartWhenItOpens) {
  DeferredAudio audio;
  FakeDevice device;
  const ClipId music = audio.loadClip("music.wav");
  const ClipId click = audio.loadClip("click.wav");
  const VoiceId loop = audio.play(music, true, 0.5f);
  const VoiceId gone = audio.play(click, false, 1);
  audio.stop(gone);
  audio.setVolume(loop, 0.25f);
  EXPECT_TRUE(audio.isPlaying(loop));
  audio.attach(&device);
  ASSERT_EQ(device.paths, (std::vector<std::string>{"music.wav", "click.wav"}));
  ASSERT_EQ(device.voices.size(), 1u) << "a sound stopped before the device came never starts";
  const auto& v = device.voices.begin()->second;
  EXPECT_EQ(v.clip, 100);
  EXPECT_TRUE(v.loop);
  EXPECT_FLOAT_EQ(v.volume, 0.25f);
  // After the device: straight through, with our own ids.
  const VoiceId now = audio.play(click, false, 0.8f);
  EXPECT_EQ(device.voices.rbegin()->second.clip, 101);
  audio.stop(now);
  EXPECT_FALSE(audio.isPlaying(now));
  EXPECT_TRUE(audio.isPlaying(loop));
}

TEST(DeferredAudio, WithoutADeviceEverythingStaysSilentAndNothingBreaks) {
  DeferredAudio audio;
  const VoiceId v = audio.play(audio.loadClip("a.wav"), true, 1);
  audio.attach(nullptr);
  EXPECT_FALSE(audio.isPlaying(v));
  const VoiceId w = audio.play(audio.loadClip("b.wav"), false, 1);
  audio.setVolume(w, 0.3f);
  audio.stop(w);
  audio.setMuted(true);
  EXPECT_FALSE(audio.isPlaying(w));
}

// The player's mix: music sources at the music volume, the rest at the effects volume, each
// times its own, on voices already playing and on those started later.
TEST_F(Background, TheVolumeMixScalesMusicAndEffectsApart) {
  FakeDevice device;
  world.setAudio(&device);
  const AudioClip* beep = world.assets.clip("beep");
  ASSERT_NE(beep, nullptr);
  GameObject& m = world.create("music");
  auto& music = m.add<AudioSource>();
  music.music = true;
  music.loop = true;
  music.setClip(beep);
  music.setVolumeSilently(0.5f);
  GameObject& e = world.create("effects");
  auto& effects = e.add<AudioSource>();
  effects.setClip(beep);
  effects.loop = true;
  music.play();
  effects.play();
  world.setVolumeMix(0.4f, 0.8f);
  ASSERT_EQ(device.voices.size(), 2u);
  EXPECT_FLOAT_EQ(device.voices[0].volume, 0.2f);
  EXPECT_FLOAT_EQ(device.voices[1].volume, 0.8f);
  effects.playOneShot(beep, 0.5f);
  EXPECT_FLOAT_EQ(device.voices[2].volume, 0.4f);
  music.setVolume(1);
  EXPECT_FLOAT_EQ(device.voices[0].volume, 0.4f);
  world.setVolumeMix(2, -1);  // clamped to 0..1
  EXPECT_FLOAT_EQ(device.voices[0].volume, 1);
  EXPECT_FLOAT_EQ(device.voices[1].volume, 0);
  world.setAudio(nullptr);
}

TEST_F(Background, APauseMutesEveryVoiceAndGivesEachItsOwnVolumeBack) {
  DeferredAudio audio;
  FakeDevice device;
  audio.attach(&device);
  const ClipId clip = audio.loadClip("loop.wav");
  audio.play(clip, true, 0.5f);
  runner::BackgroundPause pause(world, &audio);
  InputState away, back, nothing;
  away.wentToBackground = true;
  back.cameBack = true;
  EXPECT_TRUE(pause.update(away));
  EXPECT_TRUE(pause.update(nothing)) << "paused until the player comes back";
  EXPECT_FLOAT_EQ(device.voices[0].volume, 0);
  audio.play(clip, false, 0.7f);  // asked for while away: silent
  EXPECT_FLOAT_EQ(device.voices[1].volume, 0);
  EXPECT_FALSE(pause.update(back));
  EXPECT_FLOAT_EQ(device.voices[0].volume, 0.5f);
  EXPECT_FLOAT_EQ(device.voices[1].volume, 0.7f);
  EXPECT_EQ(world.time.timeScale, 1.0f);
}

}  // namespace
}  // namespace eng::fixture

// The sound service against a mixer that remembers what it was asked to play: overlapping
// effects, the single loop, and which service is the shared one.
#include <gtest/gtest.h>

#include <map>
#include <sstream>

#include "engine/core/world.h"
#include "game/shell/SoundManager.h"

namespace {

using game::SoundManager;

// Voices that started and were not stopped are playing.
class RecordingMixer final : public eng::AudioBackend {
 public:
  struct Voice {
    eng::ClipId clip;
    bool loop;
    bool stopped = false;
  };
  eng::ClipId loadClip(const std::string&) override { return 0; }
  eng::VoiceId play(eng::ClipId clip, bool loop, float) override {
    voices.push_back({clip, loop});
    return static_cast<eng::VoiceId>(voices.size() - 1);
  }
  void stop(eng::VoiceId v) override { voices.at(static_cast<size_t>(v)).stopped = true; }
  void setVolume(eng::VoiceId, float) override {}
  bool isPlaying(eng::VoiceId v) const override {
    return v >= 0 && !voices.at(static_cast<size_t>(v)).stopped;
  }
  void stopAll() override {
    for (auto& v : voices) v.stopped = true;
  }
  std::vector<eng::ClipId> playing() const {
    std::vector<eng::ClipId> out;
    for (auto& v : voices)
      if (!v.stopped) out.push_back(v.clip);
    return out;
  }
  std::vector<Voice> voices;
};

class SoundService : public testing::Test {
 protected:
  SoundService() {
    world.setAudio(&mixer);
    world.trace.open(&trace);
    for (int i = 0; i < 3; ++i) clips[i] = {"clip" + std::to_string(i), "", i};
  }
  SoundManager& makeService(const std::string& name = "SoundManager") {
    eng::GameObject& o = world.create(name);
    eng::AudioSource& effects = o.add<eng::AudioSource>();
    eng::AudioSource& loop = o.add<eng::AudioSource>();
    loop.loop = true;
    SoundManager& s = o.add<SoundManager>();
    s.effectSource = &effects;
    s.loopSource = &loop;
    s.awake();  // sources bound, as the scene loader does before creation handlers
    return s;
  }
  std::vector<std::string> soundLines() {
    std::vector<std::string> out;
    std::string line;
    std::istringstream in(trace.str());
    while (std::getline(in, line))
      if (line.find("\"type\":\"sound\"") != std::string::npos) out.push_back(line);
    return out;
  }

  RecordingMixer mixer;
  eng::World world;
  std::ostringstream trace;
  std::map<int, eng::AudioClip> clips;
};

TEST_F(SoundService, TwoEffectsInOneFrameAreBothHeard) {
  SoundManager& s = makeService();
  s.PlayEffect(&clips[0]);
  s.PlayEffect(&clips[1]);
  EXPECT_EQ(mixer.playing(), (std::vector<eng::ClipId>{0, 1}));
  world.trace.flush();
  EXPECT_EQ(soundLines().size(), 2u);
}

TEST_F(SoundService, AnAbsentClipPlaysNothing) {
  SoundManager& s = makeService();
  s.PlayEffect(nullptr);
  EXPECT_TRUE(mixer.voices.empty());
}

TEST_F(SoundService, ThereIsOnlyEverOneLoopAndEachStartsFromTheBeginning) {
  SoundManager& s = makeService();
  s.PlayLoop(&clips[0]);
  s.PlayLoop(&clips[1]);
  EXPECT_EQ(mixer.playing(), (std::vector<eng::ClipId>{1}));
  s.PlayLoop(&clips[1]);  // the same clip again restarts it on a fresh voice
  EXPECT_EQ(mixer.playing(), (std::vector<eng::ClipId>{1}));
  EXPECT_EQ(mixer.voices.size(), 3u);
  s.StopLoop();
  EXPECT_TRUE(mixer.playing().empty());
  EXPECT_EQ(s.loopSource->clip, nullptr);
  s.StopLoop();  // harmless with nothing playing
  s.PlayLoop(&clips[0]);
  EXPECT_EQ(mixer.playing(), (std::vector<eng::ClipId>{0}));
  EXPECT_TRUE(mixer.voices.back().loop);
}

TEST_F(SoundService, TheNewestServiceIsTheSharedOneAndAGoneOneLeavesNoStaleInstance) {
  SoundManager& first = makeService("first");
  SoundManager& second = makeService("second");
  EXPECT_EQ(SoundManager::shared(world), &second);
  first.object().destroy();
  world.step(eng::InputState{}, 1.0f / 60);
  EXPECT_EQ(SoundManager::shared(world), &second);  // the older one leaving changes nothing
  second.object().destroy();
  world.step(eng::InputState{}, 1.0f / 60);
  EXPECT_EQ(SoundManager::shared(world), nullptr);  // with a warning, and no dangling service
}

}  // namespace

// Components that animate, emit and sound: attention animations (drawn, never moved), particle
// effects (a pure function of their seed) and audio sources (what they trace and play).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/render/draw_builder.h"
#include "tests/engine/fixture_world.h"
#include "tests/engine/list_renderer.h"

namespace eng::fixture {
namespace {

// Remembers which voices are playing.
class VoiceLog final : public AudioBackend {
 public:
  // Every clip gets the same id, so this log can't tell one sound from another. Tests that care
  // which clip played read its name from the trace instead.
  ClipId loadClip(const std::string&) override { return 7; }
  VoiceId play(ClipId, bool, float volume) override {
    // A voice is recorded from the moment it plays, and its id is never handed out again, so a
    // late stop for an old id can't silence a newer voice. Nothing ends by itself here: even a
    // one-shot stays in the map until stop or stopAll removes it.
    playing[next_] = volume;
    return next_++;
  }
  void stop(VoiceId v) override { playing.erase(v); }
  void setVolume(VoiceId v, float volume) override {
    // Indexing the map with an unknown id would insert it, and a stopped voice would then count as
    // playing again. The check keeps late volume changes harmless to the count.
    if (playing.count(v)) playing[v] = volume;
  }
  bool isPlaying(VoiceId v) const override { return playing.count(v) > 0; }
  void stopAll() override { playing.clear(); }
  std::map<VoiceId, float> playing;

 private:
  VoiceId next_ = 1;
};

// ---- attention animation ----

class AnimationTest : public FixtureWorld {
 protected:
  void SetUp() override {
    // The size must match the 1200 by 800 that the tests pass to the camera, or the drawn and the
    // expected pixels would not agree.
    world.setOutputSize(1200, 800);
    ASSERT_TRUE(load("animated.json")) << world.fatalError().value_or("");
    jar = &need("jar");
    anim = jar->get<AttentionAnimation>();
    ASSERT_NE(anim, nullptr);
  }
  // Centre of the index-th quad of the draw list (0 is the view's background).
  Vec2 drawnCentre(int quad) {
    // The list is rebuilt on each call, so the result shows the world as the last frame left it.
    builder.build(world, list);
    Vec2 c;
    for (int k = 0; k < 4; ++k) {
      // Each quad owns four consecutive vertices, so quad 1 is vertices 4 to 7. Adding a quarter
      // of each corner gives the centre, and this holds for a turned or scaled quad too.
      c.x += list.vertices[static_cast<size_t>(quad * 4 + k)].x / 4;
      c.y += list.vertices[static_cast<size_t>(quad * 4 + k)].y / 4;
    }
    return c;
  }
  GameObject* jar = nullptr;
  AttentionAnimation* anim = nullptr;
  ListRenderer renderer;
  DrawBuilder builder{renderer};
  DrawList list;
};

TEST_F(AnimationTest, ItMovesWhatIsDrawnAndNeverTheTransformOrTheBounds) {
  EXPECT_EQ(anim->current()->name, "Bob");
  const Vec3 position = jar->position();
  const Bounds bounds = *jar->bounds();
  const Bounds childBounds = *need("jar/label").bounds();
  // The resting place on screen is worked out from the transform alone, before any frame runs.
  // Every drawn position below is measured against it.
  const Vec2 still = world.camera.worldToScreen(position, 1200, 800);
  float largestShift = 0;
  for (int i = 0; i < 60; ++i) {
    frames(1);
    Vec2 drawn = drawnCentre(1);
    Vec2 child = drawnCentre(2);
    EXPECT_NEAR(drawn.x, still.x, 1e-3f);
    // The gap stays at one world unit in pixels while both bob. A child drawn from its plain
    // transform would drift from its parent by the parent's shift.
    EXPECT_NEAR(child.y - drawn.y, -world.camera.pixelsPerUnit(1200, 800), 1e-2f)
        << "the child is drawn with its parent's pose";
    // The largest shift over all 60 frames is kept because a bob passes through its resting point,
    // where a single sample could read zero.
    largestShift = std::max(largestShift, std::abs(drawn.y - still.y));
    EXPECT_EQ(jar->position(), position);
    EXPECT_EQ(jar->bounds()->min, bounds.min);
    EXPECT_EQ(jar->bounds()->max, bounds.max);
    EXPECT_EQ(need("jar/label").bounds()->min, childBounds.min);
  }
  EXPECT_GT(largestShift, 1) << "bobbing shows on screen";

  // Switching the animation off drops its state and its pose at once: no frame runs between this
  // and the next draw, yet the jar is back at rest.
  anim->setEnabled(false);
  EXPECT_EQ(anim->current(), nullptr);
  Vec2 drawn = drawnCentre(1);
  EXPECT_NEAR(drawn.y, still.y, 1e-3f);
}

TEST_F(AnimationTest, NamedStatesComeFromTheSharedAnimationFile) {
  struct Case {
    const char* state;
    bool moves, scales, turns, fades;
  };
  const Case cases[] = {
      {"Idle", false, false, false, false},       {"JellyEffect1", false, true, false, false},
      {"JellyEffect2", false, true, true, false}, {"Pulse", false, true, false, false},
      {"Bob", true, false, false, false},         {"Wiggle", false, false, true, false},
      {"Flicker", false, false, false, true},
  };
  for (const Case& c : cases) {
    anim->play(c.state);
    ASSERT_EQ(anim->current()->name, c.state);
    float moved = 0, scaled = 0, turned = 0, faded = 0;
    // Ninety frames give each state time to leave rest, and each channel keeps its largest
    // departure from the neutral pose: offset 0, scale 1, degrees 0, alpha 1.
    for (int i = 0; i < 90; ++i) {
      frames(1);
      auto pose = anim->pose();
      moved = std::max(moved, std::abs(pose.offset.x) + std::abs(pose.offset.y));
      scaled = std::max(scaled, std::abs(pose.scale - 1));
      turned = std::max(turned, std::abs(pose.degrees));
      faded = std::max(faded, std::abs(pose.alpha - 1));
    }
    // Comparing two booleans checks both directions. A state must change the channels listed for
    // it and must also leave the others at rest, so Bob fails if it scales even slightly.
    EXPECT_EQ(moved > 1e-3f, c.moves) << c.state;
    EXPECT_EQ(scaled > 1e-3f, c.scales) << c.state;
    EXPECT_EQ(turned > 1e-3f, c.turns) << c.state;
    EXPECT_EQ(faded > 1e-3f, c.fades) << c.state;
  }
}

TEST_F(AnimationTest, AnUnknownStateIsAWarningAndTheStateStays) {
  anim->play("Wiggle");
  anim->play("Wobble");
  EXPECT_EQ(anim->current()->name, "Wiggle");
  auto warnings = logTexts("warning");
  // Exactly one warning also shows that the valid state played first raised none.
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_TRUE(mentions(warnings[0], "'Wobble'"));
}

// ---- particle effects ----

struct Snapshot {
  std::vector<float> values;  // x, y, size, degrees, alpha of each particle
};

// Equal up to the rounding of clocks that started at different times.
bool same(const std::vector<Snapshot>& a, const std::vector<Snapshot>& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    // Each particle adds five values, so a different length means a different number of particles.
    // It is checked first because the loop below indexes both lists with the same k.
    if (a[i].values.size() != b[i].values.size()) return false;
    for (size_t k = 0; k < a[i].values.size(); ++k)
      if (std::abs(a[i].values[k] - b[i].values[k]) > 1e-3f) return false;
  }
  return true;
}

Snapshot snapshot(const ParticleEffect& e) {
  Snapshot s;
  // Particles are flattened in the order the effect visits them, so two snapshots match only if
  // that order matches as well.
  e.forEachParticle([&](const ParticleEffect::Particle& p) {
    s.values.insert(s.values.end(), {p.position.x, p.position.y, p.size, p.degrees, p.color.a});
  });
  return s;
}

// Plays an effect in a world of its own and samples it at a few times.
std::vector<Snapshot> run(unsigned seed, float waitBefore = 0) {
  // The world lives only as long as this call and takes the effect with it. Only plain numbers
  // leave the function, never a reference to the effect.
  World world;
  auto& e = world.create("steam").add<ParticleEffect>();
  e.seed = seed;
  e.rate = 30;
  e.burst = 4;
  e.duration = 0.5f;
  e.lifetime = 0.8f;
  e.spread = 40;
  e.spin = 90;
  e.gravity = 1;
  e.area = {0.5f, 0.2f};
  // The effect has not been played yet, so these steps only advance the world's clock. A wait of
  // 1.5 seconds is 90 steps.
  for (int i = 0; i < static_cast<int>(waitBefore * 60); ++i) world.step({}, 1.0f / 60);
  e.play();
  std::vector<Snapshot> out;
  for (int i = 0; i < 6; ++i) {
    // Ten steps are a sixth of a second, so the six samples reach one second. The first three fall
    // within the 0.5 seconds of emission and the rest watch the particles that remain.
    for (int k = 0; k < 10; ++k) world.step({}, 1.0f / 60);
    out.push_back(snapshot(e));
  }
  return out;
}

TEST(ParticleEffect, TheSameSeedGivesTheSameParticlesWheneverItPlays) {
  auto first = run(42);
  EXPECT_TRUE(same(run(42), first));
  EXPECT_TRUE(same(run(42, 1.5f), first));  // played later, the same from its own start
  EXPECT_FALSE(same(run(43), first));
  // Two runs without particles would also compare equal, so this makes sure that the comparisons
  // above had something to compare.
  EXPECT_FALSE(first[0].values.empty());
}

TEST(ParticleEffect, BurstAndEmissionLiveTheirLifetimeThenTheEffectIsDone) {
  World world;
  auto& e = world.create("pop").add<ParticleEffect>();
  e.rate = 0;
  e.burst = 5;
  e.duration = 0;  // a burst alone
  e.lifetime = 0.5f;
  auto count = [&] {
    int n = 0;
    e.forEachParticle([&](const ParticleEffect::Particle&) { ++n; });
    return n;
  };
  EXPECT_EQ(count(), 0);  // nothing before it plays
  EXPECT_FALSE(e.isAlive());
  e.play();
  world.step({}, 0.1f);
  EXPECT_EQ(count(), 5);
  EXPECT_TRUE(e.isAlive());
  // With the step above this makes 0.6 seconds, one step beyond the lifetime of 0.5, so rounding
  // in the summed steps can't leave a particle alive.
  for (int i = 0; i < 5; ++i) world.step({}, 0.1f);
  EXPECT_EQ(count(), 0);
  EXPECT_FALSE(e.isAlive());

  // A looping effect emits until stopped; its particles then fade out over their lifetime.
  e.burst = 0;
  // The same effect is used again after it finished, which also shows that play can restart it.
  // The duration is still 0, so only looping keeps it emitting.
  e.rate = 20;
  e.looping = true;
  e.play();
  // Three seconds are six lifetimes, so the particles counted next must have been emitted long
  // after the start.
  for (int i = 0; i < 30; ++i) world.step({}, 0.1f);
  EXPECT_TRUE(e.isEmitting());
  EXPECT_GT(count(), 0);
  e.stop();
  EXPECT_FALSE(e.isEmitting());
  // Stopping ends the emission but not the particles already out, so the effect stays alive until
  // the last of them has lived its 0.5 seconds.
  EXPECT_TRUE(e.isAlive());
  for (int i = 0; i < 6; ++i) world.step({}, 0.1f);
  EXPECT_EQ(count(), 0);
  EXPECT_FALSE(e.isAlive());
}

TEST_F(FixtureWorld, ParticlePlayAndStopAreTraced) {
  auto& e = world.create("sparkles").add<ParticleEffect>();
  e.play();
  // No step runs between play and stop, so both lines must be written by the calls themselves and
  // not by a later update.
  e.stop();
  auto lines = traceLines("particle");
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0]["object"], "sparkles");
  EXPECT_EQ(lines[0]["op"], "play");
  EXPECT_EQ(lines[1]["op"], "stop");
}

// ---- audio sources ----

class AudioTest : public FixtureWorld {
 protected:
  void SetUp() override { world.setAudio(&voices); }
  // The backend is a member of this class and is destroyed before the inherited world. Detaching
  // it here keeps the world from calling a backend that is gone.
  void TearDown() override { world.setAudio(nullptr); }
  // Turns each audio line of the trace into one short text: object, op, then clip and value where
  // the line has them, such as "kettle play beep" or "kettle volume 1".
  std::vector<std::string> audioOps() const {
    std::vector<std::string> out;
    for (auto& l : traceLines("audio")) {
      std::string s = l["object"].get<std::string>();
      s.append(" ").append(l["op"].get<std::string>());
      // A clip that is present but null is spelled out as "null", while a line without the key
      // adds nothing. The test of playing without a clip depends on this difference.
      if (l.contains("clip")) s.append(" ").append(l["clip"].is_null() ? "null" : l["clip"]);
      if (l.contains("value")) s.append(" ").append(l["value"].dump());
      out.push_back(s);
    }
    return out;
  }
  VoiceLog voices;
};

TEST_F(AudioTest, SourcesThatPlayOnAwakeDoSoWhenTheSceneIsBuiltIfActiveAndEnabled) {
  ASSERT_TRUE(load("sounds.json")) << world.fatalError().value_or("");
  // Comparing the whole list also proves that no other source in the scene played.
  EXPECT_EQ(audioOps(), (std::vector<std::string>{"radio play beep"}));
  ASSERT_EQ(voices.playing.size(), 1u);
  EXPECT_FLOAT_EQ(voices.playing.begin()->second, 0.5f);
}

TEST_F(AudioTest, EveryChangeWritesItsLineAndAnUntracedSourceWritesNone) {
  for (bool traced : {true, false}) {
    // Emptying the trace gives the second round only its own lines. Without it the untraced source
    // would appear to have written the kettle's.
    traceText.str("");
    GameObject& o = world.create(traced ? "kettle" : "service");
    auto& a = o.add<AudioSource>();
    // This is set before the first change, as the untraced round expects no line at all. Setting
    // the clip writes none in either round.
    a.traced = traced;
    const AudioClip* beep = world.assets.clip("beep");
    ASSERT_NE(beep, nullptr);
    a.setClip(beep);
    a.play();
    // The volume is limited to 1 before it is traced, so 1.5 appears as "kettle volume 1".
    a.setVolume(1.5f);
    a.playOneShot(beep);
    a.setEnabled(false);
    a.setEnabled(false);  // no change, no line
    a.play();             // disabled: nothing
    // Switching the source on again writes only "enable": the sound that was cut off by disabling
    // is not resumed.
    a.setEnabled(true);
    a.stop();
    if (traced)
      EXPECT_EQ(audioOps(),
                (std::vector<std::string>{"kettle play beep", "kettle volume 1", "kettle play beep",
                                          "kettle disable", "kettle enable", "kettle stop"}));
    else
      EXPECT_TRUE(audioOps().empty());
  }
}

TEST_F(AudioTest, PlayWithoutAClipIsTracedAndPlaysNothing) {
  auto& a = world.create("empty").add<AudioSource>();
  a.play();
  EXPECT_EQ(audioOps(), (std::vector<std::string>{"empty play null"}));
  EXPECT_TRUE(voices.playing.empty());
}

TEST_F(AudioTest, DisablingOrStoppingASourceSilencesItsVoice) {
  auto& a = world.create("fire").add<AudioSource>();
  a.setClip(world.assets.clip("beep"));
  // The backend never ends a voice by itself, so an empty map below can only come from the source
  // stopping it.
  a.loop = true;
  a.play();
  EXPECT_TRUE(a.isPlaying());
  a.setEnabled(false);
  EXPECT_FALSE(a.isPlaying());
  EXPECT_TRUE(voices.playing.empty());
  a.setEnabled(true);
  a.play();
  a.play();  // a second play restarts it on one voice
  EXPECT_EQ(voices.playing.size(), 1u);
  a.stop();
  EXPECT_TRUE(voices.playing.empty());
}

// A stove's fire: its loop plays by itself whenever the source is switched on, and stops when
// it is switched off.
TEST_F(AudioTest, ASourceThatPlaysByItselfStartsEachTimeItIsSwitchedOn) {
  auto& a = world.create("fire").add<AudioSource>();
  a.setClip(world.assets.clip("beep"));
  a.loop = true;
  a.playOnAwake = true;
  // Switching off silently leaves no trace line, so the expected list starts at the first
  // "enable". It also makes the first setEnabled(true) a real change, since setting the same state
  // again does nothing.
  a.setEnabledSilently(false);
  // Two rounds tell a source that starts at each switching on from one that starts only once in
  // its life. The enable line comes before the play line it causes.
  for (int round = 0; round < 2; ++round) {
    a.setEnabled(true);
    EXPECT_TRUE(a.isPlaying()) << round;
    a.setEnabled(false);
    EXPECT_FALSE(a.isPlaying()) << round;
  }
  EXPECT_EQ(audioOps(),
            (std::vector<std::string>{"fire enable", "fire play beep", "fire disable",
                                      "fire enable", "fire play beep", "fire disable"}));
}

TEST_F(AudioTest, ASceneChangeSilencesTheOldScenesSourcesButNotTheKeptMusic) {
  world.addScene("room_b.json", "room_b.json");
  GameObject& music = world.create("music");
  music.setKeepAcrossLoads(true);
  auto& song = music.add<AudioSource>();
  song.setClip(world.assets.clip("beep"));
  song.loop = true;
  song.play();
  GameObject& stove = world.create("stove");
  auto& flame = stove.add<AudioSource>();
  flame.setClip(world.assets.clip("beep"));
  flame.loop = true;
  flame.play();
  // A one-shot takes a voice of its own beside the loop, which makes three voices with the music.
  flame.playOneShot(world.assets.clip("beep"));
  ASSERT_EQ(voices.playing.size(), 3u);

  world.loadScene("room_b.json");
  // The checks wait for one frame after the request, so that the scene change has been carried
  // out. The kept root's song must play on through it.
  frames(1);
  EXPECT_TRUE(song.isPlaying());
  EXPECT_EQ(voices.playing.size(), 1u) << "the stove's loop and one-shot end with it";
}

}  // namespace
}  // namespace eng::fixture

// Tweens and easing: values over time, loops, delays, ownership and the order of completions.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/world.h"

namespace eng {
namespace {

// Allows for rounding in summed frame steps: 1/60, for one, has no exact float value.
constexpr float kTol = 1e-3f;

class TweenTest : public testing::Test {
 protected:
  // Steps the world n times with a fixed step and default input. One step counts as one frame, so
  // in a fresh world the completion frames expected below are simply counts of steps.
  void frames(int n, int fps = 60) {
    for (int i = 0; i < n; ++i) world.step(InputState{}, 1.0f / static_cast<float>(fps));
  }
  long long frame() const { return world.time.frame; }
  Tweens& tweens() { return world.tweens; }

  World world;
  GameObject& pan = world.create("pan");
};

// ---- easing ----

TEST(Ease, EveryNameRoundTripsAndEveryEaseStartsAtZeroAndEndsAtOne) {
// One block per ease in TADKA_EASES, so an ease added there is tested as well; the braces give
// each its own parsed. The tolerance of 2e-3 is for steep ends: OutCirc at 1e-6 is already about
// sqrt(2e-6) = 0.0014.
#define X(id)                                                       \
  {                                                                 \
    Ease parsed = Ease::Linear;                                     \
    ASSERT_TRUE(easeFromName(easeName(Ease::id), &parsed)) << #id;  \
    EXPECT_EQ(parsed, Ease::id) << #id;                             \
    EXPECT_EQ(easeName(Ease::id), #id);                             \
    EXPECT_FLOAT_EQ(ease(Ease::id, 0), 0) << #id;                   \
    EXPECT_FLOAT_EQ(ease(Ease::id, 1), 1) << #id;                   \
    /* the formulas themselves meet the ends, not only the clamp */ \
    EXPECT_NEAR(ease(Ease::id, 1e-6f), 0, 2e-3f) << #id;            \
    EXPECT_NEAR(ease(Ease::id, 1 - 1e-6f), 1, 2e-3f) << #id;        \
  }
  TADKA_EASES(X)
#undef X
  Ease e = Ease::OutBounce;
  // Lookup is case-sensitive, and a failed one leaves the output as it was, so e keeps OutBounce.
  EXPECT_FALSE(easeFromName("outQuad", &e));
  EXPECT_FALSE(easeFromName("", &e));
  EXPECT_EQ(e, Ease::OutBounce);
}

TEST(Ease, MidpointsMatchTheStandardCurves) {
  struct Case {
    Ease ease;
    float atHalf;
  };
  // The values follow from the curves' formulas: InQuint is 0.5^5 = 0.03125, OutQuad is 1 - 0.5^2
  // = 0.75. Back and Elastic leave the range 0 to 1 on the way, so their results must not be
  // clamped.
  const Case cases[] = {
      {Ease::Linear, 0.5f},          {Ease::InQuad, 0.25f},         {Ease::OutQuad, 0.75f},
      {Ease::InOutQuad, 0.5f},       {Ease::InCubic, 0.125f},       {Ease::OutCubic, 0.875f},
      {Ease::InQuart, 0.0625f},      {Ease::OutQuart, 0.9375f},     {Ease::InQuint, 0.03125f},
      {Ease::OutQuint, 0.96875f},    {Ease::InSine, 0.29289f},      {Ease::OutSine, 0.70711f},
      {Ease::InOutSine, 0.5f},       {Ease::InExpo, 0.03125f},      {Ease::OutExpo, 0.96875f},
      {Ease::InOutExpo, 0.5f},       {Ease::InCirc, 0.13397f},      {Ease::OutCirc, 0.86603f},
      {Ease::InBack, -0.08770f},     {Ease::OutBack, 1.08770f},     {Ease::InOutBack, 0.5f},
      {Ease::InElastic, -0.015625f}, {Ease::OutElastic, 1.015625f}, {Ease::InOutElastic, 0.5f},
      {Ease::InBounce, 0.234375f},   {Ease::OutBounce, 0.765625f},  {Ease::InOutBounce, 0.5f},
  };
  for (const Case& c : cases) EXPECT_NEAR(ease(c.ease, 0.5f), c.atHalf, 1e-4f) << easeName(c.ease);
}

// In is Out mirrored, and InOut is In squeezed into the first half: catches swapped formulas.
// (Back and Elastic use their own constants for InOut, so only the mirror holds for them.)
TEST(Ease, InOutAndInOutOfAFamilyAgree) {
  struct Family {
    Ease in, out, inOut;
    bool inOutIsSqueezedIn;
  };
  const Family families[] = {
      {Ease::InSine, Ease::OutSine, Ease::InOutSine, true},
      {Ease::InQuad, Ease::OutQuad, Ease::InOutQuad, true},
      {Ease::InCubic, Ease::OutCubic, Ease::InOutCubic, true},
      {Ease::InQuart, Ease::OutQuart, Ease::InOutQuart, true},
      {Ease::InQuint, Ease::OutQuint, Ease::InOutQuint, true},
      {Ease::InExpo, Ease::OutExpo, Ease::InOutExpo, true},
      {Ease::InCirc, Ease::OutCirc, Ease::InOutCirc, true},
      {Ease::InBounce, Ease::OutBounce, Ease::InOutBounce, true},
      {Ease::InBack, Ease::OutBack, Ease::InOutBack, false},
      {Ease::InElastic, Ease::OutElastic, Ease::InOutElastic, false},
  };
  for (const Family& f : families) {
    // The mirror in numbers: InQuad(0.3) is 0.09, and 1 - OutQuad(0.7) is 1 - 0.91, the same.
    for (float t : {0.1f, 0.3f, 0.45f, 0.7f, 0.9f})
      EXPECT_NEAR(ease(f.in, t), 1 - ease(f.out, 1 - t), 1e-4f) << easeName(f.in) << " " << t;
    if (!f.inOutIsSqueezedIn) continue;
    for (float t : {0.1f, 0.2f, 0.4f})
      EXPECT_NEAR(ease(f.inOut, t), ease(f.in, 2 * t) / 2, 2e-3f) << easeName(f.inOut) << " " << t;
    // The second half is Out, squeezed and raised: InOutQuad(0.8) = 0.5 + OutQuad(0.6) / 2 = 0.5 +
    // 0.42 = 0.92.
    for (float t : {0.6f, 0.8f, 0.9f})
      EXPECT_NEAR(ease(f.inOut, t), 0.5f + ease(f.out, 2 * t - 1) / 2, 2e-3f)
          << easeName(f.inOut) << " " << t;
  }
}

// ---- values over time ----

struct TimingCase {
  int fps;
  float seconds;
};

// GoogleTest finds PrintTo by argument-dependent lookup, so it has to stay in the namespace of
// TimingCase; without it a failure would show the parameter as raw bytes.
void PrintTo(const TimingCase& c, std::ostream* os) {
  *os << c.seconds << " s at " << c.fps << " fps";
}

// TweenTest already derives from testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class TweenTiming : public TweenTest, public testing::WithParamInterface<TimingCase> {};

// A tween of d seconds reaches its end on frame d x fps, whatever rounding the frame step has.
TEST_P(TweenTiming, LinearMoveIsAtAQuarterHalfAndEndOnTheRightFrames) {
  const auto [fps, seconds] = GetParam();
  // Rounding guards against a product just under a whole number, which a plain cast would cut to
  // one frame less.
  const int total = static_cast<int>(std::lround(seconds * static_cast<float>(fps)));
  long long doneAt = -1;
  tweens().move(&pan, {4, 0, 0}, seconds).ease(Ease::Linear).onComplete([&] { doneAt = frame(); });
  int run = 0;
  // The stops count from the start, so each pass runs only the frames still needed. With 25 frames
  // they are 6, 12 and 24, where x is 0.96, 1.92 and 3.84; the expected value uses the frame
  // really reached, so integer division does no harm.
  for (int until : {total / 4, total / 2, total - 1}) {
    frames(until - run, fps);
    run = until;
    EXPECT_NEAR(pan.position().x, 4.0f * static_cast<float>(run) / static_cast<float>(total), kTol)
        << "frame " << run;
  }
  EXPECT_EQ(doneAt, -1);
  frames(1, fps);
  EXPECT_EQ(doneAt, total);
  EXPECT_EQ(pan.position(), Vec3(4, 0, 0));
}

// Several of these steps, such as 1/60 and 1/144, have no exact float value, so their sum can land
// just beside the duration.
INSTANTIATE_TEST_SUITE_P(Frames, TweenTiming,
                         testing::Values(TimingCase{60, 1}, TimingCase{60, 0.5f}, TimingCase{50, 1},
                                         TimingCase{50, 0.5f}, TimingCase{30, 2},
                                         TimingCase{144, 1}, TimingCase{100, 0.25f}));

TEST_F(TweenTest, DefaultEaseIsOutQuad) {
  tweens().move(&pan, {4, 0, 0}, 1);
  frames(30);
  EXPECT_NEAR(pan.position().x, 3, kTol);  // OutQuad(0.5) = 0.75
}

struct LoopCase {
  const char* name;
  // Loops to run in all; -1 repeats without end.
  int count;
  LoopType type;
  int framesRun;     // at 60 fps, 1 s a loop
  float expectedX;   // of a linear 0 -> 1 move
  long long doneAt;  // frame of the completion; -1 when it hasn't run
};

void PrintTo(const LoopCase& c, std::ostream* os) { *os << c.name; }

class TweenLoops : public TweenTest, public testing::WithParamInterface<LoopCase> {};

TEST_P(TweenLoops, PositionAndCompletion) {
  const LoopCase& c = GetParam();
  long long doneAt = -1;
  TweenId id =
      tweens().move(&pan, {1, 0, 0}, 1).ease(Ease::Linear).loops(c.count, c.type).onComplete([&] {
        doneAt = frame();
      });
  frames(c.framesRun);
  EXPECT_NEAR(pan.position().x, c.expectedX, kTol);
  EXPECT_EQ(doneAt, c.doneAt);
  // A finished tween is no longer active, so the id is active exactly in the cases where the
  // completion hasn't run.
  EXPECT_EQ(tweens().isActive(id), c.doneAt < 0);
}

// The whole part of framesRun / 60 is the loop's index and the rest is how far it has got. A Yoyo
// loop with an odd index runs backwards: 675 frames are 11.25 loops, so x is 1 - 0.25 = 0.75,
// while 615 frames are 10.25 loops and x is 0.25. The names become test names, so they may hold
// only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, TweenLoops,
    testing::Values(LoopCase{"restart_mid_second", 3, LoopType::Restart, 90, 0.5f, -1},
                    LoopCase{"restart_mid_third", 3, LoopType::Restart, 150, 0.5f, -1},
                    LoopCase{"restart_last_frame", 3, LoopType::Restart, 179, 59.0f / 60, -1},
                    LoopCase{"restart_ends", 3, LoopType::Restart, 200, 1, 180},
                    LoopCase{"yoyo_on_the_way_back", 2, LoopType::Yoyo, 75, 0.75f, -1},
                    LoopCase{"yoyo_even_ends_at_start", 2, LoopType::Yoyo, 130, 0, 120},
                    LoopCase{"yoyo_odd_ends_at_end", 3, LoopType::Yoyo, 200, 1, 180},
                    LoopCase{"endless_restart", -1, LoopType::Restart, 630, 0.5f, -1},
                    LoopCase{"endless_yoyo_backwards", -1, LoopType::Yoyo, 675, 0.75f, -1},
                    LoopCase{"endless_yoyo_forwards", -1, LoopType::Yoyo, 615, 0.25f, -1}),
    [](const testing::TestParamInfo<LoopCase>& i) { return std::string(i.param.name); });

TEST_F(TweenTest, DelayHoldsTheStartAndTheStartValueIsTakenWhenItEnds) {
  long long doneAt = -1;
  tweens().move(&pan, {1, 0, 0}, 1).ease(Ease::Linear).delay(0.5f).onComplete([&] {
    doneAt = frame();
  });
  frames(10);
  pan.setPosition({2, 0, 0});  // moved during the delay: the tween goes from here
  frames(20);
  EXPECT_EQ(pan.position(), Vec3(2, 0, 0));
  // The delay fills frames 1 to 30 and the move 31 to 90. Frame 60 is therefore halfway from 2 to
  // 1, hence 1.5; from the old start at 0 it would be 0.5.
  frames(30);
  EXPECT_NEAR(pan.position().x, 1.5f, kTol);
  frames(29);
  EXPECT_EQ(doneAt, -1);
  frames(1);
  EXPECT_EQ(doneAt, 90);
  EXPECT_EQ(pan.position(), Vec3(1, 0, 0));
}

TEST_F(TweenTest, RelativeEndValuesAddToTheStartOnTheTweenedAxesOnly) {
  struct Case {
    const char* name;
    // Makes the tween inside the loop, once its target exists. The returned builder is dropped
    // there at once, and the tween still runs.
    std::function<TweenBuilder(Tweens&, GameObject*)> make;
    Vec3 expectedPosition;
    Vec3 expectedEuler;
  };
  const Vec3 start{1, 2, 3}, startEuler{0, 0, 30};
  // Relative ends add to the start, 1 + 2 = 3 for moveX, while the absolute moveX goes to 5
  // itself. Angles aren't wrapped: 30 - 45 is expected as -15, not 345.
  const Case cases[] = {
      {"moveX",
       [](Tweens& t, GameObject* o) { return t.moveX(o, 2, 1).relative(); },
       {3, 2, 3},
       startEuler},
      {"moveY",
       [](Tweens& t, GameObject* o) { return t.moveY(o, 1, 1).relative(); },
       {1, 3, 3},
       startEuler},
      {"move",
       [](Tweens& t, GameObject* o) {
         return t.move(o, {1, 1, 0}, 1).relative();
       },
       {2, 3, 3},
       startEuler},
      {"moveX absolute",
       [](Tweens& t, GameObject* o) { return t.moveX(o, 5, 1); },
       {5, 2, 3},
       startEuler},
      {"rotateBy",
       [](Tweens& t, GameObject* o) { return t.rotateBy(o, 90, 1); },
       start,
       {0, 0, 120}},
      {"rotateBy clockwise",
       [](Tweens& t, GameObject* o) { return t.rotateBy(o, -45, 1); },
       start,
       {0, 0, -15}},
  };
  for (const Case& c : cases) {
    GameObject& o = world.create(c.name);
    o.setPosition(start);
    o.setLocalEuler(startEuler);
    c.make(tweens(), &o);
    frames(60);
    Vec3 p = o.position(), e = o.localEuler();
    EXPECT_NEAR(p.x, c.expectedPosition.x, kTol) << c.name;
    EXPECT_NEAR(p.y, c.expectedPosition.y, kTol) << c.name;
    EXPECT_NEAR(p.z, c.expectedPosition.z, kTol) << c.name;
    EXPECT_NEAR(e.z, c.expectedEuler.z, kTol) << c.name;
  }
}

TEST_F(TweenTest, RotateByAddsToTheRotationBeforeIt) {
  pan.setLocalEuler({0, 0, 30});
  tweens().rotateBy(&pan, 90, 1);
  frames(60);
  // Started after the first turn has ended, so it goes from 120 to 210; going back to the original
  // 30 would end at 120 again.
  tweens().rotateBy(&pan, 90, 1);
  frames(60);
  EXPECT_NEAR(pan.localEuler().z, 210, kTol);
}

// The paratha flip: half a turn about x, face up becomes face down.
TEST_F(TweenTest, RotateByAboutXFlips) {
  tweens().rotateBy(&pan, Vec3{180, 0, 0}, 1).ease(Ease::Linear);
  frames(30);
  // Halfway is a quarter turn, which lays the object's up along z; the abs below leaves open which
  // way. pan is at the origin, so the transformed point can be read as a direction.
  Vec3 up = pan.worldMatrix().apply({0, 1, 0});
  EXPECT_NEAR(up.y, 0, kTol);
  EXPECT_NEAR(std::abs(up.z), 1, kTol);
  frames(30);
  up = pan.worldMatrix().apply({0, 1, 0});
  EXPECT_NEAR(up.x, 0, kTol);
  EXPECT_NEAR(up.y, -1, kTol);
  EXPECT_NEAR(pan.localEuler().x, 180, kTol);
}

// ---- ownership and order ----

TEST_F(TweenTest, PauseAndResumeAreForOneTargetAndResumeGoesOnWithoutAJump) {
  GameObject& pot = world.create("pot");
  tweens().move(&pan, {1, 0, 0}, 1).ease(Ease::Linear);
  tweens().move(&pot, {1, 0, 0}, 1).ease(Ease::Linear);
  // pan runs 15 frames, rests for 30 and runs 15 more: 30 of its 60, so x ends at 0.5. If resume
  // caught up with the pause, it would be at 1 like pot, which ran all 60.
  frames(15);
  tweens().pause(&pan);
  frames(30);
  EXPECT_NEAR(pan.position().x, 0.25f, kTol);
  EXPECT_NEAR(pot.position().x, 0.75f, kTol);
  tweens().resume(&pan);
  frames(15);
  EXPECT_NEAR(pan.position().x, 0.5f, kTol);
  EXPECT_EQ(pot.position().x, 1);
}

TEST_F(TweenTest, CompletionsRunInCreationOrder) {
  // Equal durations end all four tweens on frame 30, so only the order within that frame is
  // tested.
  std::vector<std::string> order;
  GameObject& a = world.create("a");
  GameObject& b = world.create("b");
  // Creation order differs from scene order and from kind of tween.
  tweens().move(&b, {1, 0, 0}, 0.5f).onComplete([&] { order.push_back("b move"); });
  tweens().value(&a, 0, 1, 0.5f, [](float) {}).onComplete([&] { order.push_back("a value"); });
  tweens().scale(&pan, 2, 0.5f).onComplete([&] { order.push_back("pan scale"); });
  tweens().move(&a, {1, 0, 0}, 0.5f).onComplete([&] { order.push_back("a move"); });
  frames(30);
  EXPECT_EQ(order, (std::vector<std::string>{"b move", "a value", "pan scale", "a move"}));
}

TEST_F(TweenTest, ATweenMadeInACallbackFirstMovesOnTheNextFrame) {
  GameObject& pot = world.create("pot");
  long long madeAt = -1;
  // Made while frame 30 is being advanced, the new tween gets none of that frame's time, so after
  // the next frame it stands at 1/60, not 2/60.
  tweens().move(&pan, {1, 0, 0}, 0.5f).onComplete([&] {
    madeAt = frame();
    tweens().move(&pot, {1, 0, 0}, 1).ease(Ease::Linear);
  });
  frames(30);
  EXPECT_EQ(madeAt, 30);
  EXPECT_EQ(pot.position().x, 0);
  frames(1);
  EXPECT_NEAR(pot.position().x, 1.0f / 60, 1e-5f);
}

// A setter that starts tweens grows the list while it is being advanced.
TEST_F(TweenTest, AValueSetterMayStartTweens) {
  GameObject& pot = world.create("pot");
  // Counts setter calls, one a frame: 0.5 s at 60 fps makes 30. By then 29 + 64 = 93 tweens have
  // been added, so code that advances the list can't keep a reference to an element across the
  // setter call if growth may move the elements.
  int made = 0;
  bool done = false;
  tweens()
      .value(&pan, 0, 1, 0.5f,
             [&](float v) {
               // Most on the last step, as the list is about to drop the finished tween.
               for (int i = 0; i < (v == 1 ? 64 : 1); ++i) tweens().move(&pot, {1, 0, 0}, 10);
               ++made;
             })
      .onComplete([&] { done = true; });
  frames(1);
  EXPECT_EQ(pot.position().x, 0);
  frames(29);
  EXPECT_TRUE(done);
  EXPECT_EQ(made, 30);
  EXPECT_GT(pot.position().x, 0);
}

TEST_F(TweenTest, TweensDieWithTheirDestroyedTargetWithoutCompletions) {
  auto& sprite = pan.add<Sprite>();
  GameObject& handle = world.create("handle", &pan);
  GameObject& pot = world.create("pot");
  int completions = 0;
  bool potDone = false;
  // The first three tweens aim at the object, its component and its child; destroying pan has to
  // end them all.
  tweens().move(&pan, {1, 0, 0}, 1).onComplete([&] { ++completions; });
  tweens().fade(&sprite, 0, 1).onComplete([&] { ++completions; });
  tweens().rotateBy(&handle, 90, 1).onComplete([&] { ++completions; });
  tweens().move(&pot, {1, 0, 0}, 1).onComplete([&] { potDone = true; });
  frames(10);
  pan.destroy();
  frames(1);
  EXPECT_EQ(tweens().count(), 1u);
  // Runs well past frame 60, where the dropped tweens would have ended, so a completion that was
  // merely late would show up too.
  frames(120);
  EXPECT_EQ(completions, 0);
  EXPECT_TRUE(potDone);
  EXPECT_EQ(tweens().count(), 0u);
}

TEST_F(TweenTest, TwoTweensOnOnePropertyAreBothKeptAndTheLaterWritesLast) {
  std::vector<std::string> done;
  tweens().move(&pan, {1, 0, 0}, 1).ease(Ease::Linear).onComplete([&] { done.push_back("right"); });
  tweens().move(&pan, {-1, 0, 0}, 1).ease(Ease::Linear).onComplete([&] { done.push_back("left"); });
  frames(30);
  EXPECT_EQ(tweens().count(), 2u);
  // At frame 30 the later tween alone would be near -0.5; the bound of -0.4 leaves some slack.
  EXPECT_LT(pan.position().x, -0.4f);  // the first alone would be at +0.5
  frames(30);
  EXPECT_EQ(done, (std::vector<std::string>{"right", "left"}));
  EXPECT_EQ(pan.position().x, -1);
}

// A picked item follows only the finger; its slide still ends (and runs its arrival) on time.
TEST_F(TweenTest, ReleasePositionKeepsTimeAndCompletionButStopsWritingPosition) {
  auto& sprite = pan.add<Sprite>();
  long long arrivedAt = -1;
  tweens().move(&pan, {4, 0, 0}, 1).ease(Ease::Linear).onComplete([&] { arrivedAt = frame(); });
  tweens().fade(&sprite, 0, 1).ease(Ease::Linear);
  frames(30);
  // If the move still wrote, frame 45 would put x at 4 * 45 / 60 = 3 in place of the 10 set below.
  // The fade on the same object isn't released: its alpha at frame 45 is 1 - 0.75 = 0.25.
  tweens().releasePosition(&pan);
  pan.setPosition({10, 10, 0});
  frames(15);
  EXPECT_EQ(pan.position(), Vec3(10, 10, 0));
  EXPECT_NEAR(sprite.color.a, 0.25f, kTol);
  frames(15);
  EXPECT_EQ(arrivedAt, 60);
  EXPECT_EQ(pan.position(), Vec3(10, 10, 0));
  EXPECT_EQ(sprite.color.a, 0);
}

TEST_F(TweenTest, RealtimeTweensRunWhileTimeIsStopped) {
  GameObject& pot = world.create("pot");
  long long doneAt = -1;
  // A scale of 0 stops scaled time but not the frame counter, so the realtime tween still
  // completes on frame 60.
  world.setTimeScale(0);
  tweens().move(&pan, {1, 0, 0}, 1).ease(Ease::Linear).realtime().onComplete([&] {
    doneAt = frame();
  });
  tweens().move(&pot, {1, 0, 0}, 1).ease(Ease::Linear);
  frames(30);
  EXPECT_NEAR(pan.position().x, 0.5f, kTol);
  EXPECT_EQ(pot.position().x, 0);
  frames(30);
  EXPECT_EQ(doneAt, 60);
  EXPECT_EQ(pot.position().x, 0);
  // pot's tween was held, not dropped, so it starts to move once time runs again.
  world.setTimeScale(1);
  frames(30);
  EXPECT_GT(pot.position().x, 0);
}

}  // namespace
}  // namespace eng

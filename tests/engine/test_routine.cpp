// Timed routines: when waits end, in which order routines resume, and how they end.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/world.h"

namespace eng {
namespace {

// What routines did, each entry stamped with the frame it happened in ("name@frame").
struct Journal {
  World* world;
  std::vector<std::string> events;
  void add(const std::string& what) {
    // The frame is read when the entry is added, so the stamp tells when the routine ran. Frame 0
    // is the time before the first step.
    events.push_back(what + "@" + std::to_string(world->time.frame));
  }
};

// Counts its own destruction: shows that a routine's locals are destructed when it ends.
struct Guard {
  explicit Guard(int* n) : destroyed(n) {}
  Guard(const Guard&) = delete;
  Guard& operator=(const Guard&) = delete;
  ~Guard() { ++*destroyed; }
  // Points to a counter in the test body, which goes out of scope before the fixture's world does.
  // A routine holding a Guard therefore has to end within the test, or its destructor would write
  // to a dead variable.
  int* destroyed;
};

// The name and the wait are taken by value, because the coroutine's frame outlives the call and a
// reference to a caller's temporary would dangle after the first suspension.
Routine waitThenNote(Journal* j, std::string name, Wait wait) {
  j->add(name + " begins");
  co_await std::move(wait);
  j->add(name + " resumes");
}

// Waits before it notes, so a routine begun in frame 2 with times 2 notes in frames 3 and 4 and
// leaves nothing in its starting frame.
Routine everyFrame(Journal* j, std::string name, int times) {
  for (int i = 0; i < times; ++i) {
    co_await nextFrame();
    j->add(name);
  }
}

class RoutineTest : public testing::Test {
 protected:
  // Steps the world n times with a fixed step and blank input: 30 steps at 60 fps make half a
  // second of real time.
  void frames(int n, int fps = 60) {
    for (int i = 0; i < n; ++i) world.step(InputState{}, 1.0f / static_cast<float>(fps));
  }
  RoutineId start(Routine r, GameObject* owner = nullptr) {
    return world.routines.start(owner ? owner : &pan, std::move(r));
  }
  Tweens& tweens() { return world.tweens; }
  using Events = std::vector<std::string>;

  // Declared before pan and j, whose initialisers use it; members are initialised in this order.
  World world;
  GameObject& pan = world.create("pan");
  Journal j{&world, {}};
};

TEST_F(RoutineTest, GameWaitsStopWhileTimeIsStoppedAndRealWaitsGoOn) {
  world.setTimeScale(0);
  start(waitThenNote(&j, "game", waitSeconds(0.5f)));
  start(waitThenNote(&j, "real", waitRealSeconds(0.5f)));
  // The real wait ends at 0.5 * 60 = frame 30. The game wait still has its whole 0.5 s left after
  // frame 60 and needs 30 more frames once the scale is back at 1, hence frame 90.
  frames(60);
  EXPECT_EQ(j.events, (Events{"game begins@0", "real begins@0", "real resumes@30"}));
  world.setTimeScale(1);
  frames(30);
  EXPECT_EQ(j.events.back(), "game resumes@90");
}

TEST_F(RoutineTest, GameWaitsFollowTheTimeScale) {
  // Each 1/60 s step adds 1/120 s of game time, so 0.5 s takes 60 frames instead of 30.
  world.setTimeScale(0.5f);
  start(waitThenNote(&j, "game", waitSeconds(0.5f)));
  frames(60);
  EXPECT_EQ(j.events.back(), "game resumes@60");
}

struct WaitCase {
  int fps;
  float seconds;
  int startFrame;     // frames run before the wait begins
  bool fromCallback;  // begun inside that frame (a tween's completion) rather than between frames
  int resumeFrame;
};

void PrintTo(const WaitCase& c, std::ostream* os) {
  *os << c.seconds << " s at " << c.fps << " fps from frame " << c.startFrame
      << (c.fromCallback ? " (callback)" : "");
}

class WaitTiming : public RoutineTest, public testing::WithParamInterface<WaitCase> {};

// A wait resumes on the first frame whose total time reaches its duration, counted from the
// frame it began in.
TEST_P(WaitTiming, ResumesOnTheFirstFrameThatReachesTheDuration) {
  const WaitCase& c = GetParam();
  auto begin = [&] { start(waitThenNote(&j, "wait", waitSeconds(c.seconds))); };
  if (c.fromCallback) {
    // The tween lasts startFrame / fps seconds and so completes in frame startFrame: 10 / 60 s at
    // 60 fps ends in frame 10. Its value is ignored; just the completion matters.
    tweens()
        .value(&pan, 0, 1, static_cast<float>(c.startFrame) / static_cast<float>(c.fps),
               [](float) {})
        .onComplete(begin);
  } else {
    frames(c.startFrame, c.fps);
    begin();
  }
  // Runs five frames past the expected resume, so a repeated entry would show. Between frames,
  // startFrame steps have already run: for 7 and 37 this runs 35 more, ending at 42. From a
  // callback none have run yet, so a resume at 40 takes 45.
  frames(c.resumeFrame + 5 - (c.fromCallback ? 0 : c.startFrame), c.fps);
  EXPECT_EQ(j.events, (Events{"wait begins@" + std::to_string(c.startFrame),
                              "wait resumes@" + std::to_string(c.resumeFrame)}));
}

// Covers durations that fall between frames (0.25 s at 30 fps is 7.5 frames, so frame 8), steps
// that floats can't hold exactly (0.3 s at 100 fps), and a zero wait, which still gives up the
// current frame and resumes in the next.
INSTANTIATE_TEST_SUITE_P(
    Cases, WaitTiming,
    testing::Values(WaitCase{60, 0.5f, 0, false, 30}, WaitCase{60, 0.5f, 7, false, 37},
                    WaitCase{60, 0.5f, 10, true, 40}, WaitCase{50, 0.5f, 0, false, 25},
                    WaitCase{100, 0.3f, 0, false, 30}, WaitCase{30, 0.25f, 0, false, 8},
                    WaitCase{60, 1.0f / 60, 3, false, 4}, WaitCase{60, 0, 3, false, 4},
                    WaitCase{60, 0, 3, true, 4}));

TEST_F(RoutineTest, NextFrameResumesOnEachFollowingFrame) {
  start(everyFrame(&j, "tick", 3));
  frames(1);
  // The zero-length tween completes in frame 2, so tock starts there, inside the callback, and
  // first notes in frame 3.
  tweens().value(&pan, 0, 1, 0, [](float) {}).onComplete([&] { start(everyFrame(&j, "tock", 2)); });
  frames(5);
  // In the order they were started: tick began first, so it resumes first.
  EXPECT_EQ(j.events, (Events{"tick@1", "tick@2", "tick@3", "tock@3", "tock@4"}));
}

Routine slideThenNote(Journal* j, World* w, GameObject* o) {
  co_await waitTween(w->tweens.move(o, {2, 0, 0}, 0.5f));
  j->add("arrived at " + std::to_string(static_cast<int>(o->position().x)));
}

TEST_F(RoutineTest, AwaitingATweenResumesInTheFrameItCompletes) {
  start(slideThenNote(&j, &world, &pan));
  frames(40);
  EXPECT_EQ(j.events, (Events{"arrived at 2@30"}));
}

// Touches nothing of the slid object once the wait is over: it may be gone.
Routine slideThenGoOn(Journal* j, World* w, GameObject* o) {
  co_await waitTween(w->tweens.move(o, {2, 0, 0}, 0.5f));
  j->add("went on");
}

TEST_F(RoutineTest, AwaitingATweenWhoseTargetIsDestroyedGoesOn) {
  GameObject& cook = world.create("cook");
  // Owned by cook, not pan: otherwise pan's destruction would end the routine instead of its wait.
  start(slideThenGoOn(&j, &world, &pan), &cook);
  frames(10);
  pan.destroy();
  frames(1);
  EXPECT_TRUE(j.events.empty());
  frames(1);
  ASSERT_EQ(j.events.size(), 1u);
  EXPECT_EQ(j.events[0].substr(j.events[0].find('@')), "@12");
}

Routine grandchild(Journal* j) {
  j->add("grandchild begins");
  co_await waitSeconds(0.25f);
  j->add("grandchild ends");
}

Routine child(Journal* j, int* destroyed) {
  Guard g(destroyed);
  j->add("child begins");
  co_await grandchild(j);
  co_await waitSeconds(0.25f);
  j->add("child ends");
}

// The co_return makes this a coroutine although it has no wait; the parent goes on after it in the
// same frame.
Routine noWaits(Journal* j) {
  j->add("quick");
  co_return;
}

Routine parent(Journal* j, int* destroyed) {
  j->add("parent begins");
  co_await child(j, destroyed);
  j->add("parent between");
  co_await noWaits(j);
  j->add("parent ends");
}

TEST_F(RoutineTest, AwaitingAChildRoutineRunsItInsideTheCaller) {
  int destroyed = 0;
  RoutineId id = start(parent(&j, &destroyed));
  frames(40);
  EXPECT_EQ(j.events, (Events{"parent begins@0", "child begins@0", "grandchild begins@0",
                              "grandchild ends@15", "child ends@30", "parent between@30",
                              "quick@30", "parent ends@30"}));
  EXPECT_EQ(destroyed, 1);
  EXPECT_FALSE(world.routines.isRunning(id));
  EXPECT_EQ(world.routines.count(), 0u);
}

TEST_F(RoutineTest, RoutinesResumeInTheOrderTheyStarted) {
  GameObject& a = world.create("a");
  GameObject& b = world.create("b");
  // Owners in another order than the starts; the last one waits less but from later.
  start(waitThenNote(&j, "first", waitSeconds(0.5f)), &b);
  start(waitThenNote(&j, "second", waitRealSeconds(0.5f)), &a);
  start(waitThenNote(&j, "third", waitSeconds(0.5f)), &b);
  frames(15);
  // 15 + 0.25 * 60 = 30: all four waits fall due in the same frame, so the entries show which
  // routine goes first among equals.
  start(waitThenNote(&j, "fourth", waitSeconds(0.25f)), &a);
  frames(20);
  EXPECT_EQ(j.events, (Events{"first begins@0", "second begins@0", "third begins@0",
                              "fourth begins@15", "first resumes@30", "second resumes@30",
                              "third resumes@30", "fourth resumes@30"}));
}

TEST_F(RoutineTest, ARoutineStartedFromACallbackRunsAtOnceToItsFirstWait) {
  tweens().move(&pan, {1, 0, 0}, 0.1f).onComplete([&] {
    j.add("completion before");
    start(waitThenNote(&j, "routine", nextFrame()));
    j.add("completion after");
  });
  frames(8);
  EXPECT_EQ(j.events, (Events{"completion before@6", "routine begins@6", "completion after@6",
                              "routine resumes@7"}));
}

Routine stopsItsOwner(Journal* j, World* w, GameObject* owner, int* destroyed) {
  Guard g(destroyed);
  co_await waitSeconds(0.1f);
  // The stop covers the running routine too, but doesn't cut it off at once: it goes on to the
  // next co_await and ends there, destructing its locals.
  w->routines.stopAll(owner);
  j->add("after stopAll");
  co_await nextFrame();
  j->add("never");
}

Routine stopsItself(Journal* j, World* w, RoutineId* self, int* destroyed) {
  Guard g(destroyed);
  co_await nextFrame();
  // The id can be read here because a wait came first: start runs the body up to that wait before
  // the caller stores the returned id in *self.
  w->routines.stop(*self);
  j->add("after stop");
  co_await nextFrame();
  j->add("never");
}

Routine guardedTicks(Journal* j, std::string name, int* destroyed) {
  Guard g(destroyed);
  for (;;) {
    co_await nextFrame();
    j->add(name);
  }
}

Routine stopsFromAChild(Journal* j, World* w, GameObject* owner, int* destroyed) {
  Guard g(destroyed);
  // Both guards share one counter: the child's frame and this one are destructed together, giving
  // 2.
  co_await stopsItsOwner(j, w, owner, destroyed);
  j->add("never");
}

TEST_F(RoutineTest, StopAllFromInsideARoutineEndsItAtItsNextWait) {
  int destroyed = 0;
  start(guardedTicks(&j, "sibling", &destroyed));
  start(stopsItsOwner(&j, &world, &pan, &destroyed));
  GameObject& other = world.create("other");
  // Has another owner, so stopAll on pan leaves it running; with 10 ticks it is still alive after
  // 8 frames and is the one counted below.
  start(everyFrame(&j, "other", 10), &other);
  frames(8);
  EXPECT_EQ(destroyed, 2);
  // The sibling was started first and had its turn in frame 6; it never gets another.
  EXPECT_EQ(std::count(j.events.begin(), j.events.end(), "sibling@6"), 1);
  EXPECT_EQ(std::count(j.events.begin(), j.events.end(), "sibling@7"), 0);
  EXPECT_EQ(std::count(j.events.begin(), j.events.end(), "after stopAll@6"), 1);
  EXPECT_EQ(std::count(j.events.begin(), j.events.end(), "other@8"), 1);
  for (const std::string& e : j.events) EXPECT_EQ(e.find("never"), std::string::npos) << e;
  EXPECT_EQ(world.routines.count(), 1u);
}

TEST_F(RoutineTest, StopAllFromInsideAChildRoutineEndsTheWholeRoutine) {
  int destroyed = 0;
  start(stopsFromAChild(&j, &world, &pan, &destroyed));
  frames(10);
  EXPECT_EQ(j.events, (Events{"after stopAll@6"}));
  EXPECT_EQ(destroyed, 2);
  EXPECT_EQ(world.routines.count(), 0u);
}

TEST_F(RoutineTest, ARoutineMayStopItselfById) {
  int destroyed = 0;
  RoutineId self;
  self = start(stopsItself(&j, &world, &self, &destroyed));
  frames(4);
  EXPECT_EQ(j.events, (Events{"after stop@1"}));
  EXPECT_EQ(destroyed, 1);
  EXPECT_FALSE(world.routines.isRunning(self));
}

TEST_F(RoutineTest, RoutinesEndWithTheirDestroyedOwnerAndTheirLocalsAreDestructed) {
  int destroyed = 0;
  GameObject& handle = world.create("handle", &pan);
  // Its guard sits in the awaited child, so it shows that destroying the owner unwinds nested
  // routines as well.
  RoutineId own = start(parent(&j, &destroyed));
  RoutineId childs = start(guardedTicks(&j, "handle", &destroyed), &handle);
  GameObject& other = world.create("other");
  start(everyFrame(&j, "other", 10), &other);
  frames(5);
  pan.destroy();
  EXPECT_EQ(destroyed, 0);  // the end of the frame, not before
  frames(1);
  EXPECT_EQ(destroyed, 2);  // the parent's child guard and the child object's guard
  EXPECT_FALSE(world.routines.isRunning(own));
  EXPECT_FALSE(world.routines.isRunning(childs));
  frames(40);
  for (const std::string& e : j.events) {
    EXPECT_EQ(e.find("ends"), std::string::npos) << e;
    // The owners go at the end of frame 6, so a tick in frame 6 is allowed and the first forbidden
    // one is in frame 7.
    EXPECT_NE(e, "handle@7");
  }
  EXPECT_EQ(std::count(j.events.begin(), j.events.end(), "other@10"), 1);
}

}  // namespace
}  // namespace eng

namespace eng {
namespace {

// A handler that a routine calls (a callback answering inside the request) stops every routine
// of the routine's own object; the routine then begins its successor and ends. The stop ends
// the caller at its next wait and its siblings at once; the successor, begun after the stop,
// lives on.
Routine attempt(Journal* j, World* w, GameObject* owner, int n, int* destroyed) {
  Guard g(destroyed);
  co_await nextFrame();
  j->add("attempt " + std::to_string(n));
  if (n == 1) {
    w->routines.stopAll(owner);  // as the handler does, from inside this routine
    w->routines.start(owner, attempt(j, w, owner, n + 1, destroyed));
    j->add("after the stop");
    co_return;
  }
  co_await nextFrame();
  j->add("successor goes on");
}

TEST_F(RoutineTest, ARoutineStoppingItsOwnObjectMayBeginASuccessorThatLivesOn) {
  int destroyed = 0;
  start(guardedTicks(&j, "sibling", &destroyed));
  start(attempt(&j, &world, &pan, 1, &destroyed));
  frames(4);
  EXPECT_EQ(j.events, (Events{"sibling@1", "attempt 1@1", "after the stop@1", "attempt 2@2",
                              "successor goes on@3"}));
  EXPECT_EQ(destroyed, 3);
  EXPECT_EQ(world.routines.count(), 0u);
}

}  // namespace
}  // namespace eng

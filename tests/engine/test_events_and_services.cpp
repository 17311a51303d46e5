// The world's event queue (SDK callbacks reach the game at one point of a later frame, never
// inside the call that posted them, delays in real time) and its service slots (a provider
// going away never clears its successor; a second world starts empty).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/engine/fixture_world.h"

namespace eng::fixture {
namespace {

using Journal = std::vector<std::string>;

// Starts each test one frame into a loaded scene, so the scene's own objects have had a frame
// before a test posts anything and the frame number can serve as a stamp.
class EventQueueTest : public FixtureWorld {
 protected:
  void SetUp() override {
    world.addScene("room_a.json", "room_a.json");
    ASSERT_TRUE(world.loadSceneNow("room_a.json"));
    frames(1);
  }
  Recorder& scenery() { return *need("a scenery").get<Recorder>(); }
  long long frame() const { return world.time.frame; }
};

TEST_F(EventQueueTest, AnEventPostedInAFrameRunsInTheNextBeforeSceneStartAndHandlers) {
  long long postedIn = 0, ranIn = 0;
  // The handler runs every frame, so a nonzero postedIn keeps it to a single post; zero can mean
  // "not yet" because frames have already run by then.
  scenery().onUpdate = [&](Recorder&) {
    if (postedIn) return;
    postedIn = frame();
    world.events.post([&] {
      ranIn = frame();
      journal.push_back("event");
    });
    EXPECT_EQ(ranIn, 0) << "ran inside the call that posted it";
  };
  frames(1);
  // Made between frames, so its start falls due in the same frame as the event and the two can be
  // compared. Clearing the journal afterwards leaves index 0 and 1 to that frame alone.
  GameObject& fresh = world.create("fresh");
  fresh.add<Recorder>(&journal);
  journal.clear();
  frames(1);
  EXPECT_EQ(ranIn, postedIn + 1);
  ASSERT_GE(journal.size(), 2u);
  EXPECT_EQ(journal[0], "event");
  EXPECT_EQ(journal[1], "fresh:start");
}

TEST_F(EventQueueTest, AnEventPostedWhileDrainingWaitsForTheNextFrame) {
  std::vector<long long> ran;
  world.events.post([&] {
    ran.push_back(frame());
    // The inner post happens while the queue is being drained; running it in the same pass would
    // put two entries in ran after one frame.
    world.events.post([&] { ran.push_back(frame()); });
  });
  frames(1);
  ASSERT_EQ(ran.size(), 1u);
  frames(1);
  ASSERT_EQ(ran.size(), 2u);
  EXPECT_EQ(ran[1], ran[0] + 1);
}

TEST_F(EventQueueTest, DelaysCountRealTimeAndTiesKeepTheirOrder) {
  world.setTimeScale(0);  // a paused game still hears its SDKs
  const double postedAt = world.time.realtime;
  Journal order;
  double ranAt = -1;
  // Posted first but due last: the due time decides before the posting order, which only settles
  // the tie between the two half-second events.
  world.events.post([&] { order.push_back("late"); }, 1.0);
  world.events.post(
      [&] {
        order.push_back("half a");
        ranAt = world.time.realtime;
      },
      0.5);
  world.events.post([&] { order.push_back("half b"); }, 0.5);
  // 29 frames of 1/60 s make about 0.483 s, just short of the half second.
  frames(29);
  EXPECT_TRUE(order.empty());
  frames(1);  // 30 frames of 1/60 s: half a second has passed
  EXPECT_EQ(order, (Journal{"half a", "half b"}));
  EXPECT_NEAR(ranAt - postedAt, 0.5, 1e-6);
  frames(30);
  EXPECT_EQ(order, (Journal{"half a", "half b", "late"}));
  EXPECT_TRUE(world.events.empty());
}

TEST_F(EventQueueTest, ACancelledEventNeverRunsEvenWhenCancelledByOneJustBeforeIt) {
  Journal order;
  EventQueue::Id second = 0;
  // Captures second by reference, since its id is assigned only after this post; the lambda reads
  // it a frame later, when both events are already due.
  world.events.post([&] {
    order.push_back("first");
    world.events.cancel(second);
  });
  second = world.events.post([&] { order.push_back("second"); });
  EventQueue::Id later = world.events.post([&] { order.push_back("later"); }, 0.1);
  world.events.cancel(later);
  // 20 frames are about 0.33 s, well past the 0.1 s delay, so the later event would have shown up
  // had it not been cancelled.
  frames(20);
  EXPECT_EQ(order, (Journal{"first"}));
}

TEST_F(EventQueueTest, ABlockedPointerReachesNoHandlerButStaysReadable) {
  int pressesSeen = 0;
  scenery().onUpdate = [&](Recorder&) { pressesSeen += world.input.pointerPressed(); };
  InputState press;
  press.pointer = {true, true, false, 10, 20, false, 0, 0};
  world.input.pointerBlocked = true;
  frames(1, press);
  EXPECT_EQ(pressesSeen, 0);
  EXPECT_TRUE(world.input.rawState().pointer.pressed);
  EXPECT_EQ(world.input.rawState().pointer.x, 10);
  world.input.pointerBlocked = false;
  // Feeds the identical press again, so the count rising to 1 shows that only the block had hidden
  // it.
  frames(1, press);
  EXPECT_EQ(pressesSeen, 1);
}

struct Speaker {
  int id = 0;
};
struct Settings {
  int volume = 7;
};

// Withdrawing must compare pointers: a slot is emptied only by the provider it currently holds.
TEST(ServiceRegistry, AProviderGoingAwayNeverClearsItsSuccessor) {
  ServiceRegistry r;
  Speaker first{1}, second{2};
  EXPECT_EQ(r.find<Speaker>(), nullptr);
  r.provide(&first);
  r.provide(&second);  // the latest provider wins
  r.withdraw(&first);  // the old one leaves late
  ASSERT_EQ(r.find<Speaker>(), &second);
  r.withdraw(&second);
  EXPECT_EQ(r.find<Speaker>(), nullptr);
}

TEST(ServiceRegistry, OwnedSettingsAreMadeOnceAndEachWorldHasItsOwn) {
  World a, b;
  // The first call creates the object with its default volume of 7; the 3 written here must
  // survive later calls and stay out of b.
  a.services.own<Settings>().volume = 3;
  EXPECT_EQ(&a.services.own<Settings>(), &a.services.own<Settings>());
  EXPECT_EQ(a.services.own<Settings>().volume, 3);
  EXPECT_EQ(b.services.own<Settings>().volume, 7);
  Speaker s;
  a.services.provide(&s);
  EXPECT_EQ(b.services.find<Speaker>(), nullptr);
  EXPECT_EQ(a.services.find<Settings>(), nullptr) << "owned objects are not providers";
}

}  // namespace
}  // namespace eng::fixture

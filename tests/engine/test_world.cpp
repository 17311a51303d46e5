// The world's frame: the order of its phases, scene loads at the end of the frame (the last
// request wins, unknown names are refused), objects kept across loads, time scale and real time.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/engine/fixture_world.h"

namespace eng::fixture {
namespace {

using Journal = std::vector<std::string>;

// Takes a pointer because the routine resumes after the call has returned; the journal has to live
// until then.
Routine noteNextFrame(std::vector<std::string>* journal) {
  co_await nextFrame();
  journal->push_back("routine");
}

class WorldTest : public FixtureWorld {
 protected:
  void SetUp() override {
    // Both arguments are the same string, so the tests request a scene, and compare the active
    // one, by its file name. Any other name is unknown to the world and gets refused.
    for (const char* room : {"room_a.json", "room_b.json", "room_c.json"})
      world.addScene(room, room);
  }
  InputState pointer(Vec3 at, bool pressed, bool held, bool released) {
    InputState in;
    in.pointer = {pressed, held, released, 0, 0, true, at.x, at.y};
    return in;
  }
};

TEST_F(WorldTest, OneFrameRunsItsPhasesInOrderAndLoadsLast) {
  ASSERT_TRUE(world.loadSceneNow("room_a.json"));
  frames(1);
  GameObject& doomed = world.create("doomed");
  doomed.add<Recorder>(&journal);
  GameObject& button = world.create("button");
  button.add<UIButton>().addListener([&] { journal.push_back("click"); });
  frames(1, pointer({0, 0, 0}, true, true, false));  // pressed on the button

  // Everything due in the next frame:
  GameObject& fresh = world.create("fresh");
  fresh.add<Recorder>(&journal);  // starts in the next frame
  // Short enough to complete within the one frame under test.
  world.tweens.value(&fresh, 0, 1, 0.001f, [](float) {}).onComplete([&] {
    journal.push_back("tween");
  });
  world.routines.start(&fresh, noteNextFrame(&journal));
  need("a scenery").get<Recorder>()->onUpdate = [&](Recorder&) {
    // Asked for in the middle of the updates but carried out after them: "fresh:update" still
    // comes before "doomed:destroy". The doomed object's turn would have come between the two
    // updates, and it is skipped.
    doomed.destroy();
    world.loadScene("room_b.json");
    world.loadScene("room_c.json");
    world.loadScene("nowhere");  // refused: room_c still wins
  };
  Ref<GameObject> keeper(&need("keeper"));
  journal.clear();

  frames(1, pointer({0, 0, 0}, false, false, true));  // released on it: a click
  // Read off the journal, the phases are starts, tweens, routines, pointer, updates, destruction,
  // and last the load, which destroys what is not kept and wakes the new scene. Nothing of room_b
  // appears, as its request was replaced before the load.
  EXPECT_EQ(journal, (Journal{"fresh:start", "tween", "routine", "click", "keeper:update",
                              "a scenery:update", "fresh:update", "doomed:destroy",
                              "a scenery:destroy", "fresh:destroy", "c scenery:awake"}));
  EXPECT_EQ(world.activeSceneName(), "room_c.json");
  ASSERT_TRUE(keeper);  // the same object, not a copy
  EXPECT_EQ(world.find("keeper"), keeper.get());
  EXPECT_EQ(world.find("a scenery"), nullptr);
  EXPECT_EQ(world.find("button"), nullptr);

  // The kept controller goes on; the new scene's starts in the next frame.
  journal.clear();
  frames(1);
  EXPECT_EQ(journal, (Journal{"c scenery:start", "keeper:update", "c scenery:update"}));

  auto requests = traceLines("load_request");
  ASSERT_EQ(requests.size(), 3u);  // every request is traced, the refused one too
  EXPECT_EQ(requests[2]["name"], "nowhere");
  EXPECT_EQ(requests[2]["mode"], "sync");
  auto scenes = traceLines("scene");
  // One line for loadSceneNow, which leaves no request line, and one for the load at the end of
  // the frame.
  ASSERT_EQ(scenes.size(), 2u);
  EXPECT_EQ(scenes[1]["name"], "room_c.json");
  // The frames so far are one after the first load, one for the press and one for the release.
  EXPECT_EQ(scenes[1]["frame"], 3);
  auto errors = logTexts("error");
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_TRUE(mentions(errors[0], "'nowhere'"));
}

TEST_F(WorldTest, ControllersRunInSceneOrderAndOneMadeMidFrameWaitsForTheNext) {
  ASSERT_TRUE(load("frame_order.json"));
  EXPECT_EQ(journal, (Journal{"first:awake", "second:awake"}));
  bool made = false;
  need("first").get<Recorder>()->onUpdate = [&](Recorder&) {
    // The hook runs in both frames, but only one late object may be made.
    if (made) return;
    made = true;
    world.create("late").add<Recorder>(&journal);
  };
  journal.clear();
  frames(2);
  // The late object wakes at once, inside the update of the first and before that of the second.
  // Its start waits for the next frame, where starts come before updates, so it never updates
  // without having started.
  EXPECT_EQ(journal,
            (Journal{"first:start", "second:start", "first:update", "late:awake", "second:update",
                     "late:start", "first:update", "second:update", "late:update"}));
}

TEST_F(WorldTest, AnUnknownSceneAloneLoadsNothing) {
  ASSERT_TRUE(world.loadSceneNow("room_b.json"));
  frames(1);
  // Names are matched as registered, not resolved as paths, so this one is refused although
  // room_a.json exists. The refusal happens in the call itself, so nothing is pending even before
  // the next frame.
  world.loadScene("../room_a.json", true);
  EXPECT_FALSE(world.loadPending());
  frames(1);
  EXPECT_EQ(world.activeSceneName(), "room_b.json");
  EXPECT_NE(world.find("b scenery"), nullptr);
  EXPECT_EQ(logTexts("error").size(), 1u);
  auto requests = traceLines("load_request");
  EXPECT_EQ(requests.back()["mode"], "async");
}

TEST_F(WorldTest, KeptObjectsSurviveEveryLaterLoadWithTheirTweensAndRoutines) {
  ASSERT_TRUE(world.loadSceneNow("room_a.json"));
  GameObject& keeper = need("keeper");
  GameObject& scenery = need("a scenery");
  int keeperTicks = 0, sceneryTicks = 0;
  // Long enough that neither tween ends by itself during the five frames of the test.
  world.tweens.value(&keeper, 0, 1, 10, [&](float) { ++keeperTicks; });
  world.tweens.value(&scenery, 0, 1, 10, [&](float) { ++sceneryTicks; });
  frames(1);
  int sceneryTicksAtLoad = -1;
  for (const char* next : {"room_b.json", "room_c.json"}) {
    world.loadScene(next);
    frames(1);
    // Taken once, after the frame that carried out the first load; -1 means not yet taken. The old
    // scene may still tick in that frame, since the load comes at its end, so an earlier count
    // could be too low.
    if (sceneryTicksAtLoad < 0) sceneryTicksAtLoad = sceneryTicks;
    EXPECT_EQ(world.activeSceneName(), next);
    EXPECT_EQ(world.find("keeper"), &keeper);
  }
  int before = keeperTicks;
  frames(2);
  EXPECT_EQ(keeperTicks, before + 2);
  EXPECT_EQ(sceneryTicks, sceneryTicksAtLoad);  // its tween died with it
}

TEST_F(WorldTest, GameTimeIsRealTimeTimesTheScale) {
  struct Step {
    float scale;
    int frames;
  };
  // With steps of 0.1 the game time grows by 0.6, 0.3, 0 and 0.6, to 1.5 in all, while real time
  // reaches 2.1 over the 21 frames.
  const Step steps[] = {{1, 6}, {0.5f, 6}, {0, 6}, {2, 3}};
  double game = 0, real = 0;
  long long frame = 0;
  for (const Step& s : steps) {
    world.setTimeScale(s.scale);
    for (int i = 0; i < s.frames; ++i) {
      world.step(InputState{}, 0.1f);
      game += 0.1 * s.scale;
      real += 0.1;
      ++frame;
      EXPECT_FLOAT_EQ(world.time.deltaTime, 0.1f * s.scale);
      EXPECT_FLOAT_EQ(world.time.unscaledDeltaTime, 0.1f);
    }
    EXPECT_NEAR(world.time.time, game, 1e-5) << s.scale;
    EXPECT_NEAR(world.time.realtime, real, 1e-5) << s.scale;
    EXPECT_EQ(world.time.frame, frame);
  }
  // One trace line per change; a negative scale stops time.
  world.setTimeScale(2);
  world.setTimeScale(-1);
  EXPECT_FLOAT_EQ(world.time.timeScale, 0);
  std::vector<float> traced;
  for (auto& l : traceLines("timescale")) traced.push_back(l["value"]);
  // Setting 1 at the start and 2 a second time change nothing and leave no line; -1 is traced as
  // the 0 it becomes.
  EXPECT_EQ(traced, (std::vector<float>{0.5f, 0, 2, 0}));
}

TEST_F(WorldTest, FindPrefersActiveObjectsAndFollowsPaths) {
  // Created before the other jars, so a search that ignored activity would return this one.
  GameObject& hiddenJar = world.create("jar");
  hiddenJar.setActive(false);
  GameObject& jar = world.create("jar");
  GameObject& shelf = world.create("shelf");
  GameObject& shelfJar = world.create("jar", &shelf);
  GameObject& lid = world.create("lid", &shelfJar);
  lid.setActive(false);
  EXPECT_EQ(world.find("jar"), &jar);
  EXPECT_EQ(world.find("shelf/jar"), &shelfJar);
  EXPECT_EQ(world.find("shelf/jar/lid"), &lid);  // inactive, found when nothing else is
  // Each step of a path must be a direct child, and the lid is a grandchild of the shelf.
  EXPECT_EQ(world.find("shelf/lid"), nullptr);
  EXPECT_EQ(world.find("shelf/"), nullptr);
  jar.destroy();
  // No frame has run since destroy(), yet the search already passes over the destroyed jar.
  EXPECT_EQ(world.find("jar"), &shelfJar);
  // The shelf's jar becomes inactive with its parent, which leaves no active jar, so the search
  // falls back to inactive ones.
  shelf.setActive(false);
  EXPECT_EQ(world.find("jar"), &hiddenJar);  // first in load order among inactive ones
}

}  // namespace
}  // namespace eng::fixture

// Scene files: what a good one builds, how every kind of bad data is named, and how includes,
// prefabs with overrides and several components of one kind come together.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/engine/fixture_world.h"

namespace eng::fixture {
namespace {

class SceneLoaderTest : public FixtureWorld {
 protected:
  Probe* probeOn(std::string_view name) {
    GameObject* o = world.find(name);
    return o ? o->get<Probe>() : nullptr;
  }
  std::vector<std::string> childNames(const GameObject& o) const {
    std::vector<std::string> out;
    for (GameObject* c : o.children()) out.push_back(c->name);
    return out;
  }
};

TEST_F(SceneLoaderTest, GoodSceneBuildsObjectsComponentsAndBindsEveryKindOfField) {
  ASSERT_TRUE(load("good.json")) << world.fatalError().value_or("");
  EXPECT_EQ(world.activeSceneName(), "good.json");

  // Scene-level includes come first, then the scene's own objects in file order.
  std::vector<std::string> roots;
  for (auto& o : world.objects())
    if (!o->parent()) roots.push_back(o->name);
  EXPECT_EQ(roots, (std::vector<std::string>{"fader", "probe", "play", "pan"}));

  GameObject& fader = need("fader");
  EXPECT_TRUE(fader.keepAcrossLoads());
  ASSERT_NE(fader.get<UIImage>(), nullptr);
  EXPECT_FLOAT_EQ(fader.get<UIImage>()->rect.size.x, 9);
  EXPECT_FLOAT_EQ(fader.get<UIImage>()->color.a, 0);

  GameObject& pan = need("pan");
  ASSERT_NE(pan.get<Sprite>(), nullptr);
  ASSERT_NE(pan.get<BoxCollider>(), nullptr);
  // An empty collider takes the picture's size (wide.svg is 200 x 100 px).
  EXPECT_FLOAT_EQ(pan.get<BoxCollider>()->size.x, 2);
  EXPECT_FLOAT_EQ(pan.get<BoxCollider>()->size.y, 1);
  GameObject* handle = pan.findChild("handle");
  ASSERT_NE(handle, nullptr);
  EXPECT_FALSE(handle->activeSelf());
  EXPECT_FLOAT_EQ(handle->position().x, 0.5f);

  Probe* p = probeOn("probe");
  ASSERT_NE(p, nullptr);
  EXPECT_FLOAT_EQ(p->speed, 2.5f);
  EXPECT_EQ(p->count, 3);
  EXPECT_EQ(p->label, "hello");
  EXPECT_TRUE(p->on);
  EXPECT_EQ(p->offset, Vec3(1, 2, 0));
  EXPECT_EQ(p->target, handle);  // "parent/child", inactive or not
  ASSERT_NE(p->sprite, nullptr);
  EXPECT_EQ(&p->sprite->object(), world.find("play"));
  ASSERT_EQ(p->items.size(), 3u);
  EXPECT_EQ(p->items[0], &pan);
  EXPECT_EQ(p->items[1], nullptr);
  EXPECT_EQ(p->items[2], &fader);
  ASSERT_NE(p->sound, nullptr);
  EXPECT_EQ(p->sound->name, "beep");
  ASSERT_NE(p->icon, nullptr);
  EXPECT_EQ(p->icon->name, "square");
  EXPECT_EQ(p->secret, 0);
}

TEST_F(SceneLoaderTest, PrefabIncludeKeepsItsPartsUnderTheIncludingObjectsOverrides) {
  ASSERT_TRUE(load("good.json")) << world.fatalError().value_or("");
  GameObject& play = need("play");
  EXPECT_EQ(world.find("button"), nullptr);  // the name is overridden
  EXPECT_EQ(play.localPosition(), Vec3(1, 2, 0));
  EXPECT_EQ(play.localScale(), Vec3(2, 2, 2));
  ASSERT_NE(play.get<Sprite>(), nullptr);
  EXPECT_EQ(play.get<Sprite>()->order, 7);
  ASSERT_NE(play.get<UIButton>(), nullptr);
  // A child included inside an included object: its text is replaced, its font size kept.
  GameObject* label = play.findChild("label");
  ASSERT_NE(label, nullptr);
  ASSERT_NE(label->get<UIText>(), nullptr);
  EXPECT_EQ(label->get<UIText>()->text, "Play");
  EXPECT_FLOAT_EQ(label->get<UIText>()->fontSize, 0.3f);
}

TEST_F(SceneLoaderTest, OverridesMergeControllersByClassAndChildrenByName) {
  ASSERT_TRUE(load("include_merge.json")) << world.fatalError().value_or("");
  GameObject& pot = need("pot");
  EXPECT_EQ(pot.localPosition(), Vec3(2, 0, 0));
  EXPECT_EQ(pot.get<Sprite>()->order, 3);

  // One Probe, its fields merged (count replaced, the others kept), and the added Recorder.
  EXPECT_EQ(pot.get<Probe>(1), nullptr);
  Probe* p = pot.get<Probe>();
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->count, 5);
  EXPECT_FLOAT_EQ(p->speed, 1.5f);
  EXPECT_EQ(p->label, "base");
  EXPECT_NE(pot.get<Recorder>(), nullptr);

  // "lid" merged (position replaced, sprite kept), "spoon" kept, "ladle" added.
  EXPECT_EQ(childNames(pot), (std::vector<std::string>{"lid", "spoon", "ladle"}));
  GameObject* lid = pot.findChild("lid");
  EXPECT_EQ(lid->localPosition(), Vec3(0, 2, 0));
  EXPECT_NE(lid->get<Sprite>(), nullptr);
}

TEST_F(SceneLoaderTest, AnIncludedFileMayItselfIncludeAnother) {
  ASSERT_TRUE(load("nested_include.json")) << world.fatalError().value_or("");
  GameObject& outer = need("outer");
  EXPECT_EQ(outer.localPosition(), Vec3(3, 0, 0));  // the middle file's override
  EXPECT_EQ(outer.localScale(), Vec3(2, 2, 2));     // the innermost file's value
  ASSERT_NE(outer.get<Sprite>(), nullptr);
  EXPECT_EQ(outer.get<Sprite>()->order, 7);
}

TEST_F(SceneLoaderTest, SceneIncludesComeInListOrderBeforeTheScenesOwnObjects) {
  ASSERT_TRUE(load("scene_includes.json")) << world.fatalError().value_or("");
  std::vector<std::string> roots;
  for (auto& o : world.objects()) roots.push_back(o->name);
  EXPECT_EQ(roots, (std::vector<std::string>{"fader", "outer", "own"}));
  // An included scene's own object-level includes are resolved too.
  ASSERT_NE(need("outer").get<Sprite>(), nullptr);
}

TEST_F(SceneLoaderTest, IncludesThatNeverEndAreRefused) {
  EXPECT_FALSE(load("include_loop.json"));
  ASSERT_TRUE(world.fatalError());
  EXPECT_TRUE(mentions(*world.fatalError(), "includes nest too deeply"));
}

TEST_F(SceneLoaderTest, SeveralComponentsOfAKindAreKeptInOrderAndReachedByNameHashIndex) {
  ASSERT_TRUE(load("several_audio.json")) << world.fatalError().value_or("");
  GameObject& radio = need("radio");
  AudioSource* first = radio.get<AudioSource>(0);
  AudioSource* second = radio.get<AudioSource>(1);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(radio.get<AudioSource>(2), nullptr);
  EXPECT_FLOAT_EQ(first->volume(), 0.25f);
  EXPECT_FALSE(first->loop);
  EXPECT_FLOAT_EQ(second->volume(), 0.75f);
  EXPECT_TRUE(second->loop);
  EXPECT_EQ(world.findAll<AudioSource>().size(), 2u);
  EXPECT_EQ(probeOn("probe")->speaker, second);
}

// Each bad file fails the load, and its message leads a scene author to the fault.
struct BadCase {
  const char* file;
  std::vector<const char*> mentions;  // file, object, field and the fault
};

void PrintTo(const BadCase& c, std::ostream* os) { *os << c.file; }

class BadScene : public SceneLoaderTest, public testing::WithParamInterface<BadCase> {};

TEST_P(BadScene, FailsWithAMessageNamingWhereAndWhat) {
  const BadCase& c = GetParam();
  EXPECT_FALSE(load(c.file));
  ASSERT_TRUE(world.fatalError()) << "bad data must stop the run";
  for (const char* m : c.mentions) EXPECT_TRUE(mentions(*world.fatalError(), m));
  auto errors = logTexts("error");
  EXPECT_NE(std::find(errors.begin(), errors.end(), *world.fatalError()), errors.end());
  EXPECT_TRUE(traceLines("scene").empty());
}

INSTANTIATE_TEST_SUITE_P(
    Fixtures, BadScene,
    testing::Values(
        BadCase{"bad_animation.json",
                {"bad_animation.json", "'pot'", "animation.states", "amplitude"}},
        BadCase{"bad_class.json", {"bad_class.json", "'chef'", "unknown controller 'Cheff'"}},
        BadCase{"bad_clip.json",
                {"bad_clip.json", "'probe'", "field 'sound'", "missing clip 'no_such_clip'"}},
        BadCase{"bad_component.json",
                {"bad_component.json", "'pan'", "'sprit'", "unknown component"}},
        BadCase{"bad_component_ref.json",
                {"bad_component_ref.json", "'probe'", "field 'sprite'", "'plain' has no sprite"}},
        BadCase{"bad_component_index.json",
                {"bad_component_index.json", "'probe'", "field 'speaker'", "no audio number 2"}},
        BadCase{"bad_field.json", {"bad_field.json", "'probe'", "'speeed'", "no field"}},
        BadCase{"bad_in_part.json", {"broken_part.json", "'stove'", "'flame'"}},
        BadCase{"bad_include.json",
                {"bad_include.json", "'fader'", "include", "no_such_part.json", "not found"}},
        BadCase{"bad_kind.json",
                {"bad_kind.json", "'probe'", "field 'speed'", "expected a number"}},
        BadCase{"bad_list_ref.json",
                {"bad_list_ref.json", "'probe'", "field 'items'", "no object named 'pann'"}},
        BadCase{"bad_picture.json",
                {"bad_picture.json", "'pan'", "sprite.picture", "'no_such_art'"}},
        BadCase{"bad_position.json", {"bad_position.json", "'pan'", "field 'position'"}},
        BadCase{"bad_private.json",
                {"bad_private.json", "'probe'", "field 'secret'", "not settable"}},
        BadCase{"bad_ref.json",
                {"bad_ref.json", "'probe'", "field 'target'", "no object named 'nobody'"}},
        BadCase{"bad_scene_include.json",
                {"bad_scene_include.json", "include", "no_such_group.json", "not found"}},
        BadCase{"bad_state.json", {"bad_state.json", "'jar'", "animation.states", "'Jelly'"}},
        BadCase{"bad_key.json", {"bad_key.json", "unknown key 'camera'"}},
        // Numbers beyond what the game's floats and ints hold are refused, never wrapped.
        BadCase{"bad_overflow.json", {"bad_overflow.json:1:", "number overflow", "1e999"}},
        BadCase{"bad_float_range.json",
                {"bad_float_range.json", "'probe'", "field 'speed'", "out of range"}},
        BadCase{"bad_int_range.json",
                {"bad_int_range.json", "'probe'", "field 'count'", "out of range"}},
        BadCase{"bad_order_range.json",
                {"bad_order_range.json", "'pan'", "sprite.order", "out of range"}},
        // A picture file that is there but holds no picture is not called missing.
        BadCase{"bad_garbage_picture.json",
                {"bad_garbage_picture.json", "'pan'", "art/garbage.png", "not a picture"}},
        BadCase{"bad_empty_picture.json",
                {"bad_empty_picture.json", "'pan'", "art/empty.svg", "empty"}},
        // The column is the closing brace after the trailing comma on line 3.
        BadCase{"bad_syntax.json", {"bad_syntax.json:3:40:", "syntax error"}},
        // The file ends inside the list: the position is just past its last line.
        BadCase{"bad_syntax_eof.json", {"bad_syntax_eof.json:3:1:", "end of input"}},
        // A stray word after the scene: its first letter.
        BadCase{"bad_syntax_trailing.json", {"bad_syntax_trailing.json:1:52:", "syntax error"}}),
    [](const testing::TestParamInfo<BadCase>& i) {
      std::string n = i.param.file;
      return n.substr(0, n.find('.'));
    });

TEST_F(SceneLoaderTest, AMissingSceneFileIsAnErrorLineAndTheGameGoesOn) {
  ASSERT_TRUE(load("room_b.json"));
  world.addScene("ghost", "no_such_scene.json");

  EXPECT_FALSE(world.loadSceneNow("ghost"));
  EXPECT_FALSE(world.fatalError());

  world.loadScene("ghost");
  frames(1);
  EXPECT_FALSE(world.fatalError());
  EXPECT_EQ(world.activeSceneName(), "room_b.json");
  EXPECT_NE(world.find("b scenery"), nullptr);  // nothing was torn down
  auto errors = logTexts("error");
  ASSERT_EQ(errors.size(), 2u);
  for (auto& e : errors) EXPECT_TRUE(mentions(e, "no_such_scene.json"));
}

}  // namespace
}  // namespace eng::fixture

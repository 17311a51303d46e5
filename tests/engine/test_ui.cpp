// UI components driven by the pointer as the world samples it: image fill, buttons, scroll bars
// and the scroll area.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/engine/fixture_world.h"

namespace eng::fixture {
namespace {

// The pointer is filled by position, so the three flags have to stay in the struct's own order,
// which is not the order a gesture runs in. Only x and y of the point are used.
InputState at(Vec3 p, bool pressed, bool held, bool released) {
  InputState in;
  in.pointer = {pressed, held, released, 0, 0, true, p.x, p.y};
  return in;
}

class UiTest : public FixtureWorld {
 protected:
  // Each helper runs one frame. The press frame counts as held too and the release frame does not,
  // so press, hold and release in turn make one whole gesture.
  void press(Vec3 p) { frames(1, at(p, true, true, false)); }
  void hold(Vec3 p) { frames(1, at(p, false, true, false)); }
  void release(Vec3 p) { frames(1, at(p, false, false, true)); }
  // The listener keeps the raw pointer, so the counter has to outlive the last click the button
  // can get.
  UIButton& button(const std::string& name, Vec3 pos, int* clicks) {
    GameObject& o = world.create(name);
    o.setLocalPosition(pos);
    auto& b = o.add<UIButton>();
    b.addListener([clicks] { ++*clicks; });
    return b;
  }
};

TEST(UIImage, FillAmountIsClampedToZeroToOne) {
  struct Case {
    float set, want;
  };
  // Values already in range must come back unchanged, which is why floats are compared exactly:
  // 0.35 stays 0.35, while -0.5 becomes 0 and 1.7 becomes 1.
  const Case cases[] = {{0.3f, 0.3f}, {0, 0}, {1, 1}, {-0.5f, 0}, {1.7f, 1}, {0.35f, 0.35f}};
  World world;
  auto& image = world.create("bar").add<UIImage>();
  for (const Case& c : cases) {
    image.setFillAmount(c.set);
    EXPECT_EQ(image.fillAmount(), c.want) << c.set;
  }
}

TEST_F(UiTest, AButtonClicksOnAPressAndAReleaseBothOverIt) {
  struct Case {
    const char* what;
    Vec3 pressAt, releaseAt;
    bool interactable;
    bool pressedLook;
    int clicks;
  };
  // The button sits at the origin and reaches 0.5 each way, with the border counted as inside: a
  // press at one corner and a release at the opposite one still click. Both ends of the gesture
  // must hit, so a miss at either gives 0 clicks.
  const Case cases[] = {
      {"inside", {0, 0, 0}, {0.2f, -0.3f, 0}, true, true, 1},
      {"on the border", {0.5f, 0.5f, 0}, {-0.5f, -0.5f, 0}, true, true, 1},
      {"released outside", {0, 0, 0}, {2, 0, 0}, true, true, 0},
      {"pressed outside", {2, 0, 0}, {0, 0, 0}, true, false, 0},
      {"not interactable", {0, 0, 0}, {0, 0, 0}, false, false, 0},
  };
  for (const Case& c : cases) {
    int clicks = 0;
    UIButton& b = button(c.what, {}, &clicks);
    b.interactable = c.interactable;
    press(c.pressAt);
    EXPECT_EQ(b.pressedLook(), c.pressedLook) << c.what;
    // Moves to the release point with the pointer still down, so a pointer that slides onto the
    // button after a press elsewhere is covered as well.
    hold(c.releaseAt);
    EXPECT_EQ(clicks, 0) << c.what << ": nothing before the release";
    release(c.releaseAt);
    EXPECT_EQ(clicks, c.clicks) << c.what;
    EXPECT_FALSE(b.pressedLook()) << c.what;
    // The next case puts its button on the same spot, so this one has to be gone first;
    // destruction is completed by running a frame.
    b.object().destroy();
    frames(1);
  }
}

TEST_F(UiTest, TheTopmostButtonTakesThePressEvenWhenItIsNotInteractable) {
  int below = 0, above = 0;
  button("below", {}, &below);
  UIButton& top = button("above", {0.3f, 0, 0}, &above);
  // The lower button spans x -0.5 to 0.5 and the upper one -0.2 to 0.8, so 0.2 lies on both. The
  // one created later is on top.
  press({0.2f, 0, 0});
  release({0.2f, 0, 0});
  EXPECT_EQ(above, 1);
  EXPECT_EQ(below, 0);

  top.interactable = false;
  press({0.2f, 0, 0});
  release({0.2f, 0, 0});
  EXPECT_EQ(above, 1);
  EXPECT_EQ(below, 0);  // the disabled look still covers it
}

TEST_F(UiTest, ClickFromCodeHonoursInteractableAndActiveAndListenersMayChangeTheList) {
  int clicks = 0;
  UIButton& b = button("play", {}, &clicks);
  // Runs after the counting listener and empties the list while click() is still working through
  // it.
  b.addListener([&] { b.removeAllListeners(); });
  b.click();
  EXPECT_EQ(clicks, 1);  // every listener of the click ran, then the list was emptied
  b.click();
  EXPECT_EQ(clicks, 1);
  b.addListener([&] { ++clicks; });
  // The two refusals are tried one at a time: first only interactable is off, then only the object
  // is inactive. Otherwise one could hide a failure of the other.
  b.interactable = false;
  b.click();
  b.interactable = true;
  b.object().setActive(false);
  b.click();
  EXPECT_EQ(clicks, 1);
  b.object().setActive(true);
  b.click();
  EXPECT_EQ(clicks, 2);
}

TEST_F(UiTest, AButtonDestroyedWhileHeldNeverClicks) {
  int clicks = 0;
  UIButton& b = button("gone", {}, &clicks);
  press({0, 0, 0});
  // Destroyed between press and release. The reference must not be used once the next frame has
  // run.
  b.object().destroy();
  hold({0, 0, 0});
  release({0, 0, 0});
  EXPECT_EQ(clicks, 0);
}

TEST(ScrollBar, ListenersHearEveryChangeOfValueFromCodeClamped) {
  World world;
  auto& bar = world.create("bar").add<ScrollBar>();
  std::vector<float> heard;
  bar.addListener([&](float v) { heard.push_back(v); });
  // Seven sets, four calls: the second 0.25 is no change, 1.5 is heard as 1 so the following 1.0
  // is silent, and -2 is heard as 0 so the following 0 is silent.
  for (float v : {0.25f, 0.25f, 1.5f, 1.0f, -2.0f, 0.0f, 0.5f}) bar.setValue(v);
  EXPECT_EQ(heard, (std::vector<float>{0.25f, 1, 0, 0.5f}));
  EXPECT_EQ(bar.value(), 0.5f);
}

// A strip 4 wide shows content 8 wide, which leaves 4 units of travel: content x is 2 - 4 * value,
// from 2 at the left end to -2 at the right.
class ScrollAreaTest : public UiTest {
 protected:
  void SetUp() override {
    GameObject& strip = world.create("strip");
    area = &strip.add<ScrollArea>();
    area->rect.size = {4, 1};
    area->contentWidth = 8;
    content = &world.create("content", &strip);
    bar = &world.create("bar").add<ScrollBar>();
    bar->addListener([this](float v) { heard.push_back(v); });
    area->content = content;
    area->scrollBar = bar;
    // Comes last because it needs the content attached in order to place it at x 2. The bar is
    // already at 0, so its listener hears nothing and the list starts empty.
    area->setNormalizedPosition(0);
  }
  ScrollArea* area = nullptr;
  GameObject* content = nullptr;
  ScrollBar* bar = nullptr;
  std::vector<float> heard;
};

TEST_F(ScrollAreaTest, DraggingSidewaysScrollsTheContentAndDrivesTheBar) {
  EXPECT_FLOAT_EQ(content->localPosition().x, 2);  // value 0 shows the left end
  press({1, 0, 0});
  EXPECT_FLOAT_EQ(bar->value(), 0);
  hold({-1, 0.4f, 0});  // two units left: half of the four units of travel
  EXPECT_FLOAT_EQ(bar->value(), 0.5f);
  EXPECT_FLOAT_EQ(content->localPosition().x, 0);
  // Ten units left of the press would be 2.5 times the travel, so the value stops at 1 and the
  // content at -2.
  hold({-9, 0, 0});  // far past the end
  EXPECT_FLOAT_EQ(bar->value(), 1);
  EXPECT_FLOAT_EQ(content->localPosition().x, -2);
  release({-9, 0, 0});
  hold({5, 0, 0});  // no longer dragging
  EXPECT_FLOAT_EQ(bar->value(), 1);
  EXPECT_EQ(heard, (std::vector<float>{0.5f, 1}));
}

TEST_F(ScrollAreaTest, NothingScrollsWithHorizontalOffOrAPressOutsideTheArea) {
  struct Case {
    const char* what;
    bool horizontal;
    Vec3 pressAt;
  };
  // The strip reaches 2 sideways and 0.5 up from the origin, so 2.1 and 0.6 are just outside. The
  // first case presses inside, so only the switch can stop it.
  const Case cases[] = {{"horizontal off", false, {0, 0, 0}},
                        {"pressed above the strip", true, {0, 0.6f, 0}},
                        {"pressed beside the strip", true, {2.1f, 0, 0}}};
  for (const Case& c : cases) {
    area->horizontal = c.horizontal;
    press(c.pressAt);
    // Two units left would bring the bar to 0.5 if the drag were taken.
    hold({c.pressAt.x - 2, c.pressAt.y, 0});
    release({c.pressAt.x - 2, c.pressAt.y, 0});
    EXPECT_FLOAT_EQ(bar->value(), 0) << c.what;
    EXPECT_FLOAT_EQ(content->localPosition().x, 2) << c.what;
  }
  EXPECT_TRUE(heard.empty());
}

}  // namespace
}  // namespace eng::fixture

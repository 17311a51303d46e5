// The camera: a 9 x 6 view kept at its aspect inside any window shape, and the pointer turned
// into a world point with z = 0.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/world.h"

namespace eng {
namespace {

constexpr float kTol = 1e-3f;

struct Window {
  int w, h;
};

void PrintTo(const Window& s, std::ostream* os) { *os << s.w << "x" << s.h; }

class CameraOnWindow : public testing::TestWithParam<Window> {};

TEST_P(CameraOnWindow, ViewIsCentredNeverStretchedAndFillsOneSide) {
  const Window s = GetParam();
  Camera cam;
  ASSERT_FLOAT_EQ(cam.aspect, 1.5f);
  Camera::Viewport v = cam.viewport(s.w, s.h);
  EXPECT_NEAR(v.w / v.h, cam.aspect, 1e-4f);
  EXPECT_TRUE(std::abs(v.w - s.w) < kTol || std::abs(v.h - s.h) < kTol) << "fills one side";
  EXPECT_LE(v.w, s.w + kTol);
  EXPECT_LE(v.h, s.h + kTol);
  EXPECT_NEAR(v.x * 2 + v.w, static_cast<float>(s.w), kTol);  // equal bars either side
  EXPECT_NEAR(v.y * 2 + v.h, static_cast<float>(s.h), kTol);
  EXPECT_NEAR(cam.pixelsPerUnit(s.w, s.h), v.h / 6, kTol);
}

TEST_P(CameraOnWindow, ViewCornersAreTheWorldsCornersAtDepthZero) {
  const Window s = GetParam();
  Camera cam;
  Camera::Viewport v = cam.viewport(s.w, s.h);
  struct Case {
    float px, py;  // fractions of the viewport, y down
    Vec3 world;
  };
  const Case cases[] = {
      {0.5f, 0.5f, {0, 0, 0}}, {0, 0, {-4.5f, 3, 0}},  {1, 0, {4.5f, 3, 0}},
      {1, 1, {4.5f, -3, 0}},   {0, 1, {-4.5f, -3, 0}}, {0.75f, 0.25f, {2.25f, 1.5f, 0}},
  };
  for (const Case& c : cases) {
    float px = v.x + c.px * v.w, py = v.y + c.py * v.h;
    Vec3 w = cam.screenToWorld(px, py, s.w, s.h);
    EXPECT_NEAR(w.x, c.world.x, kTol) << c.px << "," << c.py;
    EXPECT_NEAR(w.y, c.world.y, kTol) << c.px << "," << c.py;
    EXPECT_EQ(w.z, 0);
    Vec2 back = cam.worldToScreen(w, s.w, s.h);
    EXPECT_NEAR(back.x, px, kTol);
    EXPECT_NEAR(back.y, py, kTol);
  }
  // A point in a bar is outside the view, not squeezed into it.
  if (v.x > 1) {
    EXPECT_LT(cam.screenToWorld(v.x / 2, s.h / 2.0f, s.w, s.h).x, -4.5f);
  }
  if (v.y > 1) {
    EXPECT_GT(cam.screenToWorld(s.w / 2.0f, v.y / 2, s.w, s.h).y, 3);
  }
}

INSTANTIATE_TEST_SUITE_P(Shapes, CameraOnWindow,
                         testing::Values(Window{1200, 800}, Window{1920, 800}, Window{800, 800},
                                         Window{600, 1200}, Window{2400, 1080}),
                         [](const testing::TestParamInfo<Window>& i) {
                           return std::to_string(i.param.w) + "x" + std::to_string(i.param.h);
                         });

TEST(Camera, AnotherAspectChangesTheViewWidthOnly) {
  Camera cam;
  cam.aspect = 2;
  Camera::Viewport v = cam.viewport(1200, 800);
  EXPECT_NEAR(v.w, 1200, kTol);
  EXPECT_NEAR(v.h, 600, kTol);
  Vec3 corner = cam.screenToWorld(1200, 100, 1200, 800);
  EXPECT_NEAR(corner.x, 6, kTol);
  EXPECT_NEAR(corner.y, 3, kTol);
}

TEST(Camera, PointerWorldGoesThroughTheCameraAndTheOutputSize) {
  World world;
  world.setOutputSize(1600, 800);  // bars of 200 px either side
  InputState in;
  in.pointer.x = 200 + 1200 * 0.25f;
  in.pointer.y = 200;
  world.step(in, 1.0f / 60);
  Vec3 p = world.input.pointerWorld();
  EXPECT_NEAR(p.x, -2.25f, kTol);
  EXPECT_NEAR(p.y, 1.5f, kTol);
  EXPECT_EQ(p.z, 0);

  // A scripted pointer's exact world point wins over its pixels.
  in.pointer.hasWorldPoint = true;
  in.pointer.worldX = 1.25f;
  in.pointer.worldY = -0.5f;
  world.step(in, 1.0f / 60);
  p = world.input.pointerWorld();
  EXPECT_FLOAT_EQ(p.x, 1.25f);
  EXPECT_FLOAT_EQ(p.y, -0.5f);
  EXPECT_EQ(p.z, 0);
}

}  // namespace
}  // namespace eng

// The window's remembered place: stored once it settles, kept windowed across fullscreen,
// and nothing a real window could not have is taken back (one warning instead).
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "app/window_memory.h"
#include "engine/core/world.h"

namespace {

using runner::WindowMemory;
using runner::WindowPlace;

class WindowMemoryTest : public testing::Test {
 protected:
  // Each test has a file named after itself, so the tests can't see each other's preferences. A
  // file left by an interrupted run is removed before prefs opens it, or recall could find a place
  // at once.
  void SetUp() override {
    path_ = std::filesystem::path(testing::TempDir()) /
            (std::string("window_") +
             testing::UnitTest::GetInstance()->current_test_info()->name() + ".json");
    std::filesystem::remove(path_);
    world.prefs.open(path_.string());
    world.log.setEcho(&echo_);
  }
  void TearDown() override { std::filesystem::remove(path_); }
  int warnings() const {
    const std::string text = echo_.str();
    int n = 0;
    for (size_t at = text.find("window place"); at != std::string::npos;
         at = text.find("window place", at + 1))
      ++n;
    return n;
  }
  // Declared before world and so destroyed after it, since the log of world echoes into this
  // stream.
  std::ostringstream echo_;
  std::filesystem::path path_;
  eng::World world;
};

TEST_F(WindowMemoryTest, APlaceIsStoredOnceItHoldsHalfASecondAndComesBack) {
  WindowMemory m(world.prefs, world.log);
  EXPECT_FALSE(m.recall());
  const WindowPlace a{100, 80, 900, 600, false}, b{120, 90, 1000, 700, false};
  m.observe(a, 0.0);
  m.observe(b, 0.1);  // still being dragged
  // b was first seen at 0.1, so by 0.5 it has held for 0.4 s, and by 0.61 for 0.51 s.
  m.observe(b, 0.5);
  EXPECT_FALSE(world.prefs.hasKey(WindowMemory::kW));
  m.observe(b, 0.61);
  ASSERT_TRUE(world.prefs.hasKey(WindowMemory::kW));
  // Fullscreen: the flag is stored, the windowed place kept for the way back.
  m.observe({0, 0, 1920, 1080, true}, 1.0);
  m.observe({0, 0, 1920, 1080, true}, 1.6);
  // A second World reads the same file while the first still exists, so the place has to be on
  // disk by now, not just in memory.
  eng::World again;
  again.prefs.open(path_.string());
  WindowMemory n(again.prefs, again.log);
  const auto back = n.recall();
  ASSERT_TRUE(back);
  EXPECT_EQ(*back, (WindowPlace{120, 90, 1000, 700, true}));
}

TEST_F(WindowMemoryTest, PlacesNoWindowCouldHaveAreIgnoredWithOneWarning) {
  struct Case {
    const char* what;
    int x, y, w, h, full;
  };
  const Case cases[] = {{"too small", 0, 0, 10, 600, 0},
                        {"too large", 0, 0, 900, 99999, 0},
                        {"far away", 9999999, 0, 900, 600, 0},
                        {"fullscreen 2", 0, 0, 900, 600, 2},
                        {"negative size", 0, 0, -900, 600, 0}};
  for (const Case& c : cases) {
    // All five keys are written each time, so nothing is left over from the case before, and each
    // case is wrong in one value only.
    world.prefs.setInt(WindowMemory::kX, c.x);
    world.prefs.setInt(WindowMemory::kY, c.y);
    world.prefs.setInt(WindowMemory::kW, c.w);
    world.prefs.setInt(WindowMemory::kH, c.h);
    world.prefs.setInt(WindowMemory::kFull, c.full);
    // The echo keeps the warnings of earlier cases, so the test looks at the increase.
    const int before = warnings();
    WindowMemory m(world.prefs, world.log);
    EXPECT_FALSE(m.recall()) << c.what;
    EXPECT_EQ(warnings(), before + 1) << c.what;
  }
}

}  // namespace

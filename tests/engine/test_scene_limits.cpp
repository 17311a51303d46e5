// Scene files built to exhaust the loader (deep nesting, includes that fan out, a huge file)
// fail with one clear error within fixed bounds, instead of overflowing the stack or memory.
#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/scene_loader.h"
#include "tests/engine/fixture_world.h"

namespace eng::fixture {
namespace {

namespace fs = std::filesystem;

class SceneLimits : public FixtureWorld {
 protected:
  SceneLimits() {
    root =
        fs::temp_directory_path() / ("tadka-scene-limits-" + std::to_string(getpid()) + "-" +
                                     testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(root / "scenes");
    world.assets.setRoot(root.string());
  }
  ~SceneLimits() override {
    std::error_code ec;
    fs::remove_all(root, ec);
  }
  void write(const std::string& file, const std::string& text) {
    std::ofstream(root / "scenes" / file, std::ios::binary) << text;
  }
  // Loads the scene and returns its one error; the load must fail and stop the run.
  std::string failure(const std::string& file) {
    EXPECT_FALSE(load(file));
    EXPECT_TRUE(world.fatalError());
    EXPECT_TRUE(traceLines("scene").empty());
    return world.fatalError().value_or("");
  }
  fs::path root;
};

// n objects, each the child of the one before.
std::string chain(int n, const std::string& leaf = "{\"name\": \"leaf\"}") {
  std::string s;
  for (int i = 0; i < n; ++i) s += "{\"name\": \"n" + std::to_string(i) + "\", \"children\": [";
  s += leaf;
  for (int i = 0; i < n; ++i) s += "]}";
  return s;
}

TEST_F(SceneLimits, ThousandsOfNestedChildrenAreRefusedWithThePlace) {
  write("deep.json", "{\"objects\": [\n" + chain(5000) + "]}");
  const std::string e = failure("deep.json");
  EXPECT_TRUE(mentions(e, "scenes/deep.json:2:"));
  EXPECT_TRUE(mentions(e, "nests deeper than"));
}

TEST_F(SceneLimits, NestingWithinTheFileLimitButAcrossIncludesIsCappedByHierarchyDepth) {
  // Each file nests 20 children (within one file's bounds) and includes the next.
  for (int f = 0; f < 5; ++f)
    write("part" + std::to_string(f) + ".json",
          chain(20, f < 4 ? "{\"include\": \"part" + std::to_string(f + 1) + ".json\"}"
                          : std::string("{\"name\": \"leaf\"}")));
  write("deep_parts.json", "{\"objects\": [{\"include\": \"part0.json\"}]}");
  const std::string e = failure("deep_parts.json");
  EXPECT_TRUE(mentions(e, "children deep"));
  EXPECT_TRUE(mentions(e, "scenes/part1.json"));  // the 33rd level comes from the second part
}

TEST_F(SceneLimits, IncludesThatFanOutStopAtTheTotalBound) {
  // 100 x 100 x 100 objects through three levels of includes: a million without the bound.
  std::string hundred;
  auto list = [&](const std::string& inc) {
    std::string s = "[";
    for (int i = 0; i < 100; ++i)
      s += (i ? ", " : "") + std::string("{\"include\": \"") + inc + "\"}";
    return s + "]";
  };
  write("leaf.json", "{\"name\": \"leaf\"}");
  write("mid.json", "{\"name\": \"mid\", \"children\": " + list("leaf.json") + "}");
  write("top.json", "{\"name\": \"top\", \"children\": " + list("mid.json") + "}");
  write("fan.json", "{\"objects\": " + list("top.json") + "}");
  const std::string e = failure("fan.json");
  EXPECT_TRUE(mentions(e, "scenes/"));
  EXPECT_TRUE(mentions(e, "in all")) << e;
}

TEST_F(SceneLimits, ManyObjectsFromFewIncludesStopAtTheObjectBound) {
  // Two files of 2000 objects each, included six times: few reads, many objects.
  std::string many = "{\"name\": \"crate\", \"children\": [";
  for (int i = 0; i < 2000; ++i) many += (i ? ", " : "") + std::string("{\"name\": \"c\"}");
  write("crate.json", many + "]}");
  std::string objs = "{\"objects\": [";
  for (int i = 0; i < 6; ++i)
    objs += (i ? ", " : "") + std::string("{\"include\": \"crate.json\"}");
  write("crates.json", objs + "]}");
  const std::string e = failure("crates.json");
  EXPECT_TRUE(mentions(e, "more than " + std::to_string(SceneLoader::kMaxObjects) + " objects"));
}

TEST_F(SceneLimits, AFileBeyondTheSizeBoundIsRefusedUnread) {
  write("huge.json", "{\"objects\": []}" + std::string(SceneLoader::kMaxFileBytes, ' '));
  const std::string e = failure("huge.json");
  EXPECT_TRUE(mentions(e, "scenes/huge.json"));
  EXPECT_TRUE(mentions(e, "more than a scene file may have"));
}

TEST_F(SceneLimits, AFolderWhereASceneFileShouldBeIsNamedAsSuch) {
  write("room.json", "{\"objects\": [{\"include\": \"sub\"}]}");
  fs::create_directories(root / "scenes" / "sub");
  EXPECT_TRUE(mentions(failure("room.json"), "is a folder"));
}

TEST_F(SceneLimits, ScenesWithinTheBoundsStillLoad) {
  write("ok.json", "{\"objects\": [" + chain(SceneLoader::kMaxHierarchyDepth - 1) + "]}");
  EXPECT_TRUE(load("ok.json")) << world.fatalError().value_or("");
  EXPECT_NE(world.find("leaf"), nullptr);
}

}  // namespace
}  // namespace eng::fixture

// The game's own costs: entering the loading screen, and a station's frame when nothing happens
// (against the same scene with the station switched off, so the difference is the station's).
#include <benchmark/benchmark.h>

#include <filesystem>

#include "engine/core/world.h"
#include "game/game.h"
#include "tests/game/fixtures/TestStation.h"

namespace {

namespace fs = std::filesystem;

void linkEach(const fs::path& from, const fs::path& into) {
  for (const auto& e : fs::directory_iterator(from)) {
    fs::path link = into / e.path().filename();
    std::error_code ec;
    if (!fs::exists(fs::symlink_status(link)))
      fs::create_symlink(fs::canonical(e.path()), link, ec);
  }
}

// The build's assets with the fixture station's scenes and pictures beside them.
std::string benchAssets() {
  static const std::string dir = [] {
    fs::path root = fs::temp_directory_path() / "tadka-bench-game-assets";
    fs::remove_all(root);
    fs::create_directories(root / "art");
    fs::create_directories(root / "scenes");
    const fs::path build = TADKA_BUILD_ASSETS;
    const fs::path tests = TADKA_TESTS_DIR;
    linkEach(build / "art", root / "art");
    linkEach(tests / "fixtures" / "art", root / "art");
    linkEach(build / "scenes", root / "scenes");
    linkEach(tests / "game" / "fixtures" / "scenes", root / "scenes");
    fs::create_symlink(fs::canonical(build / "sounds"), root / "sounds");
    return root.string();
  }();
  return dir;
}

void setUp(eng::World& world) {
  world.assets.setRoot(benchAssets());
  world.setOutputSize(1200, 800);
  game::install(world);
  gametest::installTestStation(world);
}

// Load and build "LoadingScene" and run its first frame; pictures and clips are cached after
// the first round, as they are in a running game.
void BM_EnterLoadingScene(benchmark::State& state) {
  eng::World world;
  setUp(world);
  for (auto _ : state) {
    if (!world.loadSceneNow("LoadingScene")) state.SkipWithError("LoadingScene did not load");
    world.step(eng::InputState{}, 1.0f / 60);
  }
}
BENCHMARK(BM_EnterLoadingScene)->Unit(benchmark::kMillisecond);

void idleFrames(benchmark::State& state, bool stationOn) {
  eng::World world;
  setUp(world);
  if (!world.loadSceneNow("TestStation")) state.SkipWithError("TestStation did not load");
  if (auto* c = world.findController("TestStation")) c->setEnabled(stationOn);
  for (int i = 0; i < 180; ++i) world.step(eng::InputState{}, 1.0f / 60);  // opened, fader clear
  eng::InputState in;
  for (auto _ : state) world.step(in, 1.0f / 60);
}

void BM_StationIdleFrame(benchmark::State& state) { idleFrames(state, true); }
void BM_SameSceneWithoutStation(benchmark::State& state) { idleFrames(state, false); }
BENCHMARK(BM_StationIdleFrame);
BENCHMARK(BM_SameSceneWithoutStation);

}  // namespace

BENCHMARK_MAIN();

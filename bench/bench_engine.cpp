// Engine and runner benchmarks: a busy headless frame, scene loading, SVG rasterising, and
// the runner's frame rate on the playground. Figures go into the issue notes.
#include <benchmark/benchmark.h>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/runner.h"
#include "app/script.h"
#include "engine/backends/sdl/sdl_renderer.h"
#include "engine/core/world.h"
#include "engine/render/draw_builder.h"
#include "game/game.h"

namespace fs = std::filesystem;

namespace {

// What a station does each frame with nothing happening: a few pointer and overlap tests.
class OverlapProbe final : public eng::Controller {
 public:
  const char* className() const override { return "OverlapProbe"; }
  std::vector<eng::GameObject*> items;
  int hits = 0;
  void update() override {
    eng::Vec3 p = world().input.pointerWorld();
    for (size_t i = 0; i + 1 < items.size(); i += 2) {
      auto a = items[i]->bounds();
      auto b = items[i + 1]->bounds();
      if (a && b && a->intersects(*b)) ++hits;
      if (a && a->contains(p)) ++hits;
    }
  }
};

eng::Routine sleeper() { co_await eng::waitSeconds(1e9f); }

void BM_BusyFrame(benchmark::State& state) {
  eng::World world;
  static const eng::Picture pic{"p", "", 100, 100};
  std::vector<eng::GameObject*> objs;
  for (int i = 0; i < 300; ++i) {
    char name[16];
    std::snprintf(name, sizeof name, "o%d", i);
    auto& o = world.create(name);
    o.setLocalPosition(
        {static_cast<float>(i % 20) * 0.4f - 4, static_cast<float>(i / 20) * 0.4f - 3});
    o.add<eng::Sprite>().picture = &pic;
    objs.push_back(&o);
  }
  for (int i = 0; i < 50; ++i)
    world.tweens.move(objs[static_cast<size_t>(i)], {1, 1, 0}, 2).loops(-1, eng::LoopType::Yoyo);
  for (int i = 0; i < 20; ++i) world.routines.start(objs[static_cast<size_t>(i)], sleeper());
  auto& probeObj = world.create("probe");
  auto& probe = probeObj.add<OverlapProbe>();
  for (int i = 0; i < 40; ++i) probe.items.push_back(objs[static_cast<size_t>(i * 7)]);
  eng::InputState in;
  in.pointer.hasWorldPoint = true;
  world.step(in, 1.0f / 60);
  for (auto _ : state) world.step(in, 1.0f / 60);
  benchmark::DoNotOptimize(probe.hits);
  state.SetLabel("300 sprites, 50 tweens, 20 routines, 20 overlap + 20 point tests");
}
BENCHMARK(BM_BusyFrame)->Unit(benchmark::kMicrosecond);

// A scene of 200 objects with pictures (read once, as after the first load).
void BM_LoadScene200(benchmark::State& state) {
  fs::path dir = fs::temp_directory_path() / "tadka-bench-assets";
  fs::create_directories(dir / "scenes");
  std::error_code ec;
  fs::remove(dir / "art", ec);
  fs::create_directory_symlink(fs::path(TADKA_BUILD_ASSETS) / "art", dir / "art", ec);
  {
    std::ofstream f(dir / "scenes" / "bench200.json");
    f << "{\"objects\": [";
    const char* pics[] = {"pot", "stove", "hand_hint", "next_button"};
    for (int i = 0; i < 200; ++i) {
      if (i) f << ",";
      f << "{\"name\": \"item " << i << "\", \"position\": [" << (i % 20) * 0.4 - 4 << ", "
        << (i / 20) * 0.5 - 3 << "], \"sprite\": {\"picture\": \"" << pics[i % 4]
        << "\", \"order\": " << i % 7 << "}";
      if (i % 3 == 0) f << ", \"collider\": {\"size\": [0.5, 0.5]}";
      if (i % 5 == 0)
        f << ", \"animation\": {\"states\": [\"JellyEffect1\"], \"state\": \"JellyEffect1\"}";
      f << "}";
    }
    f << "]}";
  }
  fs::copy_file(fs::path(TADKA_BUILD_ASSETS) / "scenes" / "animations.json",
                dir / "scenes" / "animations.json", fs::copy_options::overwrite_existing, ec);
  eng::World world;
  world.assets.setRoot(dir.string());
  world.addScene("bench200", "bench200.json");
  if (!world.loadSceneNow("bench200")) {
    state.SkipWithError(world.fatalError() ? world.fatalError()->c_str() : "load failed");
    return;
  }
  for (auto _ : state) {
    world.loadSceneNow("bench200");
    benchmark::DoNotOptimize(world.objects().size());
  }
}
BENCHMARK(BM_LoadScene200)->Unit(benchmark::kMillisecond);

// A picture of about 200x200 pixels (the pot, 240x160 at its own shape) made ready to draw:
// rasterised by SDL_image, as the first start does (range 0), or read back from the picture cache,
// as later starts do (1).
void BM_RasteriseSvg200(benchmark::State& state) {
  const bool cached = state.range(0) == 1;
  fs::path cache = fs::temp_directory_path() / "tadka-bench-picture-cache";
  fs::remove_all(cache);
  setenv("TADKA_CACHE_DIR", cached ? cache.c_str() : "", 1);
  auto r = eng::SdlRenderer::offscreen(1200, 800);
  if (!r) {
    state.SkipWithError("no offscreen renderer");
    return;
  }
  std::string path = (fs::path(TADKA_BUILD_ASSETS) / "art" / "pot.svg").string();
  if (cached) r->releaseTexture(r->loadPicture(path, 240, 160));
  for (auto _ : state) {
    eng::TextureId t = r->loadPicture(path, 240, 160);
    benchmark::DoNotOptimize(t);
    r->releaseTexture(t);
  }
  state.SetLabel(cached ? "from the picture cache" : "rasterised");
  unsetenv("TADKA_CACHE_DIR");
  fs::remove_all(cache);
}
BENCHMARK(BM_RasteriseSvg200)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Drawing the playground once its pictures are cached: building the list only.
void BM_PlaygroundDrawList(benchmark::State& state) {
  auto r = eng::SdlRenderer::offscreen(1200, 800);
  if (!r) {
    state.SkipWithError("no offscreen renderer");
    return;
  }
  eng::World world;
  world.assets.setRoot(TADKA_BUILD_ASSETS);
  world.setOutputSize(1200, 800);
  game::install(world);
  if (!world.loadSceneNow("playground")) {
    state.SkipWithError("playground does not load");
    return;
  }
  eng::DrawBuilder draw(*r);
  eng::DrawList list;
  eng::InputState in;
  world.step(in, 1.0f / 60);
  draw.build(world, list);
  for (auto _ : state) {
    draw.build(world, list);
    benchmark::DoNotOptimize(list.vertices.size());
  }
  state.counters["pictures_rasterised"] = static_cast<double>(draw.rasterisedCount());
}
BENCHMARK(BM_PlaygroundDrawList)->Unit(benchmark::kMicrosecond);

// The headless runner on the playground with its trace on, as the tests run it.
void BM_RunnerPlayground(benchmark::State& state) {
  const long long frames = 20000;
  fs::path tmp = fs::temp_directory_path();
  for (auto _ : state) {
    runner::Options o;
    o.headless = true;
    o.start = "playground";
    o.frames = frames;
    o.assets = TADKA_BUILD_ASSETS;
    o.script = (tmp / "tadka-bench-script.txt").string();
    {
      // a drag every few seconds keeps the pot busy, the rest is waiting
      std::ofstream s(o.script);
      for (int i = 0; i < 40; ++i) s << "drag pot -2 1 0.4\nwait 4\n";
    }
    o.trace = (tmp / "tadka-bench-trace.jsonl").string();
    o.prefs = (tmp / "tadka-bench-prefs.json").string();
    std::ostringstream out, err;
    int rc = runner::run(o, out, err);
    if (rc != 0) {
      state.SkipWithError(err.str().c_str());
      return;
    }
  }
  state.counters["frames_per_second"] =
      benchmark::Counter(static_cast<double>(frames) * static_cast<double>(state.iterations()),
                         benchmark::Counter::kIsRate);
}
BENCHMARK(BM_RunnerPlayground)->Unit(benchmark::kMillisecond)->Iterations(3);

// The simulated seconds a script under scenarios/ lasts at 60 frames a second.
double scriptSeconds(const std::string& name) {
  auto read = [](const std::string& file) {
    std::ifstream in(std::string(TADKA_SCENARIOS "/") + file);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  };
  runner::IncludeReader include = [&](const std::string& file) {
    return runner::parseScript(read(file), include);
  };
  long long frames = 0;
  for (const runner::Command& c : runner::parseScript(read(name), include).commands)
    frames += runner::framesFor(c, 60);
  return static_cast<double>(frames) / 60.0;
}

// A dish autoplayed from the splash to the serving table, headless with the trace on: without
// drawing (0), and with a picture of every station and of the table (1). The two video dishes
// unlock themselves by watching their videos. The counter `times_real_time` is how many
// simulated seconds pass in one second of wall-clock time.
void dishAutoplay(benchmark::State& state) {
  const std::string script = "dish" + std::to_string(state.range(0)) + ".txt";
  const bool shots = state.range(1) == 1;
  fs::path tmp = fs::temp_directory_path() / ("tadka-bench-" + script);
  fs::create_directories(tmp);
  const double perRun = scriptSeconds(script);
  double simulated = 0;
  for (auto _ : state) {
    runner::Options o;
    o.headless = true;
    o.assets = TADKA_BUILD_ASSETS;
    o.script = std::string(TADKA_SCENARIOS "/") + script;
    o.trace = (tmp / "trace.jsonl").string();
    o.prefs = (tmp / "prefs.json").string();
    std::ofstream(o.prefs) << "{\"Consent\": 1}";
    if (shots) {
      o.stationShots = (tmp / "shots").string();
      o.screenshot = (tmp / "shots" / "serving-table.png").string();
    }
    std::ostringstream out, err;
    if (runner::run(o, out, err) != 0) {
      state.SkipWithError(err.str().c_str());
      return;
    }
    simulated += perRun;
  }
  state.SetLabel(shots ? "with a picture of every station" : "no drawing");
  state.counters["times_real_time"] = benchmark::Counter(simulated, benchmark::Counter::kIsRate);
  fs::remove_all(tmp);
}
// Dishes 0 (daal with rice), 1 (idli with vada), 2 (aloo paratha), 3 (mutton paneer).
BENCHMARK(dishAutoplay)
    ->Name("BM_DishAutoplay")
    ->ArgsProduct({{0, 1, 2, 3}, {0, 1}})
    ->ArgNames({"dish", "shots"})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->UseRealTime();

// A run of stations' own scripts back to back from the first station's scene (with the loading
// screens between them), headless with the trace on and without the ad services (started there,
// the app-open ad would cover the first station).
struct StationRun {
  const char* start;
  int choice;
  std::vector<const char*> scripts;
};

void stationsAutoplay(benchmark::State& state, const StationRun& run) {
  fs::path tmp = fs::temp_directory_path() / ("tadka-bench-" + std::string(run.scripts.front()));
  fs::create_directories(tmp);
  const fs::path script = tmp / "stations.txt";
  double perRun = 0;
  {
    std::ofstream out(script);
    for (const char* name : run.scripts) {
      out << std::ifstream(fs::path(TADKA_SCENARIOS) / name).rdbuf() << '\n';
      perRun += scriptSeconds(name);
    }
  }
  double simulated = 0;
  for (auto _ : state) {
    runner::Options o;
    o.headless = true;
    o.noServices = true;
    o.assets = TADKA_BUILD_ASSETS;
    o.start = run.start;
    o.choice = run.choice;
    o.script = script.string();
    o.trace = (tmp / "trace.jsonl").string();
    o.prefs = (tmp / "prefs.json").string();
    std::ostringstream out, err;
    if (runner::run(o, out, err) != 0) {
      state.SkipWithError(err.str().c_str());
      return;
    }
    simulated += perRun;
  }
  state.counters["times_real_time"] = benchmark::Counter(simulated, benchmark::Counter::kIsRate);
  fs::remove_all(tmp);
}

BENCHMARK_CAPTURE(stationsAutoplay, IdliAndBlending,
                  StationRun{"7. IdlaMakingScene", 1, {"idli_steaming.txt", "bean_blending.txt"}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->UseRealTime();
BENCHMARK_CAPTURE(stationsAutoplay, VadaMoulding,
                  StationRun{"9. VadaMouldingScene", 1, {"vada_moulding.txt"}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->UseRealTime();
BENCHMARK_CAPTURE(stationsAutoplay, VadaFrying,
                  StationRun{"10. VadaFryingScene", 1, {"vada_frying.txt"}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->UseRealTime();
BENCHMARK_CAPTURE(stationsAutoplay, Potatoes,
                  StationRun{"11. PotatoBoilingScene",
                             2,
                             {"potato_boiling.txt", "potato_mashing.txt", "dough_kneading.txt"}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->UseRealTime();
BENCHMARK_CAPTURE(stationsAutoplay, Parathas,
                  StationRun{"14. FlattenBreadScene",
                             2,
                             {"dough_flattening.txt", "paratha_filling.txt", "paratha_frying.txt",
                              "serving.txt"}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->UseRealTime();

}  // namespace

BENCHMARK_MAIN();

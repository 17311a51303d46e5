// Fuzzes the scene-file loader: any bytes as a scene file, with the test fixtures' scenes beside
// it to include. A load either builds the scene or fails with an error; it never crashes, hangs
// or runs out of memory.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/world.h"
#include "fuzz/scratch_dir.h"
#include "tests/engine/fixture_controllers.h"

namespace fs = std::filesystem;

namespace {

// A folder of assets: the fixtures' pictures and scenes linked in, and the input's own file.
const fs::path& root() {
  static const fs::path dir = [] {
    const fs::path& d = fuzz::scratchDir("scene");
    fs::create_directories(d / "scenes");
    const fs::path fixtures = TADKA_TEST_FIXTURES;
    fs::create_directory_symlink(fixtures / "art", d / "art");
    for (auto& e : fs::directory_iterator(fixtures / "scenes"))
      fs::create_symlink(e.path(), d / "scenes" / e.path().filename());
    return d;
  }();
  return dir;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const fs::path file = root() / "scenes" / "fuzz_input.json";
  {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  eng::World world;
  world.assets.setRoot(root().string());
  world.controllers.add("Probe", [] { return std::make_unique<eng::fixture::Probe>(); });
  world.addScene("fuzz", "fuzz_input.json");
  if (world.loadSceneNow("fuzz")) {
    eng::InputState in;
    in.pointer.pressed = in.pointer.held = true;
    world.step(in, 1.0f / 60);
  } else if (!world.fatalError() && world.lastLoadError().empty()) {
    __builtin_trap();  // a failed load always says why
  }
  return 0;
}

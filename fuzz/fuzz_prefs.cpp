// Fuzzes the preferences file: any bytes as the file. Opening never crashes; a key the game
// stores reads back after a fresh open, and whatever else the file held is still there.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "engine/core/services.h"
#include "fuzz/scratch_dir.h"

namespace fs = std::filesystem;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const fs::path& dir = fuzz::scratchDir("prefs");
  for (auto& e : fs::directory_iterator(dir)) fs::remove_all(e.path());
  const fs::path file = dir / "prefs.json";
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::ofstream(file, std::ios::binary) << text;

  eng::Trace trace;
  eng::Log log{trace};
  eng::Preferences prefs{log, trace};
  prefs.open(file.string());
  (void)prefs.getInt("Consent", 3);
  const bool saving = prefs.saving();
  prefs.setInt("FuzzKey", 42);

  eng::Preferences again{log, trace};
  again.open(file.string());
  if (saving && again.getInt("FuzzKey") != 42) __builtin_trap();
  if (!saving) {
    // A file that could not be taken in is never written over.
    std::ifstream in(file, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    if (fs::exists(file) && ss.str() != text) __builtin_trap();
  }
  // Keys the game could not use come back as they were.
  const nlohmann::json before = nlohmann::json::parse(text, nullptr, false);
  if (saving && before.is_object() && size <= eng::Preferences::kMaxFileBytes) {
    std::ifstream in(file, std::ios::binary);
    const nlohmann::json after = nlohmann::json::parse(in, nullptr, false);
    for (auto& [k, v] : before.items())
      if (k != "FuzzKey" && (!after.contains(k) || after[k] != v)) __builtin_trap();
  }
  return 0;
}

// Fuzzes the remote configuration file the analytics SDK serves: any bytes as the file. A JSON
// object gives every string value it holds, and one warning exactly when some value is not a
// string (that key alone is left out); anything else gives nothing and one warning. Never a crash.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "fuzz/scratch_dir.h"
#include "game/sdk/LocalAnalyticsSdk.h"

namespace fs = std::filesystem;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const fs::path file = fuzz::scratchDir("remote") / "remote.json";
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
  std::string warning;
  const auto values = game::readRemoteConfig(file.string(), &warning);
  const nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
  if (!j.is_object()) {
    if (!values.empty() || warning.empty()) __builtin_trap();
    return 0;
  }
  std::size_t strings = 0;
  bool allStrings = true;
  for (auto& [k, v] : j.items()) {
    if (!v.is_string()) {
      if (values.count(k)) __builtin_trap();
      allStrings = false;
      continue;
    }
    ++strings;
    if (values.at(k) != v.get<std::string>()) __builtin_trap();
  }
  if (strings != values.size() || allStrings != warning.empty()) __builtin_trap();
  return 0;
}

// Fuzzes the remote configuration file the analytics SDK serves: any bytes as the file. It
// gives either every value of a JSON object of strings and no warning, or nothing and one
// warning; never a crash.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "game/sdk/LocalAnalyticsSdk.h"

namespace fs = std::filesystem;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const fs::path file = [] {
    static fs::path f =
        fs::temp_directory_path() / ("tadka-fuzz-remote-" + std::to_string(::getpid()) + ".json");
    std::atexit([] {
      std::error_code ec;
      fs::remove(f, ec);
    });
    return f;
  }();
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
  std::string warning;
  const auto values = game::readRemoteConfig(file.string(), &warning);
  if (!warning.empty() && !values.empty()) __builtin_trap();
  if (warning.empty()) {
    const nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (!j.is_object() || j.size() != values.size()) __builtin_trap();
    for (auto& [k, v] : j.items())
      if (!v.is_string() || values.at(k) != v.get<std::string>()) __builtin_trap();
  }
  return 0;
}

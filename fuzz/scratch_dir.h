// A fuzz target's scratch folder: one per process under the system's temporary folder, made
// empty on first use and removed when the process exits.
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace fuzz {

// The folder named "tadka-fuzz-NAME-PID"; every call of a process gets the same one, so call it
// with one name only.
inline const std::filesystem::path& scratchDir(const std::string& name) {
  namespace fs = std::filesystem;
  static const fs::path dir = [&] {
    fs::path d =
        fs::temp_directory_path() / ("tadka-fuzz-" + name + "-" + std::to_string(::getpid()));
    fs::remove_all(d);
    fs::create_directories(d);
    return d;
  }();
  // Registered once the path is whole, so it runs before the path itself is destroyed at exit.
  [[maybe_unused]] static const bool removedAtExit = std::atexit([] {
                                                       std::error_code ec;
                                                       fs::remove_all(dir, ec);
                                                     }) == 0;
  return dir;
}

}  // namespace fuzz

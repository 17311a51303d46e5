// Writes every sound clip of the game as NAME.wav into the directory given on the command line.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "tools/soundgen/synth.h"

// Exits with 2 for wrong usage, 1 if the directory or a clip can't be written, and 0 once every
// clip is out.
int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: soundgen OUTDIR\n");
    return 2;
  }
  const std::filesystem::path dir = argv[1];
  std::error_code ec;
  // An existing directory is no error, so a rebuild can reuse it.
  std::filesystem::create_directories(dir, ec);
  if (ec) {
    std::fprintf(stderr, "soundgen: cannot create %s: %s\n", dir.c_str(), ec.message().c_str());
    return 1;
  }
  int written = 0;
  for (const soundgen::Clip& clip : soundgen::renderClips()) {
    const std::filesystem::path file = dir / (clip.name + ".wav");
    const auto bytes = soundgen::encodeWav(clip.samples);
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    // A failed open shows up here too, because it leaves the stream failed. Clips written earlier
    // stay on disk.
    if (!out) {
      std::fprintf(stderr, "soundgen: cannot write %s\n", file.c_str());
      return 1;
    }
    ++written;
  }
  std::printf("soundgen: %d clips in %s\n", written, dir.c_str());
  return 0;
}

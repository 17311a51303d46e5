// The game's sound clips, made from tones, noise, envelopes and filters. soundgen writes them
// into the build's assets; the tests render them in memory.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace soundgen {

inline constexpr int kSampleRate = 44100;
// Every clip peaks here (-3 dBFS), so the mix has headroom and no clip is louder than another.
inline constexpr double kPeakLevel = 0.7079457843841379;

struct Clip {
  std::string name;                   // the file is NAME.wav
  bool loop = false;                  // plays endlessly: the last sample runs on into the first
  std::vector<std::int16_t> samples;  // mono, kSampleRate
};

// Renders every clip of the game; the same every time.
std::vector<Clip> renderClips();
// The names of those clips, in the order renderClips() makes them.
std::vector<std::string> clipNames();
// Renders one of them alone, the same samples as among the others; none for an unknown name.
std::optional<Clip> renderClip(std::string_view name);

// A RIFF/WAVE file: PCM, mono, 16-bit, kSampleRate.
std::vector<std::uint8_t> encodeWav(const std::vector<std::int16_t>& samples);

}  // namespace soundgen

// The game's sound clips, made from tones, noise, envelopes and filters. soundgen writes them
// into the build's assets; the tests render them in memory.
#pragma once

#include <cstdint>
#include <string>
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

// A RIFF/WAVE file: PCM, mono, 16-bit, kSampleRate.
std::vector<std::uint8_t> encodeWav(const std::vector<std::int16_t>& samples);

}  // namespace soundgen

// The browser build's sound maker (sounds.js/sounds.wasm): the game's clips rendered by the
// synthesiser inside a Web Worker, which web/sound_worker.js drives. The page downloads this
// small program instead of the clips' samples.
#include <emscripten/emscripten.h>

#include <string>
#include <vector>

#include "tools/soundgen/synth.h"

namespace {

const std::vector<std::string>& names() {
  static const std::vector<std::string> n = soundgen::clipNames();
  return n;
}

std::vector<float> rendered;  // the last clip rendered, as the browser decodes 16-bit samples

}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE int tadka_sound_count() { return static_cast<int>(names().size()); }

EMSCRIPTEN_KEEPALIVE const char* tadka_sound_name(int i) {
  return i >= 0 && i < tadka_sound_count() ? names()[i].c_str() : "";
}

// Renders the named clip into the buffer tadka_sound_samples() points at; its length in
// samples (kSampleRate, mono), or -1 for a name the synthesiser does not know.
EMSCRIPTEN_KEEPALIVE int tadka_sound_render(const char* name) {
  std::optional<soundgen::Clip> clip = soundgen::renderClip(name);
  if (!clip) return -1;
  rendered.resize(clip->samples.size());
  for (std::size_t i = 0; i < rendered.size(); ++i) rendered[i] = clip->samples[i] / 32768.0f;
  return static_cast<int>(rendered.size());
}

EMSCRIPTEN_KEEPALIVE const float* tadka_sound_samples() { return rendered.data(); }

EMSCRIPTEN_KEEPALIVE int tadka_sound_rate() { return soundgen::kSampleRate; }

}  // extern "C"

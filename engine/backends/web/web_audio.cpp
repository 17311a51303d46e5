#include "engine/backends/web/web_audio.h"

#include <emscripten/emscripten.h>

namespace eng {
namespace {

// clang-format off
EM_JS(void, tadka_audio_load, (int id, const char* url), {
  const A = Module.tadkaAudio || (Module.tadkaAudio = {clips : {}, voices : {}, next : 0});
  if (!A.ctx) {
    const C = window.AudioContext || window.webkitAudioContext;
    if (!C) return;
    A.ctx = new C();
    // Browsers start audio suspended; the first touch or click lets it play.
    const resume = () => A.ctx.resume();
    window.addEventListener("touchend", resume, {once : true});
    window.addEventListener("mousedown", resume, {once : true});
  }
  const u = UTF8ToString(url);
  fetch(u)
      .then(r => r.arrayBuffer())
      .then(b => A.ctx.decodeAudioData(b))
      .then(buf => { A.clips[id] = buf; })
      .catch(() => console.warn("tadka: can't decode " + u));
});
// clang-format on

// clang-format off
EM_JS(int, tadka_audio_play, (int id, int loop, float volume), {
  const A = Module.tadkaAudio;
  if (!A || !A.ctx || !A.clips[id]) return -1;
  const src = A.ctx.createBufferSource();
  src.buffer = A.clips[id];
  src.loop = !!loop;
  const gain = A.ctx.createGain();
  gain.gain.value = volume;
  src.connect(gain).connect(A.ctx.destination);
  const v = A.next++;
  A.voices[v] = {src, gain};
  src.onended = () => { delete A.voices[v]; };
  src.start();
  return v;
});
// clang-format on

// clang-format off
EM_JS(void, tadka_audio_stop, (int v), {
  const A = Module.tadkaAudio;
  if (A && A.voices[v]) {
    try {
      A.voices[v].src.stop();
    } catch (e) {
    }
    delete A.voices[v];
  }
});
// clang-format on

// clang-format off
EM_JS(void, tadka_audio_volume, (int v, float volume), {
  const A = Module.tadkaAudio;
  if (A && A.voices[v]) A.voices[v].gain.gain.value = volume;
});
// clang-format on

// clang-format off
EM_JS(int, tadka_audio_playing, (int v), {
  const A = Module.tadkaAudio;
  return A && A.voices[v] ? 1 : 0;
});
// clang-format on

// clang-format off
EM_JS(void, tadka_audio_stop_all, (), {
  const A = Module.tadkaAudio;
  if (!A) return;
  for (const v of Object.keys(A.voices)) {
    try {
      A.voices[v].src.stop();
    } catch (e) {
    }
  }
  A.voices = {};
});
// clang-format on

}  // namespace

WebAudio::WebAudio(std::string fsRoot, std::string urlBase)
    : fsRoot_(std::move(fsRoot)), urlBase_(std::move(urlBase)) {}

ClipId WebAudio::loadClip(const std::string& path) {
  if (auto it = byPath_.find(path); it != byPath_.end()) return it->second;
  std::string url = path.rfind(fsRoot_, 0) == 0 ? urlBase_ + path.substr(fsRoot_.size()) : path;
  ClipId id = nextClip_++;
  byPath_[path] = id;
  tadka_audio_load(id, url.c_str());
  return id;
}

VoiceId WebAudio::play(ClipId clip, bool loop, float volume) {
  if (clip < 0) return -1;
  return tadka_audio_play(clip, loop ? 1 : 0, volume);
}

void WebAudio::stop(VoiceId voice) {
  if (voice >= 0) tadka_audio_stop(voice);
}

void WebAudio::setVolume(VoiceId voice, float volume) {
  if (voice >= 0) tadka_audio_volume(voice, volume);
}

bool WebAudio::isPlaying(VoiceId voice) const {
  return voice >= 0 && tadka_audio_playing(voice) != 0;
}

void WebAudio::stopAll() { tadka_audio_stop_all(); }

}  // namespace eng

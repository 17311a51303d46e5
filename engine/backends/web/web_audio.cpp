#include "engine/backends/web/web_audio.h"

#include <emscripten/emscripten.h>

namespace eng {
namespace {

// The clips are made by the synthesiser in a Web Worker (web/sound_worker.js): rendering the
// menu music takes long enough to freeze a phone's frames if the page did it. The worker
// answers the clips asked for first and sends the others as it renders them in the background;
// each becomes an AudioBuffer here, kept by name (`byName`, `arrived` counts them) so a clip
// asked for later is there at once. A clip the synthesiser doesn't know is fetched as a file.
// clang-format off
EM_JS(void, tadka_audio_init, (), {
  if (Module.tadkaAudio) return;
  const A = Module.tadkaAudio = {clips : {}, voices : {}, next : 0};
  const C = window.AudioContext || window.webkitAudioContext;
  if (!C) return;
  A.ctx = new C();
  // Browsers start audio suspended; the first touch or click lets it play.
  const resume = () => A.ctx.resume();
  window.addEventListener("touchend", resume, {once : true});
  window.addEventListener("mousedown", resume, {once : true});
  A.byName = {};   // clip name -> AudioBuffer, as the worker's samples arrive
  A.arrived = 0;
  A.waiting = {};  // clip name -> the loads ({id, url}) waiting for it
  A.fetchClip = (id, u) => fetch(u)
      .then(r => r.arrayBuffer())
      .then(b => A.ctx.decodeAudioData(b))
      .then(buf => { A.clips[id] = buf; })
      .catch(() => console.warn("tadka: can't decode " + u));
  // Without the worker, the clips waiting and all later ones are fetched as files.
  const noWorker = () => {
    A.worker = null;
    for (const n of Object.keys(A.waiting)) A.waiting[n].forEach(w => A.fetchClip(w.id, w.url));
    A.waiting = {};
  };
  const arrive = (d) => {
    const waiting = A.waiting[d.name] || [];
    delete A.waiting[d.name];
    if (!d.samples) {  // not one of the synthesiser's
      waiting.forEach(w => A.fetchClip(w.id, w.url));
      return;
    }
    const buf = A.ctx.createBuffer(1, d.samples.length, d.rate);
    buf.copyToChannel(d.samples, 0);
    A.byName[d.name] = buf;
    A.arrived++;
    waiting.forEach(w => { A.clips[w.id] = buf; });
  };
  try {
    A.worker = new Worker("sound_worker.js");
    A.worker.onmessage = (e) => arrive(e.data);
    A.worker.onerror = (e) => {
      console.warn("tadka: the sound maker failed (" + (e.message || "no worker") + ")");
      noWorker();
    };
  } catch (e) {
    noWorker();
  }
});
// clang-format on

// clang-format off
EM_JS(void, tadka_audio_load, (int id, const char* url, const char* name), {
  const A = Module.tadkaAudio;
  if (!A || !A.ctx) return;
  const u = UTF8ToString(url);
  const n = UTF8ToString(name);
  if (n && A.byName[n]) {
    A.clips[id] = A.byName[n];
  } else if (n && A.worker) {
    if (!A.waiting[n]) {
      A.waiting[n] = [];
      A.worker.postMessage({name : n});
    }
    A.waiting[n].push({id, url : u});
  } else {
    A.fetchClip(id, u);
  }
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

// The synthesiser's name for the clip in a file NAME.wav; empty for any other file.
std::string clipName(const std::string& path) {
  std::string file = path.substr(path.find_last_of('/') + 1);
  const std::string ext = ".wav";
  if (file.size() <= ext.size() || file.compare(file.size() - ext.size(), ext.size(), ext) != 0)
    return "";
  return file.substr(0, file.size() - ext.size());
}

}  // namespace

WebAudio::WebAudio(std::string fsRoot, std::string urlBase)
    : fsRoot_(std::move(fsRoot)), urlBase_(std::move(urlBase)) {
  // The sound maker starts at once, so the first scenes' clips are ready when they play.
  tadka_audio_init();
}

ClipId WebAudio::loadClip(const std::string& path) {
  if (auto it = byPath_.find(path); it != byPath_.end()) return it->second;
  std::string url = path.rfind(fsRoot_, 0) == 0 ? urlBase_ + path.substr(fsRoot_.size()) : path;
  ClipId id = nextClip_++;
  byPath_[path] = id;
  tadka_audio_load(id, url.c_str(), clipName(path).c_str());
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

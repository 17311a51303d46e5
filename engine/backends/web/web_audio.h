// WebAudio: the engine's AudioBackend on the browser's Web Audio. A clip NAME.wav is rendered
// by the synthesiser in a Web Worker (the page's sound maker), the ones asked for first and the
// rest in the background; any other file, or a name the synthesiser doesn't know, is fetched
// and decoded by the browser. A sound started before its clip has arrived is not heard. The
// browser keeps audio suspended until the first touch or click.
#pragma once

#include <string>
#include <unordered_map>

#include "engine/audio/audio_backend.h"

namespace eng {

class WebAudio final : public AudioBackend {
 public:
  // `urlBase` replaces `fsRoot` at the front of clip paths (the sounds are served beside the
  // page, not packed into its file system).
  WebAudio(std::string fsRoot, std::string urlBase);
  ClipId loadClip(const std::string& path) override;
  VoiceId play(ClipId clip, bool loop, float volume) override;
  void stop(VoiceId voice) override;
  void setVolume(VoiceId voice, float volume) override;
  bool isPlaying(VoiceId voice) const override;
  void stopAll() override;

 private:
  std::string fsRoot_, urlBase_;
  std::unordered_map<std::string, ClipId> byPath_;
  ClipId nextClip_ = 0;
};

}  // namespace eng

// AudioBackend: plays decoded clips on voices. The engine's audio sources decide what plays;
// a backend only mixes (SDL_mixer in a window) or does nothing (headless, where the trace
// records what would be heard).
#pragma once

#include <string>

namespace eng {

using ClipId = int;   // -1: no clip
using VoiceId = int;  // -1: no voice

class AudioBackend {
 public:
  virtual ~AudioBackend() = default;
  // Decodes a WAV file once; -1 when it can't be read.
  virtual ClipId loadClip(const std::string& path) = 0;
  // Starts the clip on a free voice; loop repeats it seamlessly until stopped. -1 when no voice.
  virtual VoiceId play(ClipId clip, bool loop, float volume) = 0;
  virtual void stop(VoiceId voice) = 0;
  virtual void setVolume(VoiceId voice, float volume) = 0;  // 0..1
  virtual bool isPlaying(VoiceId voice) const = 0;
  virtual void stopAll() = 0;
};

// Headless: every call succeeds and nothing is heard.
class SilentAudio final : public AudioBackend {
 public:
  ClipId loadClip(const std::string&) override { return next_++; }
  VoiceId play(ClipId, bool, float) override { return voice_++; }
  void stop(VoiceId) override {}
  void setVolume(VoiceId, float) override {}
  bool isPlaying(VoiceId) const override { return false; }
  void stopAll() override {}

 private:
  ClipId next_ = 0;
  VoiceId voice_ = 0;
};

}  // namespace eng

// SdlAudio: the engine's AudioBackend on SDL_mixer. It owns the decoded clips (one per path)
// and the mixer device; voices are mixer channels.
#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/audio/audio_backend.h"

struct Mix_Chunk;

namespace eng {

class SdlAudio final : public AudioBackend {
 public:
  static constexpr int kChannels = 32;

  // Null, with a one-line reason in *warning, when no audio device opens; the game then runs
  // on SilentAudio.
  static std::unique_ptr<SdlAudio> open(std::string* warning = nullptr);
  ~SdlAudio() override;
  SdlAudio(const SdlAudio&) = delete;
  SdlAudio& operator=(const SdlAudio&) = delete;

  ClipId loadClip(const std::string& path) override;
  VoiceId play(ClipId clip, bool loop, float volume) override;
  void stop(VoiceId voice) override;
  void setVolume(VoiceId voice, float volume) override;
  bool isPlaying(VoiceId voice) const override;
  void stopAll() override;

 private:
  SdlAudio();
  // A voice is a channel and the count of sounds started on it, so a stale id can't reach the
  // sound that took the channel over. -1 when the id is no longer the channel's sound.
  int channelOf(VoiceId voice) const;

  std::vector<Mix_Chunk*> clips_;  // null: the file could not be decoded (not retried)
  std::unordered_map<std::string, ClipId> byPath_;
  std::vector<int> generation_;
};

}  // namespace eng

/*
 * Plays clips through SDL_mixer, one mixer channel per voice. open() brings up the device,
 * loadClip() turns a path into an index into clips_, and play() starts that clip on an idle
 * channel, returning an id that packs channel and generation. Later calls on a voice decode the id
 * through channelOf(), which turns away one whose channel has moved on to another sound.
 */
#include "engine/backends/sdl/sdl_audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <climits>

namespace eng {
namespace {

// Adding 0.5 before the cast rounds to nearest: with a maximum of 128, 0.7 gives 90.1 and so 90.
int toMixVolume(float v) {
  return static_cast<int>(std::clamp(v, 0.0f, 1.0f) * MIX_MAX_VOLUME + 0.5f);
}

// Generations wrap before the encoded id could overflow an int.
constexpr int kGenerationLimit = INT_MAX / SdlAudio::kChannels;

}  // namespace

std::unique_ptr<SdlAudio> SdlAudio::open(std::string* warning) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    if (warning) *warning = std::string("no audio, playing silently: ") + SDL_GetError();
    return nullptr;
  }
  // The clips are mono 44.1 kHz; a short buffer keeps taps and their sounds together.
  if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
    if (warning) *warning = std::string("no audio device, playing silently: ") + Mix_GetError();
    // No object exists yet to do this in its destructor, so the subsystem is released here.
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  Mix_AllocateChannels(kChannels);
  return std::unique_ptr<SdlAudio>(new SdlAudio());
}

SdlAudio::SdlAudio() : generation_(kChannels, 0) {}

SdlAudio::~SdlAudio() {
  // Channels must stop before their chunks are freed, and the chunks go before the mixer closes.
  Mix_HaltChannel(-1);
  for (Mix_Chunk* c : clips_)
    if (c) Mix_FreeChunk(c);
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

ClipId SdlAudio::loadClip(const std::string& path) {
  auto it = byPath_.find(path);
  if (it != byPath_.end()) return clips_[it->second] ? it->second : -1;
  ClipId id = static_cast<ClipId>(clips_.size());
  clips_.push_back(Mix_LoadWAV(path.c_str()));
  byPath_[path] = id;
  return clips_.back() ? id : -1;
}

int SdlAudio::channelOf(VoiceId voice) const {
  if (voice < 0) return -1;
  int channel = voice % kChannels;
  return generation_[channel] == voice / kChannels ? channel : -1;
}

VoiceId SdlAudio::play(ClipId clip, bool loop, float volume) {
  if (clip < 0 || clip >= static_cast<ClipId>(clips_.size()) || !clips_[clip]) return -1;
  // Pick the channel ourselves so its volume is set before the first sample is mixed.
  int channel = -1;
  for (int c = 0; c < kChannels; ++c) {
    if (!Mix_Playing(c)) {
      channel = c;
      break;
    }
  }
  // With every channel busy the new sound is dropped; none already playing is cut off.
  if (channel < 0) return -1;
  Mix_Volume(channel, toMixVolume(volume));
  if (Mix_PlayChannel(channel, clips_[clip], loop ? -1 : 0) < 0) return -1;
  generation_[channel] = (generation_[channel] + 1) % kGenerationLimit;
  // Generation 3 on channel 5 gives 3 * 32 + 5 = 101; channelOf() recovers 5 as the remainder and
  // 3 as the quotient.
  return generation_[channel] * kChannels + channel;
}

void SdlAudio::stop(VoiceId voice) {
  int channel = channelOf(voice);
  if (channel >= 0) Mix_HaltChannel(channel);
}

void SdlAudio::setVolume(VoiceId voice, float volume) {
  int channel = channelOf(voice);
  if (channel >= 0) Mix_Volume(channel, toMixVolume(volume));
}

bool SdlAudio::isPlaying(VoiceId voice) const {
  int channel = channelOf(voice);
  // A finished sound's id still matches until its channel is reused, so the mixer is asked too.
  return channel >= 0 && Mix_Playing(channel) != 0;
}

void SdlAudio::stopAll() { Mix_HaltChannel(-1); }

}  // namespace eng

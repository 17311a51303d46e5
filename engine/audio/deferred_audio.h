// DeferredAudio: the game's audio backend in a window, standing in front of the device until it
// is open (the device opens after the first frame is shown, so probing the drivers never holds
// up the first picture). Clips and sounds asked for before then are kept and start when the
// device comes; without a device they stay silent. It also mutes every voice while the game is
// in the background. It owns nothing of the device: the runner keeps that.
#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "engine/audio/audio_backend.h"

namespace eng {

class DeferredAudio final : public AudioBackend {
 public:
  // The device from now on (null: none will come; what waits is dropped).
  void attach(AudioBackend* device) {
    device_ = device;
    attached_ = true;
    if (!device_) {
      waiting_.clear();
      return;
    }
    for (size_t i = 0; i < paths_.size(); ++i) clips_.push_back(device_->loadClip(paths_[i]));
    for (auto& [id, v] : waiting_)
      real_[id] = device_->play(realClip(v.clip), v.loop, heard(v.volume));
    waiting_.clear();
  }
  bool attached() const { return attached_; }

  // Muted, every voice plays at 0 and keeps its own volume for when the sound comes back.
  void setMuted(bool muted) {
    if (muted == muted_) return;
    muted_ = muted;
    if (!device_) return;
    for (auto& [id, real] : real_) device_->setVolume(real, heard(volumes_[id]));
  }
  bool muted() const { return muted_; }

  ClipId loadClip(const std::string& path) override {
    paths_.push_back(path);
    const ClipId id = static_cast<ClipId>(paths_.size()) - 1;
    if (attached_) clips_.push_back(device_ ? device_->loadClip(path) : -1);
    return id;
  }
  VoiceId play(ClipId clip, bool loop, float volume) override {
    const VoiceId id = nextVoice_++;
    volumes_[id] = volume;
    if (!attached_)
      waiting_[id] = {clip, loop, volume};
    else if (device_)
      real_[id] = device_->play(realClip(clip), loop, heard(volume));
    if (real_.size() > 64) forgetFinished();
    return id;
  }
  void stop(VoiceId voice) override {
    waiting_.erase(voice);
    if (auto it = real_.find(voice); it != real_.end()) {
      if (device_) device_->stop(it->second);
      real_.erase(it);
    }
    volumes_.erase(voice);
  }
  void setVolume(VoiceId voice, float volume) override {
    if (auto it = volumes_.find(voice); it != volumes_.end()) it->second = volume;
    if (auto it = waiting_.find(voice); it != waiting_.end()) it->second.volume = volume;
    if (auto it = real_.find(voice); it != real_.end() && device_)
      device_->setVolume(it->second, heard(volume));
  }
  bool isPlaying(VoiceId voice) const override {
    if (waiting_.count(voice)) return true;
    auto it = real_.find(voice);
    return it != real_.end() && device_ && device_->isPlaying(it->second);
  }
  void stopAll() override {
    waiting_.clear();
    real_.clear();
    volumes_.clear();
    if (device_) device_->stopAll();
  }

 private:
  void forgetFinished() {
    for (auto it = real_.begin(); it != real_.end();) {
      if (device_->isPlaying(it->second)) {
        ++it;
      } else {
        volumes_.erase(it->first);
        it = real_.erase(it);
      }
    }
  }
  struct Waiting {
    ClipId clip;
    bool loop;
    float volume;
  };
  ClipId realClip(ClipId clip) const {
    return clip >= 0 && static_cast<size_t>(clip) < clips_.size() ? clips_[clip] : -1;
  }
  float heard(float volume) const { return muted_ ? 0.0f : volume; }

  AudioBackend* device_ = nullptr;
  bool attached_ = false;
  bool muted_ = false;
  std::vector<std::string> paths_;  // by our clip id
  std::vector<ClipId> clips_;       // the device's id of each, once attached
  VoiceId nextVoice_ = 0;
  std::unordered_map<VoiceId, Waiting> waiting_;
  std::unordered_map<VoiceId, VoiceId> real_;
  std::unordered_map<VoiceId, float> volumes_;
};

}  // namespace eng

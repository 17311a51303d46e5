// SettingsPanel: the main menu's settings, opened by its own control: music and effects volume
// in steps of a tenth, applied at once and kept in the preferences (our own keys, in percent).
// While it is open the menu's other controls are hidden, as the other prompts hide them.
#pragma once

#include <vector>

#include "engine/core/controller.h"

namespace game {

// The stored volumes, 0..100; a stored value out of range is clamped, one that is no whole
// number is ignored (full volume), with one warning for all of them.
struct VolumeSettings {
  int music = 100, effects = 100;
};
inline constexpr const char* kMusicVolumeKey = "tadka.musicVolume";
inline constexpr const char* kEffectsVolumeKey = "tadka.effectsVolume";
VolumeSettings readVolumeSettings(eng::World& world);
// Reads the stored volumes and gives them to the world's mix (at every start).
void applyVolumeSettings(eng::World& world);

class SettingsPanel final : public eng::Controller {
 public:
  const char* className() const override { return "SettingsPanel"; }
  void describe(eng::Fields& f) override;
  void start() override;

  void Open();
  void Close();
  // Moves a volume by `tenths` of the whole (negative: quieter).
  void ChangeMusic(int tenths);
  void ChangeEffects(int tenths);

  eng::GameObject* panel = nullptr;
  eng::UIButton* openButton = nullptr;
  eng::UIButton* closeButton = nullptr;
  eng::UIButton* musicDown = nullptr;
  eng::UIButton* musicUp = nullptr;
  eng::UIButton* effectsDown = nullptr;
  eng::UIButton* effectsUp = nullptr;
  eng::UIImage* musicFill = nullptr;
  eng::UIImage* effectsFill = nullptr;
  std::vector<eng::GameObject*> arrayOfButtonsToHide;
  eng::AudioSource* buttonAudioSource = nullptr;
  const eng::AudioClip* buttonClickSound = nullptr;

 private:
  void store(const char* key, int* level, int tenths);
  void show();
  void click();
  VolumeSettings levels_;
};

}  // namespace game

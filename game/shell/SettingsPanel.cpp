/*
 * Reads music and effects volumes from the preferences, hands them to the world's mix, and lets a
 * panel change them. Volumes are whole percents in the preferences and in levels_, but fractions
 * from 0 to 1 in the mix and the fill bars. The panel takes its starting levels from the mix, so
 * applyVolumeSettings() has to run before start(). After that each change goes through store(),
 * which keeps level, preference, mix and bars in step.
 */
#include "game/shell/SettingsPanel.h"

#include <algorithm>
#include <cmath>

#include "engine/core/world.h"
#include "game/objects.h"

namespace game {

VolumeSettings readVolumeSettings(eng::World& world) {
  VolumeSettings v;
  bool bad = false;
  // A missing key leaves the default of 100 and is not reported as out of range. A stored 130
  // becomes 100 and, because the two differ, sets the flag; the flag gathers over both reads, so
  // one warning covers them.
  auto read = [&](const char* key, int* out) {
    bad = bad || world.prefs.heldNonInt(key);
    if (!world.prefs.hasKey(key)) return;
    const int stored = world.prefs.getInt(key);
    *out = std::clamp(stored, 0, 100);
    bad = bad || *out != stored;
  };
  read(kMusicVolumeKey, &v.music);
  read(kEffectsVolumeKey, &v.effects);
  if (bad)
    world.log.warning(
        "a stored volume is not a whole number from 0 to 100; it is taken as its nearest end, or "
        "as full volume when it is not a number");
  return v;
}

void applyVolumeSettings(eng::World& world) {
  const VolumeSettings v = readVolumeSettings(world);
  world.setVolumeMix(static_cast<float>(v.music) / 100, static_cast<float>(v.effects) / 100);
}

void SettingsPanel::describe(eng::Fields& f) {
  f.field("panel", panel);
  f.field("openButton", openButton);
  f.field("closeButton", closeButton);
  f.field("musicDown", musicDown);
  f.field("musicUp", musicUp);
  f.field("effectsDown", effectsDown);
  f.field("effectsUp", effectsUp);
  f.field("musicFill", musicFill);
  f.field("effectsFill", effectsFill);
  f.field("arrayOfButtonsToHide", arrayOfButtonsToHide);
  f.field("buttonAudioSource", buttonAudioSource);
  f.field("buttonClickSound", buttonClickSound);
}

void SettingsPanel::start() {
  // The stored volumes were read (and any bad one reported) as the game started.
  const eng::World::VolumeMix& mix = world().volumeMix();
  // Rounding brings the fraction back to the percent it came from; a bare cast would turn a
  // product just under 70 into 69.
  levels_ = {static_cast<int>(std::lround(mix.music * 100)),
             static_cast<int>(std::lround(mix.effects * 100))};
  if (openButton) openButton->addListener([this] { Open(); });
  if (closeButton) closeButton->addListener([this] { Close(); });
  if (musicDown) musicDown->addListener([this] { ChangeMusic(-1); });
  if (musicUp) musicUp->addListener([this] { ChangeMusic(1); });
  if (effectsDown) effectsDown->addListener([this] { ChangeEffects(-1); });
  if (effectsUp) effectsUp->addListener([this] { ChangeEffects(1); });
  setActive(panel, false);
  show();
}

void SettingsPanel::Open() {
  // A press while the panel is already open does nothing, not even the click sound.
  if (!panel || panel->activeSelf()) return;
  click();
  setActive(panel, true);
  for (eng::GameObject* o : arrayOfButtonsToHide) setActive(o, false);
}

void SettingsPanel::Close() {
  if (!panel || !panel->activeSelf()) return;
  click();
  setActive(panel, false);
  // Shows each listed object, including one that was already hidden before Open().
  for (eng::GameObject* o : arrayOfButtonsToHide) setActive(o, true);
}

void SettingsPanel::ChangeMusic(int tenths) { store(kMusicVolumeKey, &levels_.music, tenths); }
void SettingsPanel::ChangeEffects(int tenths) {
  store(kEffectsVolumeKey, &levels_.effects, tenths);
}

// The level moves to the next whole tenth in that direction, is stored and heard at once.
void SettingsPanel::store(const char* key, int* level, int tenths) {
  // Only the sign of tenths counts, and each call moves one step. Going up, 45 becomes 50 and 50
  // becomes 60; going down, 45 becomes 54 / 10 * 10 - 10 = 40 and 50 also becomes 40. The integer
  // division does the snapping, and min and max hold the ends.
  const int to =
      tenths > 0 ? std::min(100, (*level / 10 + 1) * 10) : std::max(0, (*level + 9) / 10 * 10 - 10);
  // At either end nothing is written and no click is played.
  if (to == *level) return;
  *level = to;
  world().prefs.setInt(key, to);
  // The mix takes both volumes together, so the unchanged one is passed along too.
  world().setVolumeMix(static_cast<float>(levels_.music) / 100,
                       static_cast<float>(levels_.effects) / 100);
  click();
  show();
}

void SettingsPanel::show() {
  if (musicFill) musicFill->setFillAmount(static_cast<float>(levels_.music) / 100);
  if (effectsFill) effectsFill->setFillAmount(static_cast<float>(levels_.effects) / 100);
}

void SettingsPanel::click() {
  if (buttonAudioSource) buttonAudioSource->playOneShot(buttonClickSound);
}

}  // namespace game

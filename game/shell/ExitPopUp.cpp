/*
 * Runs the prompt with no flag of its own: whether ExitPopBg is active is the only record of it
 * being open. start() wires the buttons that exist and hides the prompt. Escape and the exit
 * button both go through open(), which NoButton() undoes.
 */
#include "game/shell/ExitPopUp.h"

#include "engine/core/world.h"
#include "game/objects.h"

namespace game {

void ExitPopUp::describe(eng::Fields& f) {
  f.field("ExitPopBg", ExitPopBg);
  f.field("blackTexture", blackTexture);
  f.field("arrayOfButtonsToHide", arrayOfButtonsToHide);
  f.field("buttonAudioSource", buttonAudioSource);
  f.field("buttonClickSound", buttonClickSound);
  f.field("yesButton", yesButton);
  f.field("noButton", noButton);
  f.field("exitButton", exitButton);
}

void ExitPopUp::start() {
  if (yesButton) yesButton->addListener([this] { YesButton(); });
  if (noButton) noButton->addListener([this] { NoButton(); });
  if (exitButton) exitButton->addListener([this] { ExitButtonPressed(); });
  show(false);
}

void ExitPopUp::update() {
  if (world().input.escapeHeld()) open();
}

void ExitPopUp::ExitButtonPressed() { open(); }

void ExitPopUp::open() {
  // Held Escape keeps asking; an open prompt stays as it is.
  if (!ExitPopBg || ExitPopBg->activeSelf()) return;
  // Reached once per opening, since the check above ends the later frames of a held Escape.
  world().log.info("Exit Button Pressed");
  show(true);
  for (eng::GameObject* o : arrayOfButtonsToHide) setActive(o, false);
}

void ExitPopUp::show(bool on) {
  setActive(ExitPopBg, on);
  setActive(blackTexture, on);
}

void ExitPopUp::clickSound() {
  if (buttonAudioSource) buttonAudioSource->playOneShot(buttonClickSound);
}

void ExitPopUp::YesButton() {
  clickSound();
  world().platform.quit();
}

void ExitPopUp::NoButton() {
  clickSound();
  show(false);
  // Switches on the whole list, whatever state each object had before the prompt opened.
  for (eng::GameObject* o : arrayOfButtonsToHide) setActive(o, true);
}

}  // namespace game

/*
 * Counts starts of the scene that carry a new dish choice and, once enough have gone by, puts up a
 * rating prompt. The count sits in static fields, so it outlives the controller that a scene
 * creates. start() does the counting and calls ShowRateUsPopUp(), which checks the conditions and
 * runs darken() as a routine that ends by stopping game time. The two button handlers bound in
 * awake() set the time running again and close the prompt through hidePrompt().
 */
#include "game/shell/RateUsScript.h"

#include <vector>

#include "engine/core/world.h"
#include "game/game.h"
#include "game/shell/ScreenFader.h"

namespace game {

namespace {
constexpr const char* kRatedKey = "IsWeRated";

// Depth-first search with its own stack. The root itself never matches, and since children are
// taken from the back of the stack, the last of several siblings with the same name is found
// first.
eng::GameObject* findBelow(eng::GameObject* root, std::string_view name) {
  if (!root) return nullptr;
  std::vector<eng::GameObject*> stack{root};
  while (!stack.empty()) {
    eng::GameObject* o = stack.back();
    stack.pop_back();
    if (o != root && o->name == name) return o;
    for (eng::GameObject* c : o->children()) stack.push_back(c);
  }
  return nullptr;
}
}  // namespace

void RateUsScript::describe(eng::Fields& f) {
  f.field("blackTexture", blackTexture);
  f.field("rateUsPopUp", rateUsPopUp);
  f.field("numberOflevelsPlayed", numberOflevelsPlayed);
  f.field("iterationCounter", iterationCounter, eng::Access::Private);
  f.field("startingLevel", startingLevel, eng::Access::Private);
  f.field("firstTime", firstTime, eng::Access::Private);
}

void RateUsScript::resetCounting() {
  iterationCounter = 0;
  startingLevel = 0;
  firstTime = false;
}

void RateUsScript::awake() {
  catchInput(false);  // at rest the darkening layer lets every press through
  // A control that is missing, or has no UIButton, is passed over, so a scene without the popup
  // still starts.
  auto bind = [this](const char* name, void (RateUsScript::*action)()) {
    if (eng::GameObject* o = findBelow(rateUsPopUp, name))
      if (auto* b = o->get<eng::UIButton>()) b->addListener([this, action] { (this->*action)(); });
  };
  bind("rate", &RateUsScript::rateUsButton);
  bind("later", &RateUsScript::WillRateUsLaterButton);
}

void RateUsScript::writeLine(const char* suffix) {
  world().log.info(std::to_string(startingLevel) + "  " + std::to_string(choice()) + "  " +
                   std::to_string(iterationCounter) + suffix);
}

// With numberOflevelsPlayed at 2, the first start takes the count from 0 to 1 and remembers the
// choice. A later start with the same choice adds nothing; one with a different choice makes it 2,
// which sets it back to 0 and calls for the prompt.
void RateUsScript::start() {
  writeLine("  checkRateUs");
  if (firstTime) {
    if (startingLevel != choice()) {
      ++iterationCounter;
      writeLine("  checkRateUs2");
    }
  } else {
    ++iterationCounter;
    startingLevel = choice();
    writeLine("  checkRateUs1");
    firstTime = true;
  }
  if (iterationCounter == numberOflevelsPlayed) {
    // The count is spent before ShowRateUsPopUp() checks its conditions, so a start that finds the
    // player offline must be followed by a whole new count.
    iterationCounter = 0;
    writeLine("  checkRateUs3");
    ShowRateUsPopUp();
  }
}

void RateUsScript::catchInput(bool on) {
  if (!blackTexture) return;
  blackTexture->raycastTarget = on;
  if (auto* b = blackTexture->object().get<eng::UIButton>()) b->setEnabled(on);
}

void RateUsScript::ShowRateUsPopUp() {
  if (world().prefs.getInt(kRatedKey) != 0 || !world().platform.internetReachable()) return;
  if (!blackTexture) return;
  // Presses are caught before the darkening begins, so the controls underneath can't be used while
  // it runs.
  catchInput(true);
  startRoutine(darken());
}

eng::Routine RateUsScript::darken() {
  // The scene opens with the fader clearing over game time; pausing the game before it has
  // cleared would freeze it half dark over the prompt, so the darkening waits for it.
  if (ScreenFader* fader = ScreenFader::instance(world()); fader && fader->FadingSpeed > 0) {
    // FadingSpeed is opacity per second, so a full fade lasts its inverse: 0.8 gives 1.25 seconds.
    // The test above for a positive speed also keeps zero out of this division.
    co_await eng::waitSeconds(1.0f / fader->FadingSpeed);
    co_await eng::nextFrame();
  }
  co_await eng::waitTween(tweens().color(blackTexture, {1, 1, 1, 0.5f}, 0.5f));
  if (rateUsPopUp) rateUsPopUp->setActive(true);
  world().setTimeScale(0);
}

// Presses pass through again at once, while the layer is still fading out. Both callers set the
// time scale back to 1 first.
void RateUsScript::hidePrompt() {
  catchInput(false);
  if (blackTexture) tweens().color(blackTexture, {1, 1, 1, 0}, 0.5f);
  if (rateUsPopUp) rateUsPopUp->setActive(false);
}

void RateUsScript::rateUsButton() {
  world().setTimeScale(1);
  // Stored on the press itself, whether or not a rating follows; ShowRateUsPopUp() then returns
  // early from now on.
  world().prefs.setInt(kRatedKey, 1);
  world().platform.openUrl(world().platform.storePageUrl());
  hidePrompt();
}

void RateUsScript::WillRateUsLaterButton() {
  world().setTimeScale(1);
  iterationCounter = 0;
  // Makes the next start() take the first-time branch, which counts whatever the choice is and
  // remembers it as the new starting one.
  firstTime = false;
  hidePrompt();
}

}  // namespace game

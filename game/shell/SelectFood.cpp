#include "game/shell/SelectFood.h"

#include "engine/core/world.h"
#include "game/game.h"
#include "game/objects.h"
#include "game/services/AdService.h"
#include "game/shell/LoadingScene.h"

namespace game {

namespace {
constexpr const char* kNoVideo = "No video right now, try again";
}

void SelectFood::describe(eng::Fields& f) {
  f.field("button", button);
  f.field("FirstVideoBtn", FirstVideoBtn);
  f.field("SecondVideoBtn", SecondVideoBtn);
  f.field("FirstVideoDish", FirstVideoDish);
  f.field("SecondVideoDish", SecondVideoDish);
  f.field("noVideoMessage", noVideoMessage);
  f.field("choice", choice_, eng::Access::Private);
}

SelectFood::Lock SelectFood::lock(int which) const {
  return which == 0 ? Lock{"Video1", FirstVideoBtn, FirstVideoDish}
                    : Lock{"Video2", SecondVideoBtn, SecondVideoDish};
}

void SelectFood::start() {
  eng::World& w = world();
  w.camera.aspect = 1.5f;
  setChoice(0);
  choice_ = 0;
  for (int which = 0; which < 2; ++which) {
    Lock l = lock(which);
    if (!l.videoButton) continue;
    // Only the two known values decide; any other leaves the button as the scene has it.
    const int unlocked = w.prefs.getInt(l.key);
    if (unlocked == 0) l.videoButton->setActive(true);
    if (unlocked == 1) l.videoButton->setActive(false);
    if (auto* b = l.videoButton->get<eng::UIButton>())
      b->addListener([this, which] { WatchVideo(which); });
  }
  for (size_t i = 0; i < button.size(); ++i)
    if (button[i]) button[i]->addListener([this, i] { DisableButton(static_cast<int>(i)); });
  if (noVideoMessage) noVideoMessage->object().setActive(false);
  if (auto* analytics = AnalyticsService::present(world()))
    analytics->SceneLoaded("Selection_Scene");
}

void SelectFood::update() {
  // Every frame the key is held asks again, until the loading screen takes over.
  if (world().input.escapeHeld()) LoadingScene::LoadScene(world(), 0);
}

void SelectFood::DisableButton(int i) {
  if (i < 0 || i >= static_cast<int>(button.size())) return;
  if (button[static_cast<size_t>(i)]) button[static_cast<size_t>(i)]->interactable = false;
  setChoice(i);
  choice_ = i;
  for (eng::UIButton* b : button)
    if (b) setAnimation(&b->object(), false);
}

void SelectFood::WatchVideo(int which) {
  AdService* ads = AdService::present(world());
  if (!ads) {
    startRoutine(showNoVideo());
    return;
  }
  // The actions may come after this scene has gone: they check that it is still here.
  eng::Ref<eng::GameObject> self(&object());
  ads->ShowRewardedAd(
      [self, this, which] {
        if (self) unlock(which);
      },
      [self, this] {
        if (self) startRoutine(showNoVideo());
      },
      "UnlockDish");
}

void SelectFood::unlock(int which) {
  Lock l = lock(which);
  world().prefs.setInt(l.key, 1);
  setActive(l.videoButton, false);
  if (l.dish >= 0 && l.dish < static_cast<int>(button.size()) &&
      button[static_cast<size_t>(l.dish)])
    button[static_cast<size_t>(l.dish)]->interactable = true;
}

eng::Routine SelectFood::showNoVideo() {
  if (!noVideoMessage) co_return;
  ++messageSerial_;
  const int mine = messageSerial_;
  noVideoMessage->text = kNoVideo;
  noVideoMessage->object().setActive(true);
  co_await eng::waitRealSeconds(2);
  // A later press keeps the message up for its own two seconds.
  if (mine == messageSerial_) noVideoMessage->object().setActive(false);
}

}  // namespace game

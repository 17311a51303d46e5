// ByteBrewAnalytics: the analytics service, one persistent object made at the start. It turns
// the game's moments (a scene started, play pressed, an ad displayed) into named events for the
// analytics SDK; the names, keys and fixed values are what the dashboard reads, sent exactly as
// written. Each event goes straight to the SDK as it happens, initialised or not, online or
// not: keeping it is the SDK's affair. Many operations are a reusable set no scene calls.
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/controller.h"
#include "game/sdk/AnalyticsSdk.h"
#include "game/services/AdService.h"

namespace game {

enum GameType : std::int32_t { Game2D = 0, Game3D = 1 };

class ByteBrewAnalytics final : public eng::Controller, public AnalyticsService {
 public:
  const char* className() const override { return "ByteBrewAnalytics"; }
  void describe(eng::Fields& f) override;
  void awake() override;
  void start() override;
  void onDestroy() override;

  // Configuration: a GameType, which chooses eventName; any other value leaves it empty.
  int gameType = Game2D;
  const std::string& eventNameValue() const { return eventName; }

  void PlayBtnPress() override;
  void RateUs();
  void RateUs(const std::string& sceneName);
  void ApplicationQuit(const std::string& sceneName);
  void ExtraCustomEvent(const std::string& customName);
  void SceneLoaded(const std::string& sceneName) override;
  void LevelStarted(const std::string& levelNumber);
  void LevelStarted(const std::string& modeName, const std::string& levelNumber);
  void LevelCompleted(const std::string& levelNumber);
  void LevelCompleted(const std::string& modeName, const std::string& levelNumber);
  void LevelFailed(const std::string& levelNumber);
  void LevelFailed(const std::string& modeName, const std::string& levelNumber);
  void LevelRestarted(const std::string& levelNumber);
  void LevelRestarted(const std::string& modeName, const std::string& levelNumber);
  void AdmobOpenAppShown();
  void ApplovinOpenApShown() override;
  void AdmobIntersititalShown(const std::string& adLocation);
  void AdmobIntersititalShown(const std::string& adLocation, const std::string& unitId);
  void ApplovinIntersititalShown(const std::string& adLocation) override;
  void AdmobRewardedShown(const std::string& adLocation);
  void AdmobRewardedShown(const std::string& adLocation, const std::string& type);
  void ApplovinRewardedShown(const std::string& adLocation) override;
  // The game's own house ads, the third provider.
  void HouseIntersititalShown(const std::string& adLocation);
  void HouseRewardedShown(const std::string& adLocation);
  void IAPTrackingEvent();

 private:
  // Each hands one event to the SDK and writes its trace line.
  void custom(const std::string& name, const EventParams& params = {});
  void progression(ProgressionStatus status, const std::string& environment,
                   const std::string& stage, const std::string* value = nullptr);
  void ad(const std::string& adType, const std::string& location, const std::string& id,
          const std::string& provider);
  void level(ProgressionStatus status, const char* statusParam, const std::string& levelNumber);
  void level(ProgressionStatus status, const char* statusParam, const std::string& modeName,
             const std::string& levelNumber);

  std::string eventName;
  bool registered_ = false;
};

}  // namespace game

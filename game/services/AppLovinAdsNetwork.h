// AppLovinAdsNetwork: the game's one gateway to advertising. A persistent object made at the
// start: it starts the ad SDK as soon as the internet is reachable (trying again every 5 s of
// real time while it is not), sets up the banner, the medium rectangle, the interstitial, the
// rewarded video and the app-open ad, and shows or hides them for the scenes. The remote
// switches decide whether the four switched formats may show; displays are reported to the
// analytics service when there is one. A second one finds its place taken and destroys itself.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/controller.h"
#include "game/sdk/AdSdk.h"
#include "game/services/AdService.h"

namespace game {

class AppLovinAdsNetwork final : public eng::Controller, public AdService {
 public:
  enum class Status : std::int32_t { Show = 0, Hide = 1 };
  // A failed load is tried again after this much real time, doubling up to the last.
  static constexpr float kFirstRetrySeconds = 2, kLastRetrySeconds = 64;
  static constexpr float kInitRetrySeconds = 5;     // real time, while offline
  static constexpr float kAppOpenAfterSeconds = 5;  // game time after the start
  static constexpr float kRewardGuardSeconds = 1;   // game time

  const char* className() const override { return "AppLovinAdsNetwork"; }
  void describe(eng::Fields& f) override;
  void awake() override;
  void start() override;
  void onDestroy() override;

  // What scenes ask.
  void ShowBanner() override;
  void HideBanner() override;
  void ShowMREC() override;
  void HideMREC() override;
  void ShowInterstitial();
  void ShowInterstitial(const std::string& adLocation) override;
  void ShowRewardedAd();
  void ShowRewardedAd(std::function<void()> Success, std::function<void()> Fail);
  void ShowRewardedAd(std::function<void()> Success, std::function<void()> Fail,
                      const std::string& adLocation) override;
  void ShowAppOpenAd() override;
  void RateUs() override;

  void InitializeAds();
  void InitializeBannerAd();
  void InitializeMRecAd();
  void InitializeInterstitialAd();
  void InitializeRewardedAd();
  void InitializeAppOpenAd();

  // Single SDK calls on the format's unit.
  void LoadInterstitial();
  void LoadRewardedAd();
  void LoadAppOpenAd();
  void RemoveBanner();
  void RemoveMREC();
  void StopAutoRefreshMREC();
  void StartAutoRefreshMREC();
  void LoadNewMREC();

  // Configuration (scene data; the release's values are set where the service is made).
  std::string PackageName;
  int bannerPosition = 0;  // an AdViewPosition
  std::string BannerUnitID = "sample-banner-unit";
  int MRECPosition = 0;
  std::string MRECUnitID = "sample-banner-unit";
  std::string InterstitialUnitID = "sample-interstitial-unit";
  std::string RewardedUnitID = "sample-rewarded-unit";
  bool AORequiredOnAppPause = false;  // held only
  std::string AppOpenUnitID = "sample-app-id";

  // State, readable by tests and dumps.
  bool initialized = false;
  bool initializedCalled = false;
  Status bannerStatus = Status::Show;
  Status MRECStatus = Status::Show;
  std::string interstitialAdLocation;
  std::string rewardedAdLocation;
  bool once = false;
  float retryDelay(AdFormat format) const;  // the delay before the next failed-load retry
  // Held only: test devices are never passed to the SDK.
  static inline std::vector<std::string> TestDeviceIds{""};
  // Write-only: nothing reads the message and nothing sets it.
  static void OutputMessage(const std::string& message) { outputMessage = message; }

 private:
  struct Retry {
    float nextSeconds = kFirstRetrySeconds;
    bool pending = false;
  };
  void checkConfiguration();
  AdSdk& sdk();
  bool switchAllows(bool (AdSwitches::*state)() const) const;
  void onSdkInitialized();
  void onLoadFailed(AdFormat format);
  eng::Routine AppOpenCalled();
  eng::Routine InitializeWithTimeDelay();
  eng::Routine ResetBool();
  eng::Routine retryLoad(AdFormat format);
  void OnRewardedAdReceivedRewardEvent();
  void OnRewardedAdFailedToDisplayEvent();
  void OnAppOpenDismissedEvent();
  Retry& retry(AdFormat format);
  // Subscribes `body` to one event of one format; it does nothing once this object is gone.
  template <typename F>
  void on(AdFormat format, AdEvent event, F body) {
    eng::Ref<eng::GameObject> self(&object());
    sdk().subscribe(format, event, [self, body](const std::string&) {
      if (self) body();
    });
  }

  bool registered_ = false;
  bool initSubscribed_ = false;
  AdSdk* sdk_ = nullptr;
  std::function<void()> successAction;
  std::function<void()> failAction;
  float deltaTime = 0;  // held only
  static inline std::string outputMessage;
  Retry interstitialRetry_, rewardedRetry_, appOpenRetry_;
  int bannerStatusValue_ = 0, mrecStatusValue_ = 0;  // for dumps
};

}  // namespace game

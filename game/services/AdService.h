// AdService: what scenes ask of the ad service. The service is persistent and optional: every
// caller asks AdService::present() and skips the call when there is none.
#pragma once

#include <functional>
#include <string>

namespace game {

class AdService {
 public:
  virtual ~AdService() = default;
  virtual void ShowBanner() = 0;
  virtual void HideBanner() = 0;
  virtual void ShowMREC() = 0;
  virtual void HideMREC() = 0;
  virtual void ShowInterstitial(const std::string& adLocation) = 0;
  // The no-action form clears any earlier caller's actions.
  virtual void ShowRewardedAd(std::function<void()> success, std::function<void()> fail,
                              const std::string& adLocation) = 0;
  virtual void ShowAppOpenAd() = 0;
  virtual void RateUs() = 0;

  static AdService* present() { return instance_; }

 protected:
  static void registerInstance(AdService* s) { instance_ = s; }
  static void unregisterInstance(AdService* s) {
    if (instance_ == s) instance_ = nullptr;
  }

 private:
  static inline AdService* instance_ = nullptr;
};

// Analytics: the moments the game reports. Optional like the ad service.
class AnalyticsService {
 public:
  virtual ~AnalyticsService() = default;
  virtual void SceneLoaded(const std::string& sceneName) = 0;
  virtual void PlayBtnPress() = 0;

  static AnalyticsService* present() { return instance_; }

 protected:
  static void registerInstance(AnalyticsService* s) { instance_ = s; }
  static void unregisterInstance(AnalyticsService* s) {
    if (instance_ == s) instance_ = nullptr;
  }

 private:
  static inline AnalyticsService* instance_ = nullptr;
};

}  // namespace game

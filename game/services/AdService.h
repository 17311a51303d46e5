// AdService and AnalyticsService: what scenes ask of the persistent ad and analytics services.
// Both are optional: every caller asks present(world) and skips the call when there is none.
// A service provides itself to its world while it lives; the first one stays, so a duplicate
// made by a later scene finds its place taken.
#pragma once

#include <functional>
#include <string>

#include "engine/core/world.h"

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

  static AdService* present(const eng::World& world) { return world.services.find<AdService>(); }

 protected:
  // False when another service already holds the place.
  static bool registerIn(eng::World& world, AdService* s) {
    if (present(world) && present(world) != s) return false;
    world.services.provide(s);
    return true;
  }
  static void unregisterFrom(eng::World& world, AdService* s) { world.services.withdraw(s); }
};

// Analytics: the moments the game reports. Optional like the ad service.
class AnalyticsService {
 public:
  virtual ~AnalyticsService() = default;
  virtual void SceneLoaded(const std::string& sceneName) = 0;
  virtual void PlayBtnPress() = 0;
  // The ad service reports what it displayed.
  virtual void ApplovinIntersititalShown(const std::string& adLocation) = 0;
  virtual void ApplovinRewardedShown(const std::string& adLocation) = 0;
  virtual void ApplovinOpenApShown() = 0;

  static AnalyticsService* present(const eng::World& world) {
    return world.services.find<AnalyticsService>();
  }

 protected:
  static bool registerIn(eng::World& world, AnalyticsService* s) {
    if (present(world) && present(world) != s) return false;
    world.services.provide(s);
    return true;
  }
  static void unregisterFrom(eng::World& world, AnalyticsService* s) { world.services.withdraw(s); }
};

// The remote ad switches: whether the operators let each format show. Without a provider the
// ad service shows none of the four switched formats.
class AdSwitches {
 public:
  virtual ~AdSwitches() = default;
  virtual bool ReturnBannerState() const = 0;
  virtual bool ReturnBannerB2State() const = 0;
  virtual bool ReturnCustomBannerState() const = 0;
  virtual bool ReturnInterstitialState() const = 0;
  virtual bool ReturnAppOpenState() const = 0;

  static AdSwitches* present(const eng::World& world) { return world.services.find<AdSwitches>(); }

 protected:
  static bool registerIn(eng::World& world, AdSwitches* s) {
    if (present(world) && present(world) != s) return false;
    world.services.provide(s);
    return true;
  }
  static void unregisterFrom(eng::World& world, AdSwitches* s) { world.services.withdraw(s); }
};

}  // namespace game

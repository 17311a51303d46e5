// Stand-ins for the persistent ad and analytics services: they record what scenes ask of them.
// A fake alive while a game test runs is handed to that run's world before its first scene, so
// it takes the place the real service would.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "game/services/AdService.h"

namespace gametest {

class FakeService {
 public:
  FakeService() { live().push_back(this); }
  virtual ~FakeService() { std::erase(live(), this); }
  FakeService(const FakeService&) = delete;
  FakeService& operator=(const FakeService&) = delete;
  virtual void attach(eng::World& world) = 0;
  // Every fake alive now, in the order made (the harness attaches them to each run).
  static std::vector<FakeService*>& live() {
    static std::vector<FakeService*> fakes;
    return fakes;
  }
};

class FakeAds final : public game::AdService, public FakeService {
 public:
  // fill: whether a rewarded video rewards (else it fails).
  explicit FakeAds(bool fill = true) : fill_(fill) {}
  void attach(eng::World& world) override { registerIn(world, this); }
  void ShowBanner() override { calls.push_back("ShowBanner"); }
  void HideBanner() override { calls.push_back("HideBanner"); }
  void ShowMREC() override { calls.push_back("ShowMREC"); }
  void HideMREC() override { calls.push_back("HideMREC"); }
  void ShowInterstitial(const std::string& where) override {
    calls.push_back("ShowInterstitial " + where);
  }
  void ShowRewardedAd(std::function<void()> success, std::function<void()> fail,
                      const std::string& where) override {
    rewardedLocations.push_back(where);
    if (fill_ && success) success();
    if (!fill_ && fail) fail();
  }
  void ShowAppOpenAd() override {}
  void RateUs() override {}
  std::vector<std::string> calls;  // banner, medium-rectangle and interstitial calls, in order
  std::vector<std::string> rewardedLocations;

 private:
  bool fill_;
};

class FakeAnalytics final : public game::AnalyticsService, public FakeService {
 public:
  void attach(eng::World& world) override { registerIn(world, this); }
  void SceneLoaded(const std::string& sceneName) override {
    events.push_back("scene " + sceneName);
  }
  void PlayBtnPress() override { events.push_back("play"); }
  void ApplovinIntersititalShown(const std::string& where) override {
    events.push_back("interstitial shown " + where);
  }
  void ApplovinRewardedShown(const std::string& where) override {
    events.push_back("rewarded shown " + where);
  }
  void ApplovinOpenApShown() override { events.push_back("app open shown"); }
  std::vector<std::string> events;
};

// The remote ad switches, each set by the test (all on unless it says otherwise).
class FakeSwitches final : public game::AdSwitches, public FakeService {
 public:
  void attach(eng::World& world) override { registerIn(world, this); }
  bool ReturnBannerState() const override { return banner; }
  bool ReturnBannerB2State() const override { return bannerB2; }
  bool ReturnCustomBannerState() const override { return mrec; }
  bool ReturnInterstitialState() const override { return interstitial; }
  bool ReturnAppOpenState() const override { return appOpen; }
  bool banner = true, bannerB2 = true, mrec = true, interstitial = true, appOpen = true;
};

}  // namespace gametest

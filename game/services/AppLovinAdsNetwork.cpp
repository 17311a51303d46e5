/*
 * Drives the ad SDK for the scenes, from first connection to showing, hiding and reloading ads.
 * start checks the configuration and calls InitializeAds, which repeats through a timer until the
 * internet is reachable; the SDK's initialised callback then creates the views, subscribes the
 * event handlers and requests the first full-screen ads. From there the handlers keep ads in
 * stock, loading the next one when an ad closes or fails to display. The Show methods for
 * full-screen ads show one that is ready and otherwise only request a load. SDK calls go through
 * sdk(), and handlers subscribed with on() share the status, location and action members with the
 * Show methods.
 */
#include "game/services/AppLovinAdsNetwork.h"

#include <algorithm>

#include "engine/core/world.h"
#include "game/sdk/LocalAdSdk.h"

namespace game {

namespace {
// What an ad unit identifier may hold: it only ever goes to the SDK and into the trace, but an
// odd one is a configuration mistake worth a warning.
bool plausibleUnit(const std::string& unit) {
  if (unit.empty() || unit.size() > 128) return false;
  // The unsigned char parameter matters: std::isalnum is undefined for negative values, which a
  // plain char can hold for a non-ASCII byte.
  return std::all_of(unit.begin(), unit.end(), [](unsigned char c) {
    return std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '/' || c == ':' || c == '~';
  });
}
}  // namespace

void AppLovinAdsNetwork::describe(eng::Fields& f) {
  f.field("PackageName", PackageName);
  f.field("bannerPosition", bannerPosition);
  f.field("BannerUnitID", BannerUnitID);
  f.field("MRECPosition", MRECPosition);
  f.field("MRECUnitID", MRECUnitID);
  f.field("InterstitialUnitID", InterstitialUnitID);
  f.field("RewardedUnitID", RewardedUnitID);
  f.field("AORequiredOnAppPause", AORequiredOnAppPause);
  f.field("AppOpenUnitID", AppOpenUnitID);
  f.field("initialized", initialized, eng::Access::Private);
  f.field("initializedCalled", initializedCalled, eng::Access::Private);
  // The enum states are copied to int members just before they are listed, so the ints are only as
  // fresh as the last describe call.
  bannerStatusValue_ = static_cast<int>(bannerStatus);
  mrecStatusValue_ = static_cast<int>(MRECStatus);
  f.field("bannerStatus", bannerStatusValue_, eng::Access::Private);
  f.field("MRECStatus", mrecStatusValue_, eng::Access::Private);
  f.field("interstitialAdLocation", interstitialAdLocation, eng::Access::Private);
  f.field("rewardedAdLocation", rewardedAdLocation, eng::Access::Private);
  f.field("deltaTime", deltaTime, eng::Access::Private);
  f.field("once", once, eng::Access::Private);
}

void AppLovinAdsNetwork::awake() {
  // The first service keeps its place and its state; a later one goes at once.
  if (!registerIn(world(), this)) {
    object().destroy();
    return;
  }
  // Set only on the object that got the place. start and onDestroy test it, so a duplicate starts
  // no ads and does not withdraw the first service.
  registered_ = true;
  object().setKeepAcrossLoads(true);
}

void AppLovinAdsNetwork::onDestroy() {
  if (registered_) unregisterFrom(world(), this);
  registered_ = false;
}

void AppLovinAdsNetwork::start() {
  if (!registered_) return;
  // Comes before anything that reaches the SDK, since the unit identifiers and view positions it
  // corrects are used as they stand from here on.
  checkConfiguration();
  if (!initialized) {
    if (PackageName.empty())
      world().log.error("Enter a valid package name in inspector view!");
    else
      world().log.info("Package Name IS :" + PackageName);
  }
  // Runs on its own timer, whether or not the SDK is initialised by then. If no app-open ad is
  // ready when it fires, ShowAppOpenAd requests a load and shows nothing.
  startRoutine(AppOpenCalled());
  InitializeAds();
}

// An identifier or position the SDK can't take: one warning each, and the default.
void AppLovinAdsNetwork::checkConfiguration() {
  // A second instance, built only to read the in-class default values; awake is not called on it
  // here.
  const AppLovinAdsNetwork defaults;
  struct Unit {
    const char* field;
    std::string& value;
    const std::string& fallback;
  };
  // The loop copies each Unit, but value is a reference, so the assignment below still changes the
  // member itself.
  for (Unit u : {Unit{"BannerUnitID", BannerUnitID, defaults.BannerUnitID},
                 Unit{"MRECUnitID", MRECUnitID, defaults.MRECUnitID},
                 Unit{"InterstitialUnitID", InterstitialUnitID, defaults.InterstitialUnitID},
                 Unit{"RewardedUnitID", RewardedUnitID, defaults.RewardedUnitID},
                 Unit{"AppOpenUnitID", AppOpenUnitID, defaults.AppOpenUnitID}}) {
    if (plausibleUnit(u.value)) continue;
    world().log.warning(std::string("the ad unit in ") + u.field +
                        " is empty, too long or has odd characters; using the default");
    u.value = u.fallback;
  }
  for (int* pos : {&bannerPosition, &MRECPosition}) {
    // Keeps the later casts to AdViewPosition in range: 0 to kAdViewPositions - 1 passes, while -1
    // or kAdViewPositions becomes 0.
    if (*pos >= 0 && *pos < kAdViewPositions) continue;
    world().log.warning("an ad view position is not one of the nine; using top left");
    *pos = 0;
  }
}

// The choice is made on the first call and kept, so a mediation SDK provided to the world after
// that is not picked up.
AdSdk& AppLovinAdsNetwork::sdk() {
  // A mediation SDK given to the world is used; otherwise the game's own.
  if (!sdk_) sdk_ = AdSdk::present(world());
  if (!sdk_) sdk_ = &LocalAdSdk::in(world());
  return *sdk_;
}

bool AppLovinAdsNetwork::switchAllows(bool (AdSwitches::*state)() const) const {
  // Looked up on each call, so a changed switch or a new provider counts from the next request.
  AdSwitches* s = AdSwitches::present(world());
  return s && (s->*state)();
}

AppLovinAdsNetwork::Retry& AppLovinAdsNetwork::retry(AdFormat format) {
  if (format == AdFormat::Interstitial) return interstitialRetry_;
  if (format == AdFormat::Rewarded) return rewardedRetry_;
  // Any format other than the two above lands here, the view formats included.
  return appOpenRetry_;
}

float AppLovinAdsNetwork::retryDelay(AdFormat format) const {
  // retry only picks a member and changes nothing itself, so the cast lets this const reader share
  // it.
  return const_cast<AppLovinAdsNetwork*>(this)->retry(format).nextSeconds;
}

// ---- set-up ----

eng::Routine AppLovinAdsNetwork::AppOpenCalled() {
  co_await eng::waitSeconds(kAppOpenAfterSeconds);
  ShowAppOpenAd();
}

void AppLovinAdsNetwork::InitializeAds() {
  // initialized turns true only in the SDK's callback. Until then another call asks the SDK again,
  // but does not subscribe again.
  if (initialized) return;
  if (world().platform.internetReachable()) {
    // One subscription, however often the SDK is asked.
    if (!initSubscribed_) {
      initSubscribed_ = true;
      eng::Ref<eng::GameObject> self(&object());
      sdk().subscribeInitialized([self, this] {
        if (self) onSdkInitialized();
      });
    }
    sdk().initialize();
    return;
  }
  startRoutine(InitializeWithTimeDelay());
}

eng::Routine AppLovinAdsNetwork::InitializeWithTimeDelay() {
  // initializedCalled means that a wait is in progress. With calls at 0 s and 2 s while offline,
  // the first tries again at 5 s and the second ends without effect.
  if (initializedCalled) {
    // A retry is already pending: no second chain.
    co_await eng::waitRealSeconds(0);
    co_return;
  }
  initializedCalled = true;
  co_await eng::waitRealSeconds(kInitRetrySeconds);
  // Cleared before the new attempt: if still offline, InitializeAds starts this routine again, and
  // a flag left set would make that run end at once and break the chain.
  initializedCalled = false;
  InitializeAds();
}

void AppLovinAdsNetwork::onSdkInitialized() {
  if (initialized) return;  // an SDK that reports twice sets up once
  // Set before the set-up calls, so that a second report arriving during them is ignored too.
  initialized = true;
  InitializeBannerAd();
  InitializeMRecAd();
  InitializeInterstitialAd();
  InitializeRewardedAd();
  InitializeAppOpenAd();
}

void AppLovinAdsNetwork::InitializeBannerAd() {
  sdk().createView(AdFormat::Banner, BannerUnitID, static_cast<AdViewPosition>(bannerPosition));
  // Each load of the view repeats the last request, so a hidden banner stays hidden.
  on(AdFormat::Banner, AdEvent::Loaded, [this] {
    // bannerStatus starts as Show, so the first load shows the banner without a scene asking,
    // provided the switch allows it. A HideBanner made before the load is remembered and wins.
    if (bannerStatus == Status::Hide)
      HideBanner();
    else
      ShowBanner();
  });
  for (AdEvent e : {AdEvent::LoadFailed, AdEvent::Clicked, AdEvent::RevenuePaid, AdEvent::Expanded,
                    AdEvent::Collapsed})
    on(AdFormat::Banner, e, [] {});
}

void AppLovinAdsNetwork::InitializeMRecAd() {
  sdk().createView(AdFormat::Mrec, MRECUnitID, static_cast<AdViewPosition>(MRECPosition));
  on(AdFormat::Mrec, AdEvent::Loaded, [this] {
    if (MRECStatus == Status::Hide)
      HideMREC();
    else
      ShowMREC();
  });
  for (AdEvent e : {AdEvent::LoadFailed, AdEvent::Clicked, AdEvent::RevenuePaid, AdEvent::Expanded,
                    AdEvent::Collapsed})
    on(AdFormat::Mrec, e, [] {});
}

void AppLovinAdsNetwork::InitializeInterstitialAd() {
  const AdFormat f = AdFormat::Interstitial;
  // A successful load ends the run of failures, so the next failure waits the first delay again.
  on(f, AdEvent::Loaded,
     [this] { retry(AdFormat::Interstitial).nextSeconds = kFirstRetrySeconds; });
  on(f, AdEvent::LoadFailed, [this] { onLoadFailed(AdFormat::Interstitial); });
  // The location is read when the ad displays, so it is the one most recently stored by
  // ShowInterstitial.
  on(f, AdEvent::Displayed, [this] {
    if (auto* analytics = AnalyticsService::present(world()))
      analytics->ApplovinIntersititalShown(interstitialAdLocation);
  });
  on(f, AdEvent::Clicked, [] {});
  on(f, AdEvent::Hidden, [this] { LoadInterstitial(); });
  on(f, AdEvent::DisplayFailed, [this] { LoadInterstitial(); });
  // Requested last, when the handlers are in place to receive the outcome.
  LoadInterstitial();
}

void AppLovinAdsNetwork::InitializeRewardedAd() {
  const AdFormat f = AdFormat::Rewarded;
  on(f, AdEvent::Loaded, [this] { retry(AdFormat::Rewarded).nextSeconds = kFirstRetrySeconds; });
  on(f, AdEvent::LoadFailed, [this] { onLoadFailed(AdFormat::Rewarded); });
  on(f, AdEvent::Displayed, [this] {
    if (auto* analytics = AnalyticsService::present(world()))
      analytics->ApplovinRewardedShown(rewardedAdLocation);
  });
  on(f, AdEvent::Clicked, [] {});
  on(f, AdEvent::RevenuePaid, [] {});
  // Closing without the reward runs neither action.
  on(f, AdEvent::Hidden, [this] { LoadRewardedAd(); });
  on(f, AdEvent::DisplayFailed, [this] { OnRewardedAdFailedToDisplayEvent(); });
  // The reward event, not the closing of the video, is what runs the success action.
  on(f, AdEvent::Reward, [this] { OnRewardedAdReceivedRewardEvent(); });
  LoadRewardedAd();
}

void AppLovinAdsNetwork::InitializeAppOpenAd() {
  on(AdFormat::AppOpen, AdEvent::Hidden, [this] { OnAppOpenDismissedEvent(); });
  LoadAppOpenAd();
}

// ---- handlers ----

void AppLovinAdsNetwork::onLoadFailed(AdFormat format) {
  // Tried again after a real-time delay that doubles with each failure in a row.
  Retry& r = retry(format);
  // A further failure during the wait neither adds a timer nor doubles the delay again.
  if (r.pending) return;
  r.pending = true;
  startRoutine(retryLoad(format));
}

eng::Routine AppLovinAdsNetwork::retryLoad(AdFormat format) {
  Retry& r = retry(format);
  // The current delay is taken before the next is stored, so failures in a row wait 2, 4, 8, 16,
  // 32, 64 and then 64 s. During the first wait retryDelay already reports 4.
  const float wait = r.nextSeconds;
  r.nextSeconds = std::min(wait * 2, kLastRetrySeconds);
  co_await eng::waitRealSeconds(wait);
  // Cleared before the load, so that a failure of this attempt can schedule the next one.
  r.pending = false;
  sdk().load(format, format == AdFormat::Interstitial ? InterstitialUnitID
                     : format == AdFormat::Rewarded   ? RewardedUnitID
                                                      : AppOpenUnitID);
}

void AppLovinAdsNetwork::OnRewardedAdReceivedRewardEvent() {
  if (once) return;
  // Set before the action runs, so a repeated reward event is dropped from here until ResetBool
  // clears the flag, one second of game time after the action.
  once = true;
  // A copy: the action may ask for the next video, which replaces the stored actions.
  if (auto action = successAction) action();
  LoadRewardedAd();
  startRoutine(ResetBool());
}

eng::Routine AppLovinAdsNetwork::ResetBool() {
  co_await eng::waitSeconds(kRewardGuardSeconds);
  once = false;
}

void AppLovinAdsNetwork::OnRewardedAdFailedToDisplayEvent() {
  // The next video is requested before the action runs. The action is called through a copy,
  // because it may ask for another video and so replace failAction.
  LoadRewardedAd();
  if (auto action = failAction) action();
}

void AppLovinAdsNetwork::OnAppOpenDismissedEvent() {
  LoadAppOpenAd();
  // App-open ads are reported on dismissal, unlike the other two full-screen formats, which are
  // reported on display.
  if (auto* analytics = AnalyticsService::present(world())) analytics->ApplovinOpenApShown();
}

// ---- what scenes ask ----

void AppLovinAdsNetwork::ShowBanner() {
  // A refused call leaves bannerStatus alone: after HideBanner, a refused ShowBanner still has the
  // next load hide the banner. HideBanner itself asks no switch.
  if (!switchAllows(&AdSwitches::ReturnBannerState)) return;
  bannerStatus = Status::Show;
  sdk().showView(AdFormat::Banner, BannerUnitID);
}

void AppLovinAdsNetwork::HideBanner() {
  bannerStatus = Status::Hide;
  sdk().hideView(AdFormat::Banner, BannerUnitID);
}

void AppLovinAdsNetwork::ShowMREC() {
  if (!switchAllows(&AdSwitches::ReturnCustomBannerState)) return;
  MRECStatus = Status::Show;
  sdk().showView(AdFormat::Mrec, MRECUnitID);
}

void AppLovinAdsNetwork::HideMREC() {
  MRECStatus = Status::Hide;
  sdk().hideView(AdFormat::Mrec, MRECUnitID);
}

void AppLovinAdsNetwork::ShowInterstitial(const std::string& adLocation) {
  // Stored even if the switch then refuses or no ad is ready. The form without a location keeps
  // the earlier one.
  interstitialAdLocation = adLocation;
  ShowInterstitial();
}

void AppLovinAdsNetwork::ShowInterstitial() {
  if (!switchAllows(&AdSwitches::ReturnInterstitialState)) return;
  if (sdk().isReady(AdFormat::Interstitial, InterstitialUnitID))
    sdk().show(AdFormat::Interstitial, InterstitialUnitID);
  else
    LoadInterstitial();
}

void AppLovinAdsNetwork::ShowRewardedAd() {
  // No actions given: an earlier caller's actions must not run for this video.
  successAction = nullptr;
  failAction = nullptr;
  if (sdk().isReady(AdFormat::Rewarded, RewardedUnitID))
    sdk().show(AdFormat::Rewarded, RewardedUnitID);
  else
    LoadRewardedAd();
}

void AppLovinAdsNetwork::ShowRewardedAd(std::function<void()> Success, std::function<void()> Fail) {
  // Stored before show, so that the event handlers find this caller's actions. Success waits for
  // the reward event; Fail runs on a display failure, or below when no video is ready.
  successAction = std::move(Success);
  failAction = std::move(Fail);
  if (sdk().isReady(AdFormat::Rewarded, RewardedUnitID)) {
    sdk().show(AdFormat::Rewarded, RewardedUnitID);
    return;
  }
  LoadRewardedAd();
  if (auto action = failAction) action();
}

void AppLovinAdsNetwork::ShowRewardedAd(std::function<void()> Success, std::function<void()> Fail,
                                        const std::string& adLocation) {
  // Stored first, because the display handler reports it to analytics.
  rewardedAdLocation = adLocation;
  ShowRewardedAd(std::move(Success), std::move(Fail));
}

void AppLovinAdsNetwork::ShowAppOpenAd() {
  if (!switchAllows(&AdSwitches::ReturnAppOpenState)) return;
  if (sdk().isReady(AdFormat::AppOpen, AppOpenUnitID))
    sdk().show(AdFormat::AppOpen, AppOpenUnitID);
  else
    LoadAppOpenAd();
}

void AppLovinAdsNetwork::RateUs() {
  // Encoding keeps a character such as & inside the id value instead of starting a new query
  // parameter.
  world().platform.openUrl("market://details?id=" + eng::percentEncode(PackageName));
}

// ---- single SDK calls ----

void AppLovinAdsNetwork::LoadInterstitial() {
  sdk().load(AdFormat::Interstitial, InterstitialUnitID);
}
void AppLovinAdsNetwork::LoadRewardedAd() { sdk().load(AdFormat::Rewarded, RewardedUnitID); }
void AppLovinAdsNetwork::LoadAppOpenAd() { sdk().load(AdFormat::AppOpen, AppOpenUnitID); }
// Destroys the view but leaves bannerStatus as it was; RemoveMREC likewise keeps MRECStatus.
void AppLovinAdsNetwork::RemoveBanner() { sdk().destroyView(AdFormat::Banner, BannerUnitID); }
void AppLovinAdsNetwork::RemoveMREC() { sdk().destroyView(AdFormat::Mrec, MRECUnitID); }
void AppLovinAdsNetwork::StopAutoRefreshMREC() {
  sdk().stopAutoRefresh(AdFormat::Mrec, MRECUnitID);
}
void AppLovinAdsNetwork::StartAutoRefreshMREC() {
  sdk().startAutoRefresh(AdFormat::Mrec, MRECUnitID);
}
// When the new content loads, the Loaded handler applies MRECStatus again, so a hidden rectangle
// stays hidden.
void AppLovinAdsNetwork::LoadNewMREC() { sdk().loadView(AdFormat::Mrec, MRECUnitID); }

}  // namespace game

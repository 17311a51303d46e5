#include "game/sdk/LocalAdSdk.h"

#include <algorithm>

#include "game/game.h"

namespace game {

namespace {
constexpr const char* kFormatNames[] = {
#define X(id, str) str,
    TADKA_AD_FORMATS(X)
#undef X
};
constexpr const char* kEventNames[] = {
#define X(id, str) str,
    TADKA_AD_EVENTS(X)
#undef X
};
constexpr int kFormats = sizeof kFormatNames / sizeof kFormatNames[0];
constexpr int kEvents = sizeof kEventNames / sizeof kEventNames[0];

bool validFormat(AdFormat f) {
  const int i = static_cast<int>(f);
  return i >= 0 && i < kFormats;
}
}  // namespace

const char* adFormatName(AdFormat f) {
  return validFormat(f) ? kFormatNames[static_cast<int>(f)] : nullptr;
}
const char* adEventName(AdEvent e) {
  const int i = static_cast<int>(e);
  return i >= 0 && i < kEvents ? kEventNames[i] : nullptr;
}
std::optional<AdFormat> adFormatFromName(std::string_view name) {
  for (int i = 0; i < kFormats; ++i)
    if (name == kFormatNames[i]) return static_cast<AdFormat>(i);
  return std::nullopt;
}
bool isAdView(AdFormat f) { return f == AdFormat::Banner || f == AdFormat::Mrec; }
bool isFullScreen(AdFormat f) {
  return f == AdFormat::Interstitial || f == AdFormat::Rewarded || f == AdFormat::AppOpen;
}

LocalAdSdk& LocalAdSdk::in(eng::World& world) {
  LocalAdSdk& sdk = world.services.own<LocalAdSdk>();
  if (!sdk.world_) {
    sdk.world_ = &world;
    // Pictures are found once; a missing one is simply not drawn.
    const char* names[] = {"ad_banner",         "ad_mrec",         "ad_card",
                           "ad_close",          "menu_dish_daal",  "menu_dish_idli",
                           "menu_dish_paratha", "menu_dish_mutton"};
    for (int i = 0; i < 8; ++i) sdk.pictures_[i] = world.assets.picture(names[i]);
    world.services.provide<AdSdk>(&sdk);
    world.services.provide<LocalAdSdk>(&sdk);
  }
  return sdk;
}

const LocalAdSdk* LocalAdSdk::find(const eng::World& world) {
  const LocalAdSdk* sdk = world.services.find<LocalAdSdk>();
  return sdk && sdk->world_ ? sdk : nullptr;
}

// ---- set-up ----

void LocalAdSdk::subscribeInitialized(std::function<void()> handler) {
  if (handler) onInitialized_.push_back(std::move(handler));
}

void LocalAdSdk::initialize() {
  world_->trace.line(eng::TraceType::Ad).str("call", "initialize");
  if (initialized_ || initializing_) return;
  initializing_ = true;
  world_->events.post([this] { finishInit(); }, kInitSeconds);
}

void LocalAdSdk::finishInit() {
  // It needs the internet to finish; without it, it tries again a moment later.
  if (!world_->platform.internetReachable()) {
    world_->events.post([this] { finishInit(); }, kInitSeconds);
    return;
  }
  initializing_ = false;
  initialized_ = true;
  // The event belongs to no format; the trace files it under the first one.
  world_->trace.line(eng::TraceType::AdEvent)
      .str("format", adFormatName(AdFormat::Banner))
      .str("event", adEventName(AdEvent::Initialized));
  auto handlers = onInitialized_;
  for (auto& h : handlers) h();
  if (!ticking_) {
    ticking_ = true;
    world_->events.post([this] { tick(); });
  }
}

void LocalAdSdk::subscribe(AdFormat format, AdEvent event, Handler handler) {
  if (!validFormat(format) || !adEventName(event)) {
    world_->log.warning("ad SDK: a subscription to an unknown format or event is ignored");
    return;
  }
  if (handler) handlers_[{format, event}].push_back(std::move(handler));
}

bool LocalAdSdk::call(const char* name, AdFormat format, const std::string& unit, bool view) {
  if (!validFormat(format)) {
    world_->log.warning(std::string("ad SDK: ") + name + " on an unknown format is ignored");
    return false;
  }
  world_->trace.line(eng::TraceType::Ad)
      .str("call", name)
      .str("format", adFormatName(format))
      .str("unit", unit);
  if (view != isAdView(format)) {
    world_->log.warning(std::string("ad SDK: ") + name + " does not apply to the " +
                        adFormatName(format) + " format");
    return false;
  }
  return true;
}

// ---- events ----

void LocalAdSdk::deliver(AdFormat format, AdEvent event, const std::string& unit) {
  world_->trace.line(eng::TraceType::AdEvent)
      .str("format", adFormatName(format))
      .str("event", adEventName(event));
  auto it = handlers_.find({format, event});
  if (it == handlers_.end()) return;
  auto handlers = it->second;  // a handler may subscribe more
  for (auto& h : handlers) h(unit);
}

void LocalAdSdk::post(AdFormat format, AdEvent event, const std::string& unit, double delay) {
  world_->events.post([this, format, event, unit] { deliver(format, event, unit); }, delay);
}

bool LocalAdSdk::fills() {
  const double p = serviceSettings(*world_).adFill;
  if (p >= 1) return true;
  if (p <= 0) return false;
  return std::uniform_real_distribution<double>(0, 1)(rng_) < p;
}

void LocalAdSdk::startLoad(const Key& key) {
  Slot& s = slots_[key];
  if (s.loading) return;
  s.loading = true;
  const double seconds = std::max(0.0, serviceSettings(*world_).adLoadSeconds);
  s.pendingLoad = world_->events.post([this, key] { finishLoad(key); }, seconds);
}

void LocalAdSdk::finishLoad(const Key& key) {
  auto it = slots_.find(key);
  if (it == slots_.end()) return;
  Slot& s = it->second;
  s.loading = false;
  s.pendingLoad = 0;
  const bool ok = world_->platform.internetReachable() && fills();
  if (ok) {
    s.ready = true;
    s.houseAd = nextHouseAd_;
    nextHouseAd_ = (nextHouseAd_ + 1) % kHouseAds;
  }
  if (s.view) scheduleRefresh(key, s);
  const AdFormat format = key.first;
  const std::string unit = key.second;  // a handler may destroy the slot
  deliver(format, ok ? AdEvent::Loaded : AdEvent::LoadFailed, unit);
}

void LocalAdSdk::scheduleRefresh(const Key& key, Slot& s) {
  if (!s.autoRefresh || s.pendingRefresh || s.loading) return;
  s.pendingRefresh = world_->events.post(
      [this, key] {
        auto it = slots_.find(key);
        if (it == slots_.end()) return;
        it->second.pendingRefresh = 0;
        startLoad(key);
      },
      kRefreshSeconds);
}

void LocalAdSdk::cancelPending(Slot& s) {
  if (s.pendingLoad) world_->events.cancel(s.pendingLoad);
  if (s.pendingRefresh) world_->events.cancel(s.pendingRefresh);
  s.pendingLoad = s.pendingRefresh = 0;
  s.loading = false;
}

// ---- banner and medium rectangle ----

LocalAdSdk::Slot* LocalAdSdk::view(AdFormat format, const std::string& unit) {
  auto it = slots_.find({format, unit});
  return it != slots_.end() && it->second.view ? &it->second : nullptr;
}

void LocalAdSdk::createView(AdFormat format, const std::string& unit, AdViewPosition where) {
  if (!call("create", format, unit, true)) return;
  if (static_cast<int>(where) < 0 || static_cast<int>(where) >= kAdViewPositions) {
    world_->log.warning("ad SDK: unknown view position; the view goes top left");
    where = AdViewPosition::TopLeft;
  }
  // Views come with the SDK: one made before it has initialised is not made.
  if (!initialized_ || view(format, unit)) return;
  Slot& s = slots_[{format, unit}];
  s.view = true;
  s.where = where;
  startLoad({format, unit});
}

void LocalAdSdk::showView(AdFormat format, const std::string& unit) {
  if (!call("show", format, unit, true)) return;
  if (Slot* s = view(format, unit)) s->visible = true;
}

void LocalAdSdk::hideView(AdFormat format, const std::string& unit) {
  if (!call("hide", format, unit, true)) return;
  if (Slot* s = view(format, unit)) s->visible = false;
}

void LocalAdSdk::destroyView(AdFormat format, const std::string& unit) {
  if (!call("destroy", format, unit, true)) return;
  if (Slot* s = view(format, unit)) {
    cancelPending(*s);
    slots_.erase({format, unit});
  }
}

void LocalAdSdk::loadView(AdFormat format, const std::string& unit) {
  if (!call("load", format, unit, true)) return;
  if (Slot* s = view(format, unit)) {
    if (s->pendingRefresh) world_->events.cancel(s->pendingRefresh);
    s->pendingRefresh = 0;
    startLoad({format, unit});
  }
}

void LocalAdSdk::startAutoRefresh(AdFormat format, const std::string& unit) {
  if (!call("start_refresh", format, unit, true)) return;
  if (Slot* s = view(format, unit)) {
    s->autoRefresh = true;
    scheduleRefresh({format, unit}, *s);
  }
}

void LocalAdSdk::stopAutoRefresh(AdFormat format, const std::string& unit) {
  if (!call("stop_refresh", format, unit, true)) return;
  if (Slot* s = view(format, unit)) {
    s->autoRefresh = false;
    if (s->pendingRefresh) world_->events.cancel(s->pendingRefresh);
    s->pendingRefresh = 0;
  }
}

// ---- interstitial, rewarded, app-open ----

void LocalAdSdk::load(AdFormat format, const std::string& unit) {
  if (!call("load", format, unit, false)) return;
  if (!initialized_) return;
  Slot& s = slots_[{format, unit}];
  if (s.ready) return;  // one loaded ad waits to be shown
  startLoad({format, unit});
}

bool LocalAdSdk::isReady(AdFormat format, const std::string& unit) {
  if (!validFormat(format)) {
    world_->log.warning("ad SDK: is_ready on an unknown format is ignored");
    return false;
  }
  auto it = slots_.find({format, unit});
  const bool ready = isFullScreen(format) && it != slots_.end() && it->second.ready;
  world_->trace.line(eng::TraceType::Ad)
      .str("call", "is_ready")
      .str("format", adFormatName(format))
      .str("unit", unit)
      .boolean("ready", ready);
  return ready;
}

void LocalAdSdk::show(AdFormat format, const std::string& unit) {
  if (!call("show", format, unit, false)) return;
  auto it = slots_.find({format, unit});
  if (showing_ || it == slots_.end() || !it->second.ready) {
    post(format, AdEvent::DisplayFailed, unit);
    return;
  }
  Slot& s = it->second;
  s.ready = false;
  const ServiceSettings& settings = serviceSettings(*world_);
  showing_ = Showing{format, unit, s.houseAd, now(), !settings.adPlayerCloses};
  world_->input.pointerBlocked = true;
  gestureBlocked_ = false;
  world_->events.post([this, format, unit] {
    if (showing_) showing_->displayed = true;
    deliver(format, AdEvent::Displayed, unit);
  });
  post(format, AdEvent::RevenuePaid, unit);
  if (showing_->selfClosing)
    world_->events.post([this] { closeFullScreen(); }, std::max(0.0, settings.adShowSeconds));
}

void LocalAdSdk::closeFullScreen() {
  if (!showing_) return;
  const Showing was = *showing_;
  showing_.reset();
  // A gesture under way as the ad closes (the tap on its control) is the ad's to its end: the
  // pointer goes back to the game once it is up.
  const eng::PointerState& p = world_->input.rawState().pointer;
  gestureBlocked_ = p.held || p.released;
  world_->input.pointerBlocked = gestureBlocked_;
  // A rewarded ad that was watched to its end grants the reward as it closes.
  if (was.format == AdFormat::Rewarded) deliver(was.format, AdEvent::Reward, was.unit);
  deliver(was.format, AdEvent::Hidden, was.unit);
}

// Every frame once initialised: the player's touches on the ads, before the game reads them.
void LocalAdSdk::tick() {
  world_->events.post([this] { tick(); });
  const eng::PointerState& p = world_->input.rawState().pointer;
  // The gesture the ad took ends once the pointer is up, or as a new press starts one of its own
  // (a tap right after the release), which is then judged afresh below.
  if (gestureBlocked_ && ((!p.held && !p.released) || p.pressed)) {
    gestureBlocked_ = false;
    if (!showing_) world_->input.pointerBlocked = false;
  }
  if (!p.pressed) return;
  const eng::Camera& cam = world_->camera;
  const eng::Vec3 at =
      p.hasWorldPoint ? eng::Vec3{p.worldX, p.worldY, 0}
                      : cam.screenToWorld(p.x, p.y, world_->outputWidth(), world_->outputHeight());
  if (showing_) {
    if (!showing_->displayed) return;  // a touch before it is up is not on it
    auto fs = fullScreen();
    if (fs && fs->closable && closeBox(cam).contains(at)) {
      closeFullScreen();
    } else {
      deliver(showing_->format, AdEvent::Clicked, showing_->unit);
    }
    return;
  }
  for (const auto& [key, s] : slots_) {
    if (s.view && s.visible && s.ready && viewBox(key.first, s.where, cam).contains(at)) {
      // A press on a view is the ad's to its release: the game sees neither the press nor its
      // hold or release, so no button or item beneath the ad is touched. A drag that began
      // elsewhere and crosses the view is never taken.
      gestureBlocked_ = true;
      world_->input.pointerBlocked = true;
      const Key k = key;
      deliver(k.first, AdEvent::Clicked, k.second);
      return;
    }
  }
}

// ---- what is on the screen ----

std::vector<LocalAdSdk::OnScreenView> LocalAdSdk::visibleViews() const {
  std::vector<OnScreenView> out;
  for (const auto& [key, s] : slots_)
    if (s.view && s.visible && s.ready) out.push_back({key.first, s.where, s.houseAd});
  return out;
}

std::optional<LocalAdSdk::OnScreenFullScreen> LocalAdSdk::fullScreen() const {
  if (!showing_) return std::nullopt;
  const double length = std::max(0.0, serviceSettings(*world_).adShowSeconds);
  const double left = std::max(0.0, length - (now() - showing_->shownAt));
  return OnScreenFullScreen{showing_->format, showing_->houseAd, left,
                            !showing_->selfClosing && left <= 0};
}

eng::Bounds LocalAdSdk::viewBox(AdFormat format, AdViewPosition where, const eng::Camera& cam) {
  const float w = format == AdFormat::Mrec ? kMrecWidth : kBannerWidth;
  const float h = format == AdFormat::Mrec ? kMrecHeight : kBannerHeight;
  const float hh = cam.halfHeight, hw = cam.halfHeight * cam.aspect;
  const int i = std::clamp(static_cast<int>(where), 0, kAdViewPositions - 1);
  // column and row of each position, in the enumeration's order: -1 left/bottom, 1 right/top
  static constexpr int kCol[] = {-1, 0, 1, 0, -1, 1, -1, 0, 1};
  static constexpr int kRow[] = {1, 1, 1, 0, 0, 0, -1, -1, -1};
  const float cx = kCol[i] * (hw - w / 2), cy = kRow[i] * (hh - h / 2);
  return {{cx - w / 2, cy - h / 2, 0}, {cx + w / 2, cy + h / 2, 0}};
}

eng::Bounds LocalAdSdk::closeBox(const eng::Camera& cam) {
  const float hh = cam.halfHeight, hw = cam.halfHeight * cam.aspect;
  const float cx = hw - 0.5f, cy = hh - 0.5f, r = 0.4f;  // a finger-sized round control
  return {{cx - r, cy - r, 0}, {cx + r, cy + r, 0}};
}

}  // namespace game

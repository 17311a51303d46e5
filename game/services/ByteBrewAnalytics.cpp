/*
 * Turns calls from the game into custom, progression, ad and purchase events for the analytics
 * SDK. The public operations mostly choose names and parameters and pass them to custom,
 * progression or ad; these look the SDK up on each call, write a trace line, then hand the event
 * over. With no SDK present, neither trace nor event is made. The scene and level operations all
 * use eventName, which start derives from gameType, so before start has run they would send it
 * empty.
 */
#include "game/services/ByteBrewAnalytics.h"

#include "engine/core/world.h"
#include "game/services/AnalyticsSdkCalls.h"

namespace game {

using PS = ProgressionStatus;

void ByteBrewAnalytics::describe(eng::Fields& f) {
  f.field("gameType", gameType);
  f.field("eventName", eventName, eng::Access::Private);
}

void ByteBrewAnalytics::awake() {
  object().setKeepAcrossLoads(true);
  // The first service stays; a later one (or one whose place a stand-in took) goes.
  if (!registerIn(world(), this)) {
    // registered_ stays false on this path, so the duplicate's onDestroy leaves the holder's
    // registration alone.
    object().destroy();
    return;
  }
  registered_ = true;
}

void ByteBrewAnalytics::onDestroy() {
  // Only the object that took the place in awake gives it up. Clearing the flag afterwards makes a
  // second call harmless.
  if (registered_) unregisterFrom(world(), this);
  registered_ = false;
}

void ByteBrewAnalytics::start() {
  if (auto* sdk = AnalyticsSdk::present(world())) sdkInitialize(world(), *sdk);
  // gameType is a plain int filled from configuration, so it can hold a number outside the enum.
  // The choice is made even when no SDK was found above.
  switch (gameType) {
    case Game2D:
      eventName = "Scene";
      break;
    case Game3D:
      eventName = "Level";
      break;
    default:
      eventName.clear();
  }
}

// ---- hand-over ----

void ByteBrewAnalytics::custom(const std::string& name, const EventParams& params) {
  AnalyticsSdk* sdk = AnalyticsSdk::present(world());
  if (!sdk) return;
  {
    // The inner block ends the trace line's lifetime before the SDK is called.
    auto line = world().trace.line(eng::TraceType::Analytics);
    line.str("kind", "custom").str("name", name);
    // The JSON text is built only when the line is active, which saves the string work otherwise.
    // An event without parameters gets no "params" key at all, rather than an empty object.
    if (!params.empty() && line.active()) {
      std::string json = "{";
      eng::JsonWriter w(json);
      for (size_t i = 0; i < params.size(); ++i) {
        // A comma goes before each pair but the first: Name=Kitchen and Status=Started become
        // {"Name":"Kitchen","Status":"Started"}.
        if (i) json += ',';
        w.str(params[i].first);  // key() would lead with a comma
        json += ':';
        w.str(params[i].second);
      }
      json += '}';
      line.raw("params", json);
    }
  }
  sdk->customEvent(name, params);
}

// value is a pointer so that "no value" differs from an empty one: null picks the SDK call with
// three arguments, while a pointer to an empty string still picks the one with four.
void ByteBrewAnalytics::progression(PS status, const std::string& environment,
                                    const std::string& stage, const std::string* value) {
  AnalyticsSdk* sdk = AnalyticsSdk::present(world());
  if (!sdk) return;
  {
    auto line = world().trace.line(eng::TraceType::Analytics);
    line.str("kind", "progression")
        .str("status", progressionStatusName(status))
        .str("environment", environment)
        .str("stage", stage);
    if (value) line.str("value", *value);
  }
  if (value)
    sdk->progressionEvent(status, environment, stage, *value);
  else
    sdk->progressionEvent(status, environment, stage);
}

void ByteBrewAnalytics::ad(const std::string& adType, const std::string& location,
                           const std::string& id, const std::string& provider) {
  AnalyticsSdk* sdk = AnalyticsSdk::present(world());
  if (!sdk) return;
  // The trace line is a temporary here, so it ends at the semicolon, before the SDK call, with no
  // block needed.
  world()
      .trace.line(eng::TraceType::Analytics)
      .str("kind", "ad")
      .str("ad_type", adType)
      .str("location", location)
      .str("id", id)
      .str("provider", provider);
  sdk->adEvent(adType, location, id, provider);
}

// ---- operations ----

void ByteBrewAnalytics::PlayBtnPress() { custom("PlayBtnPressed"); }
void ByteBrewAnalytics::RateUs() { custom("RateUsBtnPressed"); }
// "Kitchen" gives "Kitchen_RateUsBtnPressed". An empty scene name still leaves the underscore, so
// the result differs from the name the overload without arguments sends.
void ByteBrewAnalytics::RateUs(const std::string& sceneName) {
  custom(sceneName + "_RateUsBtnPressed");
}
void ByteBrewAnalytics::ApplicationQuit(const std::string& sceneName) {
  custom(sceneName + "_GameQuit");
}
void ByteBrewAnalytics::ExtraCustomEvent(const std::string& customName) { custom(customName); }

// One scene makes two events. With Game2D, "Decoration_Scene" sends a Started progression with
// environment "Scene" and stage "Decoration_Scene", then a custom event "Scene" carrying the same
// name and status as parameters.
void ByteBrewAnalytics::SceneLoaded(const std::string& sceneName) {
  progression(PS::Started, eventName, sceneName);
  custom(eventName, {{"Name", sceneName}, {"Status", "Started"}});
}

// status feeds the progression and statusParam the custom event. Nothing here ties the two
// together, so each caller must pass a matching pair.
void ByteBrewAnalytics::level(PS status, const char* statusParam, const std::string& levelNumber) {
  progression(status, eventName, levelNumber);
  custom(eventName, {{"Number", levelNumber}, {"Status", statusParam}});
}

// A mode shifts the progression's slots: it becomes the environment, eventName moves to the stage
// and the number becomes the value. With Game3D, mode "Easy" and number "3" give Easy / Level / 3,
// where the overload without a mode gives Level / 3.
void ByteBrewAnalytics::level(PS status, const char* statusParam, const std::string& modeName,
                              const std::string& levelNumber) {
  progression(status, modeName, eventName, &levelNumber);
  custom(eventName, {{"Mode", modeName}, {"Number", levelNumber}, {"Status", statusParam}});
}

void ByteBrewAnalytics::LevelStarted(const std::string& n) { level(PS::Started, "Started", n); }
void ByteBrewAnalytics::LevelStarted(const std::string& mode, const std::string& n) {
  level(PS::Started, "Started", mode, n);
}
void ByteBrewAnalytics::LevelCompleted(const std::string& n) {
  level(PS::Completed, "Completed", n);
}
void ByteBrewAnalytics::LevelCompleted(const std::string& mode, const std::string& n) {
  level(PS::Completed, "Completed", mode, n);
}
void ByteBrewAnalytics::LevelFailed(const std::string& n) { level(PS::Failed, "Failed", n); }
void ByteBrewAnalytics::LevelFailed(const std::string& mode, const std::string& n) {
  level(PS::Failed, "Failed", mode, n);
}
// A restart is no progression, only the custom event.
void ByteBrewAnalytics::LevelRestarted(const std::string& n) {
  custom(eventName, {{"Number", n}, {"Status", "Restarted"}});
}
void ByteBrewAnalytics::LevelRestarted(const std::string& mode, const std::string& n) {
  custom(eventName, {{"Mode", mode}, {"Number", n}, {"Status", "Restarted"}});
}

void ByteBrewAnalytics::AdmobOpenAppShown() { custom("Admob_AppOpen_Displayed"); }
void ByteBrewAnalytics::ApplovinOpenApShown() { custom("Applovin_AppOpen_Displayed"); }
// Callers with no unit id to give send the text "0" in the id slot, as the other short ad
// operations do.
void ByteBrewAnalytics::AdmobIntersititalShown(const std::string& where) {
  ad("interstitial", where, "0", "Admob");
}
void ByteBrewAnalytics::AdmobIntersititalShown(const std::string& where,
                                               const std::string& unitId) {
  ad("interstitial", where, unitId, "Admob");
}
void ByteBrewAnalytics::ApplovinIntersititalShown(const std::string& where) {
  ad("interstitial", where, "0", "Applovin");
}
void ByteBrewAnalytics::AdmobRewardedShown(const std::string& where) {
  ad("reward", where, "0", "Admob");
}
// The type travels in the same id slot that carries the unit id for interstitials.
void ByteBrewAnalytics::AdmobRewardedShown(const std::string& where, const std::string& type) {
  ad("reward", where, type, "Admob");
}
void ByteBrewAnalytics::ApplovinRewardedShown(const std::string& where) {
  ad("reward", where, "0", "Applovin");
}
void ByteBrewAnalytics::HouseIntersititalShown(const std::string& where) {
  ad("interstitial", where, "0", "House");
}
void ByteBrewAnalytics::HouseRewardedShown(const std::string& where) {
  ad("reward", where, "0", "House");
}

// Takes no arguments, so each call reports the same purchase. It has its own SDK check and trace
// line, and the literals stand in both the trace and the SDK call: change them together or the
// trace no longer shows what was sent.
void ByteBrewAnalytics::IAPTrackingEvent() {
  AnalyticsSdk* sdk = AnalyticsSdk::present(world());
  if (!sdk) return;
  world()
      .trace.line(eng::TraceType::Analytics)
      .str("kind", "purchase")
      .str("store", "Apple App Store")
      .str("currency", "USD")
      .num("amount", 5.99f)
      .str("item", "currencyPack01")
      .str("category", "Currencies");
  sdk->purchaseEvent("Apple App Store", "USD", 5.99f, "currencyPack01", "Currencies");
}

}  // namespace game

#include "game/services/ByteBrewConnection.h"

#include "engine/core/world.h"
#include "game/sdk/AnalyticsSdk.h"
#include "game/services/AnalyticsSdkCalls.h"

namespace game {

void ByteBrewConnection::describe(eng::Fields& f) {
  f.field("BannerHandler", BannerHandler);
  f.field("BannerHandlerB2", BannerHandlerB2);
  f.field("CustomBannerHandler", CustomBannerHandler);
  f.field("InterstitialHandler", InterstitialHandler);
  f.field("OpenAppHandler", OpenAppHandler);
  f.field("connectionBuild", connectionBuild, eng::Access::Private);
}

void ByteBrewConnection::awake() {
  object().setKeepAcrossLoads(true);
  if (!registerIn(world(), this)) {
    object().destroy();  // the first one keeps its values
    return;
  }
  registered_ = true;
}

void ByteBrewConnection::onDestroy() {
  if (registered_) unregisterFrom(world(), this);
  registered_ = false;
}

void ByteBrewConnection::start() {
  // Whatever the scene set, every format is on until the operators say otherwise.
  BannerHandler = BannerHandlerB2 = CustomBannerHandler = InterstitialHandler = OpenAppHandler =
      "true";
  startRoutine(EstablishRemoteConnection());
}

void ByteBrewConnection::update() {
  AnalyticsSdk* sdk = AnalyticsSdk::present(world());
  if (sdk && !sdk->isInitialized() && world().platform.internetReachable())
    sdkInitialize(world(), *sdk);
}

eng::Routine ByteBrewConnection::EstablishRemoteConnection() {
  co_await eng::waitSeconds(kFirstAttemptSeconds);
  if (!connectionBuild) {
    AnalyticsSdk* sdk = AnalyticsSdk::present(world());
    if (sdk && sdk->isInitialized()) {
      eng::Ref<eng::GameObject> self(&object());
      sdkFetchConfig(world(), *sdk, [self, this] {
        if (self) onConfigUpdated();
      });
    }
    // An SDK that answers inside the request has already ended the chain.
    if (connectionBuild) co_return;
  }
  co_await eng::waitSeconds(kRetrySeconds);
  startRoutine(EstablishRemoteConnection());
}

void ByteBrewConnection::onConfigUpdated() {
  connectionBuild = true;
  AnalyticsSdk* sdk = AnalyticsSdk::present(world());
  if (sdk) {
    BannerHandler = sdkReadConfig(world(), *sdk, "bannerDisplay", "true");
    BannerHandlerB2 = sdkReadConfig(world(), *sdk, "bannerDisplayB2", "true");
    CustomBannerHandler = sdkReadConfig(world(), *sdk, "customBannerDisplay", "true");
    InterstitialHandler = sdkReadConfig(world(), *sdk, "interstitialDisplay", "true");
    OpenAppHandler = sdkReadConfig(world(), *sdk, "openAppDisplay", "true");
  }
  // Ends the retry chain; safe when the request that brought us here runs in that chain.
  stopAllRoutines();
}

}  // namespace game

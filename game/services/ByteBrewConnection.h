// ByteBrewConnection: the remote ad switches, one persistent object made at the start. Five
// text switches, all "true" until the analytics SDK's remote configuration says otherwise, tell
// the ad service whether each format may show; only the exact string "true" lets a format on.
// While the SDK has not initialised and the internet is there, the object asks it to, every
// frame. Two seconds after the start, and every 17 s of game time after that until a
// configuration arrives, it asks for the configuration; its handler reads the five keys and
// ends the chain of attempts.
#pragma once

#include <string>

#include "engine/core/controller.h"
#include "game/services/AdService.h"

namespace game {

class ByteBrewConnection final : public eng::Controller, public AdSwitches {
 public:
  static constexpr float kFirstAttemptSeconds = 2;
  static constexpr float kRetrySeconds = 15;

  const char* className() const override { return "ByteBrewConnection"; }
  void describe(eng::Fields& f) override;
  void awake() override;
  void start() override;
  void update() override;
  void onDestroy() override;

  bool ReturnBannerState() const override { return BannerHandler == "true"; }
  bool ReturnBannerB2State() const override { return BannerHandlerB2 == "true"; }
  bool ReturnCustomBannerState() const override { return CustomBannerHandler == "true"; }
  bool ReturnInterstitialState() const override { return InterstitialHandler == "true"; }
  bool ReturnAppOpenState() const override { return OpenAppHandler == "true"; }

  eng::Routine EstablishRemoteConnection();

  std::string BannerHandler = "true";
  std::string BannerHandlerB2 = "true";
  std::string CustomBannerHandler = "true";
  std::string InterstitialHandler = "true";
  std::string OpenAppHandler = "true";
  bool connected() const { return connectionBuild; }

 private:
  void onConfigUpdated();

  bool connectionBuild = false;
  bool registered_ = false;
};

}  // namespace game

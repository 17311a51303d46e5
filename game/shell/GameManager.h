// GameManager: run-time flags that live for the whole run and are never stored.
#pragma once

namespace game {

struct GameManager {
  static inline bool mobAdsInitialized = false;  // the menu saw the internet at its start
  static inline bool isBannerHide = false;       // the menu has hidden the banner
};

}  // namespace game

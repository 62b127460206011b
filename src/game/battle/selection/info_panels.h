#pragma once
#include <functional>

#include "engine/core/event.h"
#include "game/data/crankel_type_id.h"
#include "game/data/enemy_type_id.h"
#include "game/data/power_up_type.h"

namespace crankels {

// Where the selection screens meet the gallery and the store: a tap on a taken pick or on an enemy card opens the
// gallery's detail panel of its type, and the store tells everyone when it closes. The gallery sets the openers
// while it is in the scene and clears them when it goes; an opener left empty makes the tap do nothing.
struct InfoPanels {
  static inline std::function<void(CrankelTypeID)> openCrankelInfo;
  static inline std::function<void(EnemyTypeID)> openEnemyInfo;
  static inline std::function<void(PowerUpTypeID)> openPowerUpInfo;
  // Raised when the power-up store closes (the stock and the bought slots may have changed).
  static Event<>& OnStoreClosed() {
    static Event<> event;
    return event;
  }

  static void ShowCrankel(CrankelTypeID type) {
    if (openCrankelInfo) openCrankelInfo(type);
  }
  static void ShowEnemy(EnemyTypeID type) {
    if (openEnemyInfo) openEnemyInfo(type);
  }
  static void ShowPowerUp(PowerUpTypeID type) {
    if (openPowerUpInfo) openPowerUpInfo(type);
  }
};

}  // namespace crankels

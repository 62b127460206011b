#pragma once
#include "engine/core/event.h"
#include "game/data/crankel_type_id.h"
#include "game/data/power_up_type.h"
#include "game/menus/general_info_manager.h"

namespace crankels {

// Where the selection screens meet the gallery and the store: a tap on a taken pick or on a fixed slot opens the
// gallery's detail panel of its type (nothing happens in a scene without the gallery), and the store says when it
// closes.
struct InfoPanels {
  static Event<>& OnStoreClosed() { return GeneralInfoManager::OnStoreClosed(); }
  static void ShowCrankel(CrankelTypeID type) {
    if (GeneralInfoManager* gallery = GeneralInfoManager::Instance()) gallery->SetCrankelInfo(type);
  }
  static void ShowPowerUp(PowerUpTypeID type) {
    if (GeneralInfoManager* gallery = GeneralInfoManager::Instance()) gallery->SetPowerUpInfo(type);
  }
};

}  // namespace crankels

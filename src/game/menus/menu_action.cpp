/*
 * Carries out the press of a menu button by turning its action value into one call. Some actions
 * go to the scene-wide GeneralInfoManager or to a panel it holds; the rest go to a component
 * looked up from the button's own object through its parents. Whenever the target is absent, the
 * press does nothing.
 */
#include "game/menus/menu_action.h"

#include "engine/scene/scene_object.h"
#include "game/menus/general_info_manager.h"
#include "game/menus/infinity_level_manager.h"
#include "game/menus/power_up_store.h"

namespace crankels {

void MenuAction::Press() {
  GeneralInfoManager* info = GeneralInfoManager::Instance();
  // Looks up the nearest target of a given type. A lambda's template argument is awkward to name
  // in a call, so T is deduced from the argument instead: callers pass a null pointer cast to the
  // wanted type, and that pointer is never read.
  const auto inParent = [this]<typename T>(T*) { return object().GetComponentInParent<T>(); };
  switch (action) {
    case MenuActionKind::OpenGallery:
      if (info) info->OpenGallery();
      break;
    case MenuActionKind::CloseGallery:
      if (info) info->CloseGallery();
      break;
    case MenuActionKind::ShowCrankels:
      if (info) info->ShowCrankels();
      break;
    case MenuActionKind::ShowEnemies:
      if (info) info->ShowEnemies();
      break;
    case MenuActionKind::ShowPowerUps:
      if (info) info->ShowPowerUps();
      break;
    case MenuActionKind::CloseCharacterInfo:
      // A missing manager and an empty panel handle both end as a null panel, so one test covers
      // the two cases.
      if (CharacterInfo* panel = info ? info->charInfo.get() : nullptr) panel->Close();
      break;
    case MenuActionKind::ClosePowerUpInfo:
      if (PowerUpInfo* panel = info ? info->powerUpInfo.get() : nullptr) panel->Close();
      break;
    case MenuActionKind::BuyPowerUpInStore:
      if (PowerUpInfo* panel = info ? info->powerUpInfo.get() : nullptr) panel->OpenStoreToBuy();
      break;
    case MenuActionKind::OpenStore:
      if (info) info->OpenStore();
      break;
    case MenuActionKind::StoreReady:
      // The store is found from the button's place in the hierarchy, not through the manager, so
      // the button has to sit beneath the store it confirms.
      if (PowerUpStore* store = inParent(static_cast<PowerUpStore*>(nullptr))) store->SelectionReady();
      break;
    case MenuActionKind::BuyPowerUp:
      if (PowerUpStoreItem* cell = inParent(static_cast<PowerUpStoreItem*>(nullptr))) cell->Add();
      break;
    case MenuActionKind::PowerUpDescription:
      if (PowerUpStoreItem* cell = inParent(static_cast<PowerUpStoreItem*>(nullptr))) cell->OpenInfo();
      break;
    case MenuActionKind::BuySlot:
      if (PowerUpExtraSlot* cell = inParent(static_cast<PowerUpExtraSlot*>(nullptr))) cell->Add();
      break;
    case MenuActionKind::SlotPrice:
      if (PowerUpExtraSlot* cell = inParent(static_cast<PowerUpExtraSlot*>(nullptr))) cell->ShowPrice();
      break;
    case MenuActionKind::StartTowerLevel:
      if (InfinityLevelInfo* row = inParent(static_cast<InfinityLevelInfo*>(nullptr))) row->StartLevel();
      break;
    case MenuActionKind::CloseTower:
      if (InfinityLevelManager* tower = inParent(static_cast<InfinityLevelManager*>(nullptr))) tower->CloseTower();
      break;
  }
}

}  // namespace crankels

// The stage controller's side of the pre-stage selections and the power-up knobs.
#include "game/battle/powerups/power_up_panel.h"
#include "game/battle/selection/char_select_manager.h"
#include "game/battle/selection/power_up_select_manager.h"
#include "game/battle/stage/game_manager.h"

namespace crankels {

void GameManager::SetUpSelections() {
  if (PowerUpSelectManager* powerUps = PowerUpSelectManager::Instance) {
    powerUps->SetSlots();
    powerUps->SetPowerUpPicks();
  }
  if (CharSelectManager* crankelTypes = CharSelectManager::Instance) crankelTypes->Initialize();
}

void GameManager::OpenSelections() {
  if (PowerUpSelectManager* powerUps = PowerUpSelectManager::Instance) powerUps->OpenPowerUpSelect();
  if (CharSelectManager* crankelTypes = CharSelectManager::Instance) crankelTypes->OpenCharSelect();
}

void GameManager::RestartSelections(bool retry) {
  if (PowerUpPanel* panel = PowerUpPanel::Instance) {
    panel->ClearContainer();
    panel->ForceClose();
  }
  if (CharSelectManager* crankelTypes = CharSelectManager::Instance) crankelTypes->RestartCharSelect(retry);
}

void GameManager::BuildPowerUpKnobs() {
  PowerUpPanel* panel = PowerUpPanel::Instance;
  const PowerUpSelectManager* powerUps = PowerUpSelectManager::Instance;
  if (!panel || !powerUps) return;
  panel->ClearContainer();
  panel->SetPowerUpKnobs(powerUps->slots);
}

}  // namespace crankels

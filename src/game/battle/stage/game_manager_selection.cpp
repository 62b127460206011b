// The stage controller's side of the pre-stage selections, the mutation cards and the power-up knobs.
#include <vector>

#include "game/battle/display/in_game_canvas_helper.h"
#include "game/battle/display/transf_panel.h"
#include "game/battle/powerups/power_up_panel.h"
#include "game/battle/selection/char_select_manager.h"
#include "game/battle/selection/power_up_select_manager.h"
#include "game/battle/stage/game_manager.h"

namespace crankels {
namespace {

// Prefers the panel of the stage's own canvas, which holds it by a base type, so a cast decides
// whether it takes knobs. Otherwise the static instance is used, which may be null.
PowerUpPanel* KnobPanel(const GameManager& stage) {
  if (const InGameCanvasHelper* display = stage.canvas.get())
    if (auto* panel = dynamic_cast<PowerUpPanel*>(display->powerUpPanel.get())) return panel;
  return PowerUpPanel::Instance;
}

}  // namespace

void GameManager::SetUpSelections() {
  if (PowerUpSelectManager* powerUps = PowerUpSelectManager::Instance) {
    // The slots are set before the picks. The two selection managers are looked up separately, so
    // a stage with one of them still sets up that one.
    powerUps->SetSlots();
    powerUps->SetPowerUpPicks();
  }
  if (CharSelectManager* crankelTypes = CharSelectManager::Instance) crankelTypes->Initialize();
}

void GameManager::OpenSelections() {
  if (PowerUpSelectManager* powerUps = PowerUpSelectManager::Instance) powerUps->OpenPowerUpSelect();
  if (CharSelectManager* crankelTypes = CharSelectManager::Instance) crankelTypes->OpenCharSelect();
}

// The knobs of the last round are removed before the choice starts again. The retry flag goes on
// to the crankel selection; the power-up side here does not depend on it.
void GameManager::RestartSelections(bool retry) {
  if (PowerUpPanel* panel = KnobPanel(*this)) {
    panel->ClearContainer();
    panel->ForceClose();
  }
  if (CharSelectManager* crankelTypes = CharSelectManager::Instance) crankelTypes->RestartCharSelect(retry);
}

// The power-up selection closes itself, while the crankel selection has its panel switched off
// directly.
void GameManager::CloseSelections() {
  if (PowerUpSelectManager* powerUps = PowerUpSelectManager::Instance) powerUps->ClosePowerUpSelect();
  if (CharSelectManager* crankelTypes = CharSelectManager::Instance)
    if (SceneObject* panel = crankelTypes->charSelect.get()) panel->SetActive(false);
}

void GameManager::BuildPowerUpKnobs() {
  // The cards come before the early return, so they are built even when there is no knob panel or
  // power-up manager.
  BuildTransfCards();
  PowerUpPanel* panel = KnobPanel(*this);
  const PowerUpSelectManager* powerUps = PowerUpSelectManager::Instance;
  if (!panel || !powerUps) return;
  // Cleared first, so that a rebuild replaces the knobs instead of adding to them.
  panel->ClearContainer();
  panel->SetPowerUpKnobs(powerUps->slots);
}

// Turns the chosen crankels into card contents and replaces the old cards in one go. It needs both
// the card panel and the crankel selection, and leaves the present cards alone if either is
// missing.
void GameManager::BuildTransfCards() {
  if (TransfPanel* cards = canvas ? canvas->transfPanel.get() : nullptr)
    if (const CharSelectManager* crankelTypes = CharSelectManager::Instance) {
      std::vector<TransfCardContent> contents;
      for (const Handle<CrankelSlot>& slot : crankelTypes->slots) {
        TransfCardContent content;
        if (const CrankelPick* pick = slot ? slot->crankelPick.get() : nullptr) {
          content.filled = true;
          content.picture = pick->crankelImage ? pick->crankelImage->sprite : std::string{};
          content.cost = pick->cost;
          content.crankelType = pick->crankelType;
          content.weaponType = pick->weaponType;
          content.restrictions = pick->restrictions;
        }
        // Empty slots are added too, with filled left unset, so that card positions match slot
        // positions: three slots with the middle one empty give three cards.
        contents.push_back(std::move(content));
      }
      cards->ClearContainer();
      cards->SetTransfCards(contents);
    }
}

}  // namespace crankels

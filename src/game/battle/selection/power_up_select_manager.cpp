/*
 * Fills, edits and stores the player's choice of power-ups. Initialize opens the leading slot
 * cells and then places picks in them, so its two steps cannot be swapped. The slots list holds
 * open cells only, while SlotCells also returns locked ones; both follow the container's order.
 * CheckQuantities waits for the player data and leads to UpdateQuantities, which opens further
 * cells and, through CheckSlots, frees slots whose stock is gone. SelectionReady writes the
 * slotted types back to the player data.
 */
#include "game/battle/selection/power_up_select_manager.h"

#include <algorithm>

#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "game/battle/display/in_game_canvas_helper.h"
#include "game/battle/house/stage_controller.h"
#include "game/battle/selection/char_select_manager.h"
#include "game/battle/selection/info_panels.h"
#include "game/battle/stage/game_manager.h"
#include "game/player/player_data_manager.h"
#include "game/shell/localization_manager.h"
#include "game/shell/pop_ups.h"

namespace crankels {

void PowerUpSelectManager::OnCreate() {
  Instance = this;
  // The display's ready button stores the choice before the stage starts.
  InGameCanvasHelper::readySelection = [] {
    if (Instance) Instance->SelectionReady();
  };
  slots.clear();
  powerUpPicks.clear();
  Keep(InfoPanels::OnStoreClosed().Subscribe([this] { CheckQuantities(); }));
}

void PowerUpSelectManager::OnFirstFrame() {
  if (Button* ready = readyButton.get())
    Keep(ready->clicked.Subscribe([this] {
      // The choice is stored before the stage starts, so the start already finds the new selection
      // in the player data.
      SelectionReady();
      if (GameManager* stage = GameManager::Instance()) stage->StartGame();
    }));
  if (Button* info = levelInfoButton.get())
    Keep(info->clicked.Subscribe([] {
      if (CharSelectManager::Instance) CharSelectManager::Instance->OpenCharSelect();
    }));
}

void PowerUpSelectManager::OnDestroy() {
  Instance = nullptr;
  InGameCanvasHelper::readySelection = nullptr;
  slots.clear();
  powerUpPicks.clear();
}

// Without player data the stock counts as zero, which leaves every pick deactivated.
int PowerUpSelectManager::Stock(PowerUpTypeID type) {
  return PlayerDataManager::Instance ? PlayerDataManager::Instance->CheckPowerUpQuantity(type) : 0;
}

std::vector<PowerUpSlot*> PowerUpSelectManager::SlotCells() const {
  std::vector<PowerUpSlot*> cells;
  if (const SceneObject* container = powerUpSlotsContainer.get())
    for (const auto& child : container->children())
      if (PowerUpSlot* slot = child->GetComponent<PowerUpSlot>()) cells.push_back(slot);
  return cells;
}

// Does nothing when the container already has children or there is no template. The tables come
// from this manager, or from the stage when it has none of its own.
void PowerUpSelectManager::MakeMissingPicks() {
  SceneObject* container = powerUpPicksContainer.get();
  if (!container || !container->children().empty() || pickTemplate.empty()) return;
  const GameInfoDataContainer* data = dataContainer.get();
  if (!data)
    if (const StageController* stage = StageController::Instance(); stage && stage->dataContainer)
      data = stage->dataContainer.get();
  if (!data) return;
  for (const auto& [type, entry] : data->powerUpsDict) {
    SceneObject* made = pickTemplate.Instantiate(world(), container);
    if (PowerUpPick* pick = made ? made->GetComponent<PowerUpPick>() : nullptr) pick->SetContent(type, entry.icon, 0);
  }
}

void PowerUpSelectManager::Initialize() {
  SetSlots();
  SetPowerUpPicks();
}

// Rebuilds the list of open slots and empties every cell, locked ones included. The slot number
// counts all cells, which is why DeselectPowerUp looks it up in SlotCells and not in slots.
void PowerUpSelectManager::SetSlots() {
  const int bought = PlayerDataManager::Instance ? PlayerDataManager::Instance->GetSlotsQuantity() : 0;
  slots.clear();
  const std::vector<PowerUpSlot*> cells = SlotCells();
  for (std::size_t index = 0; index < cells.size(); ++index) {
    PowerUpSlot* cell = cells[index];
    cell->slotNumber = static_cast<int>(index);
    cell->ResetSlot();
    // With two slots bought, cells 0 to 5 open; with five bought the sum is 9, but the second test
    // stops at seven open cells.
    if (static_cast<int>(index) < bought + MINIMUM_SLOTS && static_cast<int>(index) < MAX_SLOTS) {
      cell->Activate();
      slots.emplace_back(cell);
    } else {
      cell->Deactivate();
    }
  }
}

// Restored picks are placed in card order, not in the order they were saved: a saved B, A with
// cards A, B puts A in slot 0. With nothing saved and stocks of 2, 0 and 1, the first and third
// cards take slots 0 and 1 and the second is deactivated.
void PowerUpSelectManager::SetPowerUpPicks() {
  MakeMissingPicks();
  powerUpPicks.clear();
  std::vector<PowerUpPick*> cards;
  if (const SceneObject* container = powerUpPicksContainer.get()) container->GetComponentsInChildren(cards, true);
  const std::vector<PowerUpTypeID> last = PlayerDataManager::Instance
                                              ? PlayerDataManager::Instance->GetLastSelectedPowerUps()
                                              : std::vector<PowerUpTypeID>{};
  int currentSlot = 0;
  for (PowerUpPick* pick : cards) {
    const int stock = Stock(pick->powerUpType);
    pick->SetQuantity(stock);
    pick->selected = false;
    powerUpPicks.emplace_back(pick);
    if (std::find(last.begin(), last.end(), pick->powerUpType) != last.end()) {
      if (stock > 0) {
        currentSlot = SetCardInSlot(pick, pick->icon(), currentSlot);
        pick->selected = true;
      }
      pick->Deactivate();
    } else if (stock == 0) {
      pick->Deactivate();
    } else if (last.empty()) {
      const int before = currentSlot;
      currentSlot = SetCardInSlot(pick, pick->icon(), currentSlot);
      // An unchanged index means that no slot took the card, so it stays free to be picked.
      if (currentSlot == before) pick->Activate();
    } else {
      pick->Activate();
    }
  }
}

// Returns the next slot index on success and the same index when there is no pick or no usable
// slot. Callers compare the two to learn whether the card was placed.
int PowerUpSelectManager::SetCardInSlot(PowerUpPick* pick, const std::string& picture, int currentSlot) {
  if (!pick || currentSlot < 0 || currentSlot >= static_cast<int>(slots.size())) return currentSlot;
  PowerUpSlot* slot = slots[static_cast<std::size_t>(currentSlot)].get();
  if (!slot) return currentSlot;
  slot->powerUpPick = pick;
  slot->SetIcon(picture);
  pick->selected = true;
  pick->Deactivate();
  return currentSlot + 1;
}

void PowerUpSelectManager::SelectPowerUp(PowerUpPick* pick) {
  if (!pick) return;
  for (const Handle<PowerUpSlot>& slot : slots) {
    if (!slot || slot->powerUpPick) continue;
    slot->powerUpPick = pick;
    slot->SetIcon(pick->icon());
    pick->selected = true;
    pick->Deactivate();
    return;
  }
  if (UIPopUpsManager* popUps = UIPopUpsManager::Instance()) {
    const LocalizationManager* texts = LocalizationManager::Instance();
    popUps->CreateNewMessage(texts ? texts->GetTranslation("Message_SlotsFull") : "Message_SlotsFull");
  }
}

// The number is a cell number, so locked cells count too. The pick is released before the reset,
// and a cell without a pick is simply reset.
void PowerUpSelectManager::DeselectPowerUp(int number) {
  const std::vector<PowerUpSlot*> cells = SlotCells();
  if (number < 0 || number >= static_cast<int>(cells.size())) return;
  PowerUpSlot* slot = cells[static_cast<std::size_t>(number)];
  if (PowerUpPick* pick = slot->powerUpPick.get()) {
    pick->selected = false;
    pick->Activate();
  }
  slot->ResetSlot();
}

// Without player data the counts are updated at once. Otherwise a loading overlay is shown until
// the data reports that it is ready.
void PowerUpSelectManager::CheckQuantities() {
  PlayerDataManager* data = PlayerDataManager::Instance;
  if (!data) {
    UpdateQuantities();
    return;
  }
  UIPopUpsManager* popUps = UIPopUpsManager::Instance();
  if (popUps) popUps->CreateNewLoading();
  // The callback may outlive this manager or the overlay's owner, so it holds handles and checks
  // both instead of capturing this.
  Handle<PowerUpSelectManager> self(this);
  Handle<UIPopUpsManager> overlay(popUps);
  data->CheckIfDataIsReady([self, overlay] {
    if (UIPopUpsManager* shown = overlay.get()) shown->DisposeOfLoading();
    if (PowerUpSelectManager* manager = self.get()) manager->UpdateQuantities();
  });
}

void PowerUpSelectManager::UpdateQuantities() {
  for (const Handle<PowerUpPick>& pick : powerUpPicks) {
    if (!pick) continue;
    const int stock = Stock(pick->powerUpType);
    pick->SetQuantity(stock);
    // A pick without stock is deactivated even while a slot holds it; its selected flag is left
    // for CheckSlots to clear. A selected pick with stock stays as it is, so it cannot be picked
    // twice.
    if (stock == 0)
      pick->Deactivate();
    else if (!pick->selected)
      pick->Activate();
  }
  const int bought = PlayerDataManager::Instance ? PlayerDataManager::Instance->GetSlotsQuantity() : 0;
  const std::vector<PowerUpSlot*> cells = SlotCells();
  const int open = std::min({bought + MINIMUM_SLOTS, MAX_SLOTS, static_cast<int>(cells.size())});
  // Only cells beyond those already open are added, so earlier choices stay in place. With four
  // open and two newly bought, open is 6 and cells 4 and 5 are activated. This works because slots
  // always matches the first cells of the container.
  for (auto index = static_cast<int>(slots.size()); index < open; ++index) {
    PowerUpSlot* cell = cells[static_cast<std::size_t>(index)];
    cell->Activate();
    slots.emplace_back(cell);
  }
  // This runs last because it reads the quantities written above.
  CheckSlots();
}

// Frees each slot whose pick has run out. Unlike DeselectPowerUp it does not activate the pick,
// since there is nothing left to choose.
void PowerUpSelectManager::CheckSlots() {
  for (const Handle<PowerUpSlot>& slot : slots) {
    if (!slot) continue;
    PowerUpPick* pick = slot->powerUpPick.get();
    if (!pick || pick->quantity != 0) continue;
    pick->selected = false;
    slot->ResetSlot();
  }
}

void PowerUpSelectManager::OpenPowerUpSelect() {
  if (SceneObject* panel = powerUpSelect.get()) panel->SetActive(true);
}

void PowerUpSelectManager::ClosePowerUpSelect() {
  if (SceneObject* panel = powerUpSelect.get()) panel->SetActive(false);
}

void PowerUpSelectManager::SelectionReady() {
  UpdatePowerUpsInPlayerData();
  ClosePowerUpSelect();
}

// Stores the types in slot order and skips empty slots. An empty choice is stored as an empty
// list, which SetPowerUpPicks treats like a first play.
void PowerUpSelectManager::UpdatePowerUpsInPlayerData() {
  std::vector<PowerUpTypeID> chosen;
  for (const Handle<PowerUpSlot>& slot : slots)
    if (slot && slot->powerUpPick) chosen.push_back(slot->powerUpPick->powerUpType);
  if (PlayerDataManager::Instance) PlayerDataManager::Instance->UpdateLastSelectedPowerUps(std::move(chosen));
}

// Empties the slots and gives every pick visible in the scene a count of one. Only the cards
// change, not the player's stock, so a later UpdateQuantities puts the real counts back.
void PowerUpSelectManager::TutorialPowerUpsSetUp() {
  for (const Handle<PowerUpSlot>& slot : slots) {
    if (!slot) continue;
    if (PowerUpPick* pick = slot->powerUpPick.get()) {
      pick->selected = false;
      pick->Activate();
      slot->ResetSlot();
    }
  }
  for (const Handle<PowerUpPick>& pick : powerUpPicks) {
    if (!pick || !pick->object().activeInHierarchy()) continue;
    pick->SetQuantity(1);
    pick->selected = false;
  }
}

}  // namespace crankels

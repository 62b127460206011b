// The stage controller's Crankels: placing the level's starting Crankels, the selection that opens the mutation
// panel, the mutation itself and the pointer layers.
#include <algorithm>

#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "game/battle/crankels/crankel.h"
#include "game/battle/display/in_game_canvas_helper.h"
#include "game/battle/display/transf_panel.h"
#include "game/battle/house/house.h"
#include "game/battle/house/room.h"
#include "game/battle/stage/game_manager.h"
#include "game/battle/stage/in_game_level_manager.h"

namespace crankels {

using State = CrankelStateMachine::State;

// Puts the level's starting Crankels into randomly chosen rooms, at most one in each. Without a
// house or a template it places none, and without a level manager the wanted number is 0.
void GameManager::SetUpCrankels() {
  if (!house || initialCrankelTemplate.empty()) return;
  std::vector<int> free;
  // Collects room ids, which are used below as positions in house->rooms.
  for (const Handle<Room>& room : house->rooms)
    if (room) free.push_back(room->roomId);
  const InGameLevelManager* levels = InGameLevelManager::Instance();
  const int wanted = levels ? levels->currentGeneralLevelInfo.initialCrankelAmount : 0;
  // Stops when the rooms run out: with 3 wanted and 2 rooms, two Crankels are placed.
  for (int number = 0; number < wanted && !free.empty(); ++number) {
    // The upper bound is the last valid position, so 3 free rooms give a pick from 0 to 2. Erasing
    // the picked id keeps a room from being drawn twice.
    const int pick = world().random().Range(0, static_cast<int>(free.size()) - 1);
    const int roomId = free[static_cast<std::size_t>(pick)];
    free.erase(free.begin() + pick);
    Room* room = roomId >= 0 && roomId < static_cast<int>(house->rooms.size())
                     ? house->rooms[static_cast<std::size_t>(roomId)].get()
                     : nullptr;
    if (!room) continue;
    // Not touchable yet; BeginLevel moves them to layer 0 once the level is on course.
    if (Crankel* crankel = AddCrankel(room, number)) crankel->object().SetLayer(IgnoreRaycastLayer());
  }
}

// Makes a base Crankel in the room and appends it to the list. The number should equal its
// position there, because CrankelAt and TransformCrankel use it as an index. Returns null when
// there is no room, nothing could be made, or the made object has no Crankel, in which case that
// object is destroyed again.
Crankel* GameManager::AddCrankel(Room* room, int number) {
  if (!room) return nullptr;
  SceneObject* made = initialCrankelTemplate.Instantiate(world(), crankelContainer.get());
  if (!made) return nullptr;
  auto* crankel = made->GetComponent<Crankel>();
  if (!crankel) {
    made->Destroy();
    return nullptr;
  }
  made->SetWorldPosition(room->object().WorldPosition());
  made->transform().rotation = glm::quat(1, 0, 0, 0);
  crankels.emplace_back(crankel);
  crankel->info.crankelNum = number;
  crankel->info.currentNode = room->nodeNumber;
  crankel->info.facingSide = static_cast<int>(room->facingSide);
  // Called once number, node and side are filled in, so the modifiers see a complete record.
  crankel->CheckLevelModifiers();
  if (house) house->OccupyRoom(room->nodeNumber, crankel);
  return crankel;
}

// Removes all Crankels and what hangs on them: their rooms, their drag ghosts, forms still waiting
// to appear, the camera's dragged object and the selection. The rooms are released before the
// objects go.
void GameManager::ClearCrankels() {
  for (const Handle<HouseCrankel>& held : crankels) {
    HouseCrankel* crankel = held.get();
    if (!crankel) continue;
    if (house) {
      if (const auto* known = dynamic_cast<const Crankel*>(crankel)) house->GiveBackRoom(known->info.currentNode);
      // A Crankel on its way holds the room it walks to.
      for (int node = 0; node < house->nodeCount(); ++node)
        if (house->GetCrankelInRoom(node) == crankel) house->GiveBackRoom(node);
    }
    // The ghost is destroyed separately from its Crankel, so that none stays behind when a drag is
    // cut short.
    if (auto* known = dynamic_cast<Crankel*>(crankel); known && known->crankelGhost) known->crankelGhost->Destroy();
    crankel->DestroyObject();
  }
  crankels.clear();
  // A form made by a mutation that had not appeared yet is no longer in the list, but still in the container.
  if (crankelContainer)
    for (const auto& child : crankelContainer->children()) child->Destroy();
  if (cameraMovement) cameraMovement->draggedObject = nullptr;
  selectedCrankel = lastSelectedCrankel = -1;
}

void GameManager::ClearPowerUpContainer() {
  if (powerUpContainer)
    for (const auto& child : powerUpContainer->children()) child->Destroy();
}

// Null for a number outside the list, for an entry whose object is gone, and for a HouseCrankel
// that is not a Crankel, so callers must check.
Crankel* GameManager::CrankelAt(int number) const {
  if (number < 0 || number >= static_cast<int>(crankels.size())) return nullptr;
  return dynamic_cast<Crankel*>(crankels[static_cast<std::size_t>(number)].get());
}

Crankel* GameManager::GetSelectedCrankel() const { return CrankelAt(selectedCrankel); }

// Selects a Crankel and shows both panels for it. Called while another is selected, it moves the
// selection: the earlier one is deselected and its card is offered again.
void GameManager::OpenTransfPanel(int cardNumber, int crankelNumber) {
  // The cards mutate the selected Crankel through the stage.
  TransfCard::transform = [](CrankelTypeID type, int cost, int card) {
    // Looks the stage up at the moment of the tap instead of capturing it, since the shared
    // handler can outlive this stage.
    if (GameManager* stage = Instance()) stage->TransformCrankel(type, cost, card);
  };
  TransfPanel* panel = canvas ? canvas->transfPanel.get() : nullptr;
  if (selectedCrankel >= 0 && selectedCrankel != crankelNumber) {
    if (Crankel* previous = CrankelAt(selectedCrankel)) {
      if (panel) panel->IncludePreviouslyExcludedCrankel(previous->RelatedTransfCard);
      previous->CrankelDeselected();
    }
  }
  selectedCrankel = lastSelectedCrankel = crankelNumber;
  if (panel && !panel->Opened()) panel->Open();
  const Crankel* crankel = CrankelAt(crankelNumber);
  if (panel && crankel) {
    // Prices are worked out first from the Crankel's kills and inflation, then compared with the
    // currency, and last the card of its present form is taken out.
    panel->CheckTransfCardsCost(crankel->killCount, crankel->costInflation);
    panel->ExcludeTransfCards(currentCurrency);
    panel->ExcludeSelectedCrankel(cardNumber);
  }
  PowerUpPanelBase* powerUps = canvas ? canvas->powerUpPanel.get() : nullptr;
  // The power-up panel opens only when the house has a room at the Crankel's current node.
  if (crankel && house && house->RoomAtNode(crankel->info.currentNode) && powerUps && !powerUps->Opened())
    powerUps->Open();
}

void GameManager::CloseTransfPanel() {
  TransfPanel* panel = canvas ? canvas->transfPanel.get() : nullptr;
  // A panel that is already closed leaves the selection alone; a stage without a panel still
  // deselects. lastSelectedCrankel is kept, so IsSameAsLastSelectedCrankel still recognizes that
  // Crankel afterwards.
  if (!panel || panel->Opened()) {
    if (panel) panel->Close();
    if (Crankel* crankel = GetSelectedCrankel()) crankel->CrankelDeselected();
    selectedCrankel = -1;
  }
  ClosePowerUpPanel();
}

void GameManager::ClosePowerUpPanel() {
  if (PowerUpPanelBase* powerUps = canvas ? canvas->powerUpPanel.get() : nullptr; powerUps && powerUps->Opened())
    powerUps->Close();
}

// Replaces the selected Crankel with a new form in the same list slot and room. The new form stays
// inactive while the old one plays its way out, and EnableTransformingCrankel shows it later.
void GameManager::TransformCrankel(CrankelTypeID type, int cost, int cardNumber) {
  // StartGame clears the flag again, so the reminder can return in the next level.
  if (!mutatedACrankel) {
    mutatedACrankel = true;
    shown.mainText.clear();
    shown.transformationIndicator = false;
  }
  Crankel* old = GetSelectedCrankel();
  // Nothing selected (or the selection is gone, or busy walking or mutating): nothing happens and nothing is paid.
  if (!old || !old->CanTransform()) return;
  const GameInfoDataContainer* tables = dataContainer.get();
  const CharacterData* entry = tables ? tables->GetCrankelData(type) : nullptr;
  if (!entry || entry->objectTemplate.empty()) return;
  SceneObject* made = entry->objectTemplate.Instantiate(world(), crankelContainer.get());
  auto* form = made ? made->GetComponent<Crankel>() : nullptr;
  // A template without a Crankel is discarded here, before the price is taken, so a failed
  // mutation costs nothing.
  if (!form) {
    if (made) made->Destroy();
    return;
  }
  currentCurrency -= cost;
  // The local position can be copied because both objects are made under crankelContainer.
  made->transform().position = old->object().transform().position;
  made->transform().rotation = glm::quat(1, 0, 0, 0);
  made->SetLayer(old->object().layer());
  form->RelatedTransfCard = cardNumber;
  // Carries over number, node, side and the rest of the record; the lines below use the node to
  // take the room and the number to find the slot.
  form->info = old->info;
  if (house) house->OccupyRoom(form->info.currentNode, form);
  form->SetState(static_cast<int>(State::JustTransformed));
  made->SetActive(false);
  old->SetState(static_cast<int>(State::Transforming));
  // Done before the panel closes, so CloseTransfPanel already finds the new form as the selected
  // Crankel.
  crankels[static_cast<std::size_t>(old->info.crankelNum)] = Handle<HouseCrankel>(form);
  CloseTransfPanel();
  // The old form has left the list: its deselection was the panel's to do.
  old->CrankelDeselected();
  // Needed when a power-up started the mutation: with the panel closed, CloseTransfPanel does not
  // clear the selection.
  selectedCrankel = -1;
}

void GameManager::EnableTransformingCrankel(int number) {
  // The slot already holds the new form, so the old Crankel's number is enough to find and show
  // it.
  if (Crankel* crankel = CrankelAt(number)) crankel->object().SetActive(true);
}

bool GameManager::IsSameAsLastSelectedCrankel(int number) const {
  // With 2 as the last selected, 2 matches while it is still selected or after the panel closed
  // (-1), but not once a power-up has selected 3.
  return number == lastSelectedCrankel && (number == selectedCrankel || selectedCrankel == -1);
}

// Swaps the entry of an existing slot and never grows the list; the Crankel that was there is
// neither destroyed nor deselected.
void GameManager::SetSpecificCrankel(Crankel* crankel, int number) {
  if (crankels.empty() || number < 0 || number >= static_cast<int>(crankels.size())) return;
  crankels[static_cast<std::size_t>(number)] = Handle<HouseCrankel>(crankel);
}

void GameManager::MakeCrankelsBeIgnoredByRaycast() {
  for (const Handle<HouseCrankel>& crankel : crankels)
    if (crankel) crankel->object().SetLayer(IgnoreRaycastLayer());
}

void GameManager::MakeCrankelsBeSeenByRaycast() {
  // Outside a running level the Crankels keep their layer, so a late call cannot make them
  // touchable on an end screen.
  if (gameState != GameState::OnCourse) return;
  for (const Handle<HouseCrankel>& crankel : crankels)
    if (crankel) crankel->object().SetLayer(0);
}

// A power-up mutates the Crankel it was used on: that one is selected first, as a tap would.
void GameManager::TransformCrankel(HouseCrankel& crankel, CrankelTypeID type, int cost, int cardNumber) {
  auto* target = dynamic_cast<Crankel*>(&crankel);
  if (!target) return;
  // Sets the selection directly, without opening the panel, because the mutation below works on
  // the selected Crankel. lastSelectedCrankel does not change.
  selectedCrankel = target->info.crankelNum;
  TransformCrankel(type, cost, cardNumber);
}

// Passes on to the pointer version, so a power-up's Crankel joins the same list and its number
// follows the same rule.
HouseCrankel* GameManager::AddCrankel(Room& room, int number) { return AddCrankel(&room, number); }

// Lists type and card number of each card in the mutation panel, which are the values
// TransformCrankel takes back. Without a panel the list is empty.
std::vector<CrankelRoster::Card> GameManager::MutationCards() const {
  std::vector<Card> cards;
  const TransfPanel* panel = canvas ? canvas->transfPanel.get() : nullptr;
  if (!panel) return cards;
  for (const Handle<TransfCard>& card : panel->GetTransfCards())
    if (card) cards.push_back({card->crankelType, card->cardNumber});
  return cards;
}

}  // namespace crankels

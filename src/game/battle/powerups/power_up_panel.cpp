/*
 * Fills the in-stage panel with knobs and turns a tap or key press on one into a power-up object
 * in the selected Crankel's room. The panel builds its knobs under the container and keeps handles
 * to them in slot order; opening and closing touch just the canvas group, the sparks and a flag. A
 * use runs through UsePowerUp, which finds the Crankel and room, to InstantiatePowerUp, which
 * creates the object, hands it both and then lowers the counts. ClearContainer has to run before a
 * refill, because filling resets the list of handles and leaves earlier knob objects in the
 * container.
 */
#include "game/battle/powerups/power_up_panel.h"

#include <algorithm>

#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "engine/ui/rect_transform.h"
#include "game/battle/display/display_companions.h"
#include "game/battle/display/in_game_canvas_helper.h"
#include "game/battle/house/room.h"
#include "game/battle/powerups/power_up_seams.h"
#include "game/battle/powerups/power_ups.h"
#include "game/battle/selection/selection_cards.h"
#include "game/battle/stage/game_manager.h"
#include "game/player/player_data_manager.h"

namespace crankels {

// The data's maxAmount caps the count: 12 owned with a maximum of 5 gives 5. Without a stage or
// data for the type, the quantity stands uncapped and the picture keeps its sprite. SetAmountText
// comes last because it reads currentAmount.
void PowerUpKnob::SetContent(PowerUpTypeID type, int quantity, const std::string& keyPC, bool isTutorial) {
  powerUpType = type;
  int most = quantity;
  const GameManager* stage = GameManager::Instance();
  if (const PowerUpData* data = stage && stage->dataContainer ? stage->dataContainer->GetPowerUpData(type) : nullptr) {
    if (Image* image = powerUpImage.get(); image && !data->icon.empty()) image->sprite = data->icon;
    most = data->maxAmount;
  }
  currentAmount = std::min(quantity, most);
  if (Label* label = keyPCText.get()) label->SetText(keyPC);
  // The letter keys serve only a desktop keyboard; their labels stay hidden.
  if (SceneObject* letters = keyPCContainer.get()) letters->SetActive(false);
  tutorial = isTutorial;
  SetAmountText();
}

void PowerUpKnob::SetAmountText() {
  // 99 still reads as itself; from 100 on the text is fixed, so it stays three characters wide.
  if (Label* label = amountText.get()) label->SetText(currentAmount >= 100 ? "+99" : std::to_string(currentAmount));
  if (Image* image = powerUpImage.get()) image->color.a = currentAmount <= 0 ? usedUpAlpha : 1.0f;
}

void PowerUpKnob::OnPointerClick(const PointerEvent&) {
  // A used-up knob also skips the close check below, while a tap that finds no Crankel or room
  // still reaches it.
  if (currentAmount == 0) return;
  UsePowerUp();
  // Lifting the finger from the knob leaves the panels open.
  if (InGameCanvasHelper* display = InGameCanvasHelper::Instance(); display && display->interactivePanels)
    display->interactivePanels->CheckCloseState();
}

void PowerUpKnob::InputKeyPressed() {
  if (currentAmount != 0) UsePowerUp();
}

bool PowerUpKnob::UsePowerUp() {
  GameManager* stage = GameManager::Instance();
  if (!stage || currentAmount <= 0) return false;
  HouseCrankel* selected = SelectedCrankel(*stage);
  Room* room = RoomOf(*stage, selected);
  if (!selected || !room) return false;
  if (!InstantiatePowerUp(selected, room)) return false;
  // Set only after an object was made, so a refused use leaves the stage's record as it was.
  stage->wasAPowerUpUsed = true;
  return true;
}

// The refusals come before any count changes. Once the object exists the use is spent, even if the
// power-up finds nothing to do on its first frame.
bool PowerUpKnob::InstantiatePowerUp(HouseCrankel* crankelInRoom, Room* room) {
  GameManager* stage = GameManager::Instance();
  const PowerUpData* data = stage && stage->dataContainer ? stage->dataContainer->GetPowerUpData(powerUpType) : nullptr;
  if (!data || data->objectTemplate.empty() || !room) return false;
  SceneObject* made = data->objectTemplate.Instantiate(world(), stage->powerUpContainer.get());
  if (!made) return false;
  made->SetWorldPosition(room->object().WorldPosition());
  made->transform().rotation = glm::quat(1, 0, 0, 0);
  // The power-ups work from these two in OnFirstFrame, so they are handed over right after
  // creation.
  if (PowerUp* powerUp = made->GetComponent<PowerUp>()) powerUp->SetRoomVariables(crankelInRoom, room);
  if (!tutorial && PlayerDataManager::Instance) PlayerDataManager::Instance->UpdatePowerUpsQuantity(powerUpType, -1);
  --currentAmount;
  SetAmountText();
  return true;
}

void PowerUpPanel::OnCreate() {
  Instance = this;
  powerUpKnobs.clear();
  Close();
}

void PowerUpPanel::OnDestroy() {
  // A newer panel may already have taken Instance; it must not be cleared by the older one's end.
  if (Instance == this) Instance = nullptr;
}

// Index 0 gives A and 6 gives J; from 7 on the label is empty.
std::string PowerUpPanel::KeyLabel(std::size_t index) {
  const std::string letters = keyLetters;
  return index < letters.size() ? std::string(1, letters[index]) : std::string{};
}

PowerUpKnob* PowerUpPanel::MakeKnob() {
  RectTransform* container = knobContainer.get();
  if (!container || knobTemplate.empty()) return nullptr;
  SceneObject* made = knobTemplate.Instantiate(world(), &container->object());
  return made ? made->GetComponent<PowerUpKnob>() : nullptr;
}

void PowerUpPanel::SetPowerUpKnobs(const std::vector<Handle<PowerUpSlot>>& slots) {
  powerUpKnobs.clear();
  int filled = 0;
  for (const Handle<PowerUpSlot>& slot : slots) {
    if (!slot || !slot->powerUpPick) continue;
    // Counted before the stock is checked, so a slot whose power-up has run out still counts
    // towards the seven that select topOffset.
    ++filled;
    const PowerUpTypeID type = slot->powerUpPick->powerUpType;
    const int quantity = PlayerDataManager::Instance ? PlayerDataManager::Instance->CheckPowerUpQuantity(type) : 0;
    if (quantity <= 0) continue;
    if (PowerUpKnob* knob = MakeKnob()) {
      // The letter follows the knobs made so far, not the slot: with the second of three slots out
      // of stock, the third gets S.
      knob->SetContent(type, quantity, KeyLabel(powerUpKnobs.size()), false);
      powerUpKnobs.emplace_back(knob);
    }
  }
  SetTopEdge(filled >= 7 && ScreenAspect() >= 2.0f ? topOffset : topNormalvalue);
}

// Each picked slot gets one use whatever the player owns, and the saved stock stays untouched
// because the knobs are marked as tutorial ones.
void PowerUpPanel::SetPowerUpKnobsTutorial(const std::vector<Handle<PowerUpSlot>>& slots) {
  powerUpKnobs.clear();
  for (const Handle<PowerUpSlot>& slot : slots) {
    if (!slot || !slot->powerUpPick) continue;
    if (PowerUpKnob* knob = MakeKnob()) {
      knob->SetContent(slot->powerUpPick->powerUpType, 1, KeyLabel(powerUpKnobs.size()), true);
      powerUpKnobs.emplace_back(knob);
    }
  }
}

void PowerUpPanel::ClearContainer() {
  if (RectTransform* container = knobContainer.get())
    for (const auto& child : container->object().children()) child->Destroy();
  powerUpKnobs.clear();
}

void PowerUpPanel::Open() {
  const RectTransform* container = knobContainer.get();
  if (!container) return;
  const auto& knobs = container->object().children();
  // Destroyed knobs can still be listed as children, so a plain emptiness test would open a panel
  // that was just cleared.
  if (std::none_of(knobs.begin(), knobs.end(), [](const auto& knob) { return !knob->markedForDestroy(); })) return;
  if (CanvasGroup* group = panelCanvasGroup.get()) {
    group->alpha = 1;
    group->blocksRaycasts = true;
  }
  ActivateEffects(true);
  opened_ = true;
}

void PowerUpPanel::Close() {
  if (CanvasGroup* group = panelCanvasGroup.get()) {
    group->alpha = CLOSED_ALPHA;
    group->blocksRaycasts = false;
  }
  ActivateEffects(false);
  opened_ = false;
}

void PowerUpPanel::ActivateEffects(bool status) {
  for (const Handle<PowerUpKnob>& knob : powerUpKnobs)
    if (knob)
      if (SceneObject* spark = knob->sparkEffect.get()) spark->SetActive(status);
}

// Moves the top edge and keeps the bottom where it is. With y 0, height 100 and pivot 0.5 the
// bottom is -50; a top of 70 gives height 120 and y 10.
void PowerUpPanel::SetTopEdge(float top) const {
  RectTransform* rect = knobContainer.get();
  if (!rect) return;
  const float bottom = rect->anchoredPosition.y - rect->sizeDelta.y * rect->pivot.y;
  rect->sizeDelta.y = top - bottom;
  rect->anchoredPosition.y = bottom + rect->sizeDelta.y * rect->pivot.y;
}

// A result of 0 stands for no canvas or no height, which fails the caller's test for 2 and selects
// the normal edge. 2400 by 1080 gives 2.22 and passes.
float PowerUpPanel::ScreenAspect() const {
  const Canvas* canvas = object().GetComponentInParent<Canvas>();
  if (!canvas || canvas->size().y <= 0) return 0;
  return canvas->size().x / canvas->size().y;
}

}  // namespace crankels

/*
 * Prepares and runs the choice of Crankel types before a level. Initialize makes absent cards
 * first, then handles slots, picks, enemy cards and titles; slots come before picks because a
 * fixed roster is written into slots that were just reset. SelectCrankel and DeselectCrankel
 * change a slot and its pick in the same call. The display reaches the manager through static
 * hooks, set at creation and cleared at destruction. Closing the panel makes the power-up screen
 * refresh its counts.
 */
#include "game/battle/selection/char_select_manager.h"

#include <algorithm>
#include <boost/describe/enum_to_string.hpp>

#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "game/battle/display/in_game_canvas_helper.h"
#include "game/battle/house/stage_controller.h"
#include "game/battle/selection/info_panels.h"
#include "game/battle/selection/power_up_select_manager.h"
#include "game/battle/stage/in_game_level_manager.h"
#include "game/data/data_between_scenes.h"
#include "game/shell/localization_manager.h"
#include "game/shell/localization_object.h"
#include "game/shell/pop_ups.h"

namespace crankels {

// The hooks capture nothing and look up Instance when they are called, so they act on the current
// manager and do nothing once there is none.
void CharSelectManager::OnCreate() {
  Instance = this;
  // The display's level-information buttons.
  InGameCanvasHelper::openCharSelect = [] {
    if (Instance) Instance->OpenCharSelect();
  };
  InGameCanvasHelper::closeCharSelect = [] {
    if (Instance) Instance->CloseCharSelect();
  };
  slots.clear();
  crankelPicks.clear();
}

void CharSelectManager::OnFirstFrame() {
  if (Button* close = closeButton.get()) Keep(close->clicked.Subscribe([this] { CloseCharSelect(); }));
}

void CharSelectManager::OnDestroy() {
  Instance = nullptr;
  InGameCanvasHelper::openCharSelect = nullptr;
  InGameCanvasHelper::closeCharSelect = nullptr;
  slots.clear();
  crankelPicks.clear();
}

// The manager's own tables win; the stage's are the fallback. The result is null when neither is
// set, and callers must check for it.
const GameInfoDataContainer* CharSelectManager::tables() const {
  if (dataContainer) return dataContainer.get();
  const StageController* stage = StageController::Instance();
  return stage && stage->dataContainer ? stage->dataContainer.get() : nullptr;
}

// False when there is no level manager. A true result therefore proves that
// InGameLevelManager::Instance() is not null, which the callers rely on when they read the level
// set-up without another check.
bool CharSelectManager::RosterFixed() const {
  const InGameLevelManager* levels = InGameLevelManager::Instance();
  return levels && levels->currentLevelSetup.disableCrankelSelection;
}

std::vector<CrankelTypeID> CharSelectManager::SelectedTypes() const {
  std::vector<CrankelTypeID> types;
  for (const Handle<CrankelSlot>& slot : slots)
    if (slot && slot->crankelPick) types.push_back(slot->crankelPick->crankelType);
  return types;
}

// Without a localization manager the raw key is shown; without a pop-up manager nothing is.
void CharSelectManager::ShowMessage(const std::string& key) const {
  UIPopUpsManager* popUps = UIPopUpsManager::Instance();
  if (!popUps) return;
  const LocalizationManager* texts = LocalizationManager::Instance();
  popUps->CreateNewMessage(texts ? texts->GetTranslation(key) : key);
}

// Cards are made only in a container that has no children, so a second Initialize adds no
// duplicates and cards placed by the content are kept. It has to run before SetCrankelPicks and
// SetEnemyCards, which search these containers.
void CharSelectManager::MakeMissingCards() {
  const GameInfoDataContainer* data = tables();
  if (!data) return;
  SceneObject* picks = crankelPicksContainer.get();
  if (picks && picks->children().empty() && !pickTemplate.empty())
    for (const auto& [type, entry] : data->crankelsDict) {
      if (type == CrankelTypeID::Laser) continue;
      SceneObject* made = pickTemplate.Instantiate(world(), picks);
      if (CrankelPick* pick = made ? made->GetComponent<CrankelPick>() : nullptr) pick->SetContent(type, *data);
    }
  SceneObject* cards = enemyCardsContainer.get();
  if (cards && cards->children().empty() && !enemyCardTemplate.empty())
    for (const auto& [type, entry] : data->enemiesDict) {
      SceneObject* made = enemyCardTemplate.Instantiate(world(), cards);
      // Each card is named after its visitor, so that a path reaches the card of a given visitor.
      if (const char* name = boost::describe::enum_to_string(type, nullptr); made && name) made->SetName(name);
      if (EnemyCardLevel* card = made ? made->GetComponent<EnemyCardLevel>() : nullptr) {
        card->enemyType = type;
        card->SetContent(*data);
      }
    }
}

void CharSelectManager::Initialize() {
  MakeMissingCards();
  SetSlots();
  SetCrankelPicks();
  SetEnemyCards();
  SetTexts();
}

void CharSelectManager::RestartCharSelect(bool retry) {
  if (!retry) Initialize();
}

// The first call collects the slots from the container's direct children; later calls reuse that
// list and reset it. The number is the position in the list, so a child without a CrankelSlot
// leaves no gap, and DeselectCrankel can use the number as an index.
void CharSelectManager::SetSlots() {
  if (slots.empty()) {
    if (const SceneObject* container = crankelSlotsContainer.get())
      for (const auto& child : container->children())
        if (CrankelSlot* slot = child->GetComponent<CrankelSlot>()) {
          slot->slotNumber = static_cast<int>(slots.size());
          slots.emplace_back(slot);
        }
  } else {
    for (const Handle<CrankelSlot>& slot : slots) {
      if (!slot) continue;
      // A fixed roster may have hidden this slot on an earlier level, so it is shown again before
      // the current level's rule is applied below.
      slot->active = true;
      slot->object().SetActive(true);
      slot->ResetSlot();
    }
  }
  if (!RosterFixed()) return;
  const auto fixed = static_cast<int>(InGameLevelManager::Instance()->currentLevelSetup.crankels.size());
  // With two fixed types and six slots, slots 2 to 5 are hidden. The inactive flag also keeps
  // SelectCrankel from filling them.
  for (int index = fixed; index < MAX_SLOTS && index < static_cast<int>(slots.size()); ++index) {
    CrankelSlot* slot = slots[static_cast<std::size_t>(index)].get();
    if (!slot) continue;
    slot->active = false;
    slot->object().SetActive(false);
  }
}

void CharSelectManager::SetCrankelPicks() {
  if (crankelPicks.empty()) {
    if (const SceneObject* container = crankelPicksContainer.get()) {
      std::vector<CrankelPick*> found;
      container->GetComponentsInChildren(found, true);
      // emplace keeps the first card when two have the same type.
      for (CrankelPick* pick : found) crankelPicks.emplace(pick->crankelType, Handle<CrankelPick>(pick));
    }
  } else {
    for (auto& [type, pick] : crankelPicks) {
      if (!pick) continue;
      pick->selected = false;
      pick->Activate();
    }
  }
  if (!RosterFixed()) return;
  const std::vector<CrankelTypeID>& fixed = InGameLevelManager::Instance()->currentLevelSetup.crankels;
  // The shortest of the three limits wins: eight listed types with five slots give a count of 5,
  // so neither list is read past its end.
  const std::size_t count = std::min({fixed.size(), static_cast<std::size_t>(MAX_SLOTS), slots.size()});
  for (std::size_t index = 0; index < count; ++index) {
    const auto found = crankelPicks.find(fixed[index]);
    CrankelSlot* slot = slots[index].get();
    // A listed type that has no card is skipped and its slot stays empty; the types after it keep
    // their own positions.
    if (found == crankelPicks.end() || !found->second || !slot) continue;
    CrankelPick* pick = found->second.get();
    slot->crankelPick = pick;
    slot->SetIcon();
    pick->selected = true;
    pick->Deactivate();
  }
}

// A card is shown only when its enemy type is in the level's counts, so without a level manager
// every card is hidden. Cards are searched afresh at each call, as nothing here stores them.
void CharSelectManager::SetEnemyCards() {
  const SceneObject* container = enemyCardsContainer.get();
  if (!container) return;
  const InGameLevelManager* levels = InGameLevelManager::Instance();
  std::vector<EnemyCardLevel*> cards;
  container->GetComponentsInChildren(cards, true);
  for (EnemyCardLevel* card : cards) {
    const InGameLevelManager::LevelInfo* counts = nullptr;
    if (levels)
      if (const auto found = levels->levelInfoDict.find(card->enemyType); found != levels->levelInfoDict.end())
        counts = &found->second;
    card->object().SetActive(counts != nullptr);
    if (counts) card->SetAmount(counts->totalQuantity);
  }
}

std::string CharSelectManager::ModeKey(GameMode mode) {
  switch (mode) {
    case GameMode::Survival:
      return "General_Survival";
    case GameMode::Infinite:
      return "General_Infinite";
    case GameMode::TapInfinite:
      return "General_TapGame";
    default:
      return "General_Story";
  }
}

// Stage and level count from zero, and the player sees them from one: stage 0 uses the key
// General_Stage_1, and level 0 passes "1". The stage number is part of the key itself, while the
// level number is an argument to one shared text.
void CharSelectManager::SetTexts() {
  const std::string stageKey = "General_Stage_" + std::to_string(DataBetweenScenes::StageNumber + 1);
  for (const Handle<LocalizationObject>& text : stageTitle)
    if (text) text->LocalizeString(stageKey, {});
  const InGameLevelManager* levels = InGameLevelManager::Instance();
  const std::string level = std::to_string((levels ? levels->currentLevel : 0) + 1);
  for (const Handle<LocalizationObject>& text : levelTitle)
    if (text) text->LocalizeString("General_LevelArg", {level});
  const std::string modeKey = ModeKey(DataBetweenScenes::Mode);
  for (const Handle<LocalizationObject>& text : modeTitle)
    if (text) text->LocalizeString(modeKey, {});
}

void CharSelectManager::OpenCharSelect() {
  if (SceneObject* panel = charSelect.get()) panel->SetActive(true);
  const bool fixed = RosterFixed();
  if (SceneObject* choice = crankelSelectionContainer.get()) choice->SetActive(!fixed);
  if (SceneObject* box = tipsContainer.get()) box->SetActive(fixed);
  if (!fixed || tips.empty()) return;
  // A tip from the level's own list (any tip when it lists none), clamped to the tips there are.
  const std::vector<int>& own = InGameLevelManager::Instance()->currentLevelSetup.customTips;
  const int count = static_cast<int>(tips.size());
  // Range includes both ends.
  int index = own.empty() ? world().random().Range(0, count - 1)
                          : own[static_cast<std::size_t>(world().random().Range(0, static_cast<int>(own.size()) - 1))];
  // With five tips, a level tip number of 9 becomes 4 and -1 becomes 0. The early return on an
  // empty list keeps the upper bound from falling below zero.
  index = std::clamp(index, 0, count - 1);
  if (LocalizationObject* text = tipText.get()) text->LocalizeString(tips[static_cast<std::size_t>(index)], {});
}

// The panel stays open, with a message, until at least one slot holds a pick. The power-up
// screen's counts are refreshed only after a successful close.
void CharSelectManager::CloseCharSelect() {
  if (SelectedTypes().empty()) {
    ShowMessage("Message_NeedPickCrankel");
    return;
  }
  if (SceneObject* panel = charSelect.get()) panel->SetActive(false);
  if (PowerUpSelectManager::Instance) PowerUpSelectManager::Instance->CheckQuantities();
}

// The pick goes into the first active slot that holds none, so a slot emptied in the middle is
// filled before later ones. When no slot qualifies, the pick is left unchanged and a message is
// shown.
void CharSelectManager::SelectCrankel(CrankelPick* pick) {
  if (!pick) return;
  if (RosterFixed()) {
    ShowMessage("Message_CrankelSlotSelect");
    return;
  }
  for (const Handle<CrankelSlot>& slot : slots) {
    if (!slot || slot->crankelPick || !slot->active) continue;
    slot->crankelPick = pick;
    slot->SetIcon();
    pick->selected = true;
    pick->Deactivate();
    return;
  }
  ShowMessage("Message_SlotsFull");
}

// Numbers outside the list and empty slots are ignored. On a fixed roster the tap changes nothing
// and opens the type's details instead.
void CharSelectManager::DeselectCrankel(int number) {
  if (number < 0 || number >= static_cast<int>(slots.size())) return;
  CrankelSlot* slot = slots[static_cast<std::size_t>(number)].get();
  if (!slot || !slot->crankelPick) return;
  if (RosterFixed()) {
    InfoPanels::ShowCrankel(slot->crankelPick->crankelType);
    return;
  }
  // The pick is taken from the slot and released first, because the reset comes last and empties
  // the slot.
  CrankelPick* pick = slot->crankelPick.get();
  pick->selected = false;
  pick->Activate();
  slot->ResetSlot();
}

}  // namespace crankels

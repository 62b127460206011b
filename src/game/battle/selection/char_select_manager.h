#pragma once
#include <boost/describe.hpp>
#include <map>
#include <string>
#include <vector>

#include "engine/content/fields.h"
#include "engine/content/template_ref.h"
#include "engine/scene/component.h"
#include "engine/ui/selectable.h"
#include "game/battle/selection/selection_cards.h"
#include "game/data/data_asset.h"
#include "game/data/game_info_data_container.h"
#include "game/data/game_mode.h"
#include "game/menus/general_info_manager.h"
#include "game/shell/localization_object.h"

namespace crankels {

// The level-information panel before each level: the stage, level and mode titles, a card for each enemy type the
// level sends with its count, and the choice of up to six Crankel types for the level's mutation cards. It keeps
// the slots and picks consistent: a pick is taken exactly while a slot holds it. A level that fixes the roster
// puts its own types in the first slots, hides the others, locks the picks and shows a tip in place of the
// choice. A retry keeps the choice; every other level set-up starts it again.
class CharSelectManager : public Component {
  CRANKELS_COMPONENT(CharSelectManager)
 public:
  static constexpr int MAX_SLOTS = 6;
  static inline CharSelectManager* Instance = nullptr;

  DataAsset<GameInfoDataContainer> dataContainer;
  // The panel, the choice and the tip box shown in its place on a fixed roster.
  Handle<SceneObject> charSelect;
  Handle<SceneObject> crankelSelectionContainer;
  Handle<SceneObject> tipsContainer;
  Handle<LocalizationObject> tipText;
  // The tips' text keys; a level's tip numbers index this list.
  std::vector<std::string> tips;
  Handle<SceneObject> crankelSlotsContainer;
  // The pick cards; made from pickTemplate for every Crankel type but the base one when the content has none.
  Handle<SceneObject> crankelPicksContainer;
  TemplateRef pickTemplate;
  // The enemy cards; made from enemyCardTemplate for every enemy type when the content has none.
  Handle<SceneObject> enemyCardsContainer;
  TemplateRef enemyCardTemplate;
  std::vector<Handle<LocalizationObject>> stageTitle;
  std::vector<Handle<LocalizationObject>> levelTitle;
  std::vector<Handle<LocalizationObject>> modeTitle;
  // The panel's close button; it calls CloseCharSelect.
  Handle<Button> closeButton;

  std::vector<Handle<CrankelSlot>> slots;
  std::map<CrankelTypeID, Handle<CrankelPick>> crankelPicks;

  void Initialize();
  void RestartCharSelect(bool retry);
  void OpenCharSelect();
  void CloseCharSelect();
  void SelectCrankel(CrankelPick* pick);
  void DeselectCrankel(int number);

  void SetSlots();
  void SetCrankelPicks();
  void SetEnemyCards();
  void SetTexts();

  // The level in play fixes the roster.
  bool RosterFixed() const;
  // The Crankel types in the slots, in slot order, empty slots skipped.
  std::vector<CrankelTypeID> SelectedTypes() const;
  // The text key of a game mode's title.
  static std::string ModeKey(GameMode mode);

 protected:
  void OnCreate() override;
  void OnFirstFrame() override;
  void OnDestroy() override;

 private:
  void MakeMissingCards();
  void ShowMessage(const std::string& key) const;
  const GameInfoDataContainer* tables() const;

  BOOST_DESCRIBE_CLASS(CharSelectManager, (),
                       (dataContainer, charSelect, crankelSelectionContainer, tipsContainer, tipText, tips,
                        crankelSlotsContainer, crankelPicksContainer, pickTemplate, enemyCardsContainer,
                        enemyCardTemplate, stageTitle, levelTitle, modeTitle, closeButton, OpenCharSelect,
                        CloseCharSelect),
                       (), ())
};

}  // namespace crankels

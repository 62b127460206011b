#pragma once
#include <boost/describe.hpp>
#include <string>
#include <vector>

#include "engine/content/fields.h"
#include "engine/content/template_ref.h"
#include "engine/scene/component.h"
#include "engine/ui/selectable.h"
#include "game/battle/selection/selection_cards.h"
#include "game/data/data_asset.h"
#include "game/data/game_info_data_container.h"

namespace crankels {

// The power-up screen before a level: which of the player's power-ups come into the stage, one per open slot.
// Four slots are always open and up to three more once bought in the store. It is built once per scene from the
// saved stock and restores the last selection (on the first play it fills the slots with what is owned, in card
// order); it refreshes the counts and opens newly bought slots when the store or the level-information panel
// closes, and stores the slotted power-ups as the last selection when the ready button is pressed.
class PowerUpSelectManager : public Component {
  CRANKELS_COMPONENT(PowerUpSelectManager)
 public:
  static constexpr int MAX_SLOTS = 7;
  static constexpr int MINIMUM_SLOTS = 4;
  static inline PowerUpSelectManager* Instance = nullptr;

  DataAsset<GameInfoDataContainer> dataContainer;
  Handle<SceneObject> powerUpSelect;
  Handle<SceneObject> powerUpSlotsContainer;
  // The pick cards; made from pickTemplate for every power-up of the tables when the content has none.
  Handle<SceneObject> powerUpPicksContainer;
  TemplateRef pickTemplate;
  // The ready button stores the choice and starts the level; the other opens the level-information panel again.
  Handle<Button> readyButton;
  Handle<Button> levelInfoButton;

  std::vector<Handle<PowerUpSlot>> slots;
  std::vector<Handle<PowerUpPick>> powerUpPicks;

  void Initialize();
  void SetSlots();
  void SetPowerUpPicks();
  void SelectPowerUp(PowerUpPick* pick);
  void DeselectPowerUp(int number);
  void CheckQuantities();
  void UpdateQuantities();
  void OpenPowerUpSelect();
  void ClosePowerUpSelect();
  void SelectionReady();
  void UpdatePowerUpsInPlayerData();
  void TutorialPowerUpsSetUp();
  int SetCardInSlot(PowerUpPick* pick, const std::string& picture, int currentSlot);
  void CheckSlots();

  // Every slot cell of the container, open or locked, in order.
  std::vector<PowerUpSlot*> SlotCells() const;

 protected:
  void OnCreate() override;
  void OnFirstFrame() override;
  void OnDestroy() override;

 private:
  void MakeMissingPicks();
  static int Stock(PowerUpTypeID type);

  BOOST_DESCRIBE_CLASS(PowerUpSelectManager, (),
                       (dataContainer, powerUpSelect, powerUpSlotsContainer, powerUpPicksContainer, pickTemplate,
                        readyButton, levelInfoButton, OpenPowerUpSelect, ClosePowerUpSelect, SelectionReady,
                        CheckQuantities),
                       (), ())
};

}  // namespace crankels

#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/content/fields.h"
#include "engine/scene/component.h"
#include "engine/ui/graphic.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/selectable.h"
#include "game/data/data_asset.h"
#include "game/data/game_info_data_container.h"
#include "game/data/power_up_type.h"
#include "game/shell/localization_object.h"
#include "game/shell/pop_ups.h"

namespace crankels {

class PowerUpStore;

// What the store shows as owned and spendable: the saved amounts with the changes still waiting in the cart laid
// over them, so that a store reopened before its purchases are committed neither shows the old balance nor lets
// the same coins be spent twice.
struct StoreStock {
  static std::int32_t Money();
  static std::int32_t PowerUps(PowerUpTypeID type);
  static std::int32_t ExtraSlots();
};

// The list position that shows the cell at this index of a grid of three a row, with the extra-slot cell as one
// more: 1 at the top, 0 at the bottom.
float StoreScrollPosition(int cellIndex, int cellCount);

// One power-up for sale: its picture, name, price and owned count, a buy button and an information button.
class PowerUpStoreItem : public Component {
  CRANKELS_COMPONENT(PowerUpStoreItem)
 public:
  PowerUpTypeID powerUpType = PowerUpTypeID::PutOutFire;
  Handle<Label> quantityText;
  Handle<Label> powerUpName;
  Handle<Label> price;
  Handle<LocalizationObject> nameLocalization;
  Handle<Image> powerUpImage;
  Handle<PopUpText> popUp;
  Handle<Image> highlight;

  Handle<PowerUpStore> store;
  int quantity = 0;

  void SetContent(PowerUpTypeID type, const PowerUpData& data);
  void UpdateItem(PowerUpStore& owner);
  void Add();
  void OpenInfo();
  void ShowPopUpMessage(const std::string& text, PopUpSize size);
  void HighlightItem();

 protected:
  void OnDisable() override;

 private:
  Routine Highlight();
  BOOST_DESCRIBE_CLASS(PowerUpStoreItem, (),
                       (powerUpType, quantityText, powerUpName, price, nameLocalization, powerUpImage, popUp, highlight,
                        Add, OpenInfo),
                       (), ())
};

// The cell that sells extra power-up slots, up to the most a level can hold.
class PowerUpExtraSlot : public Component {
  CRANKELS_COMPONENT(PowerUpExtraSlot)
 public:
  static constexpr int BASE_SLOT_PRICE = 5000;
  static constexpr int MINIMUM_SLOTS = 4;
  static constexpr int MAX_SLOTS = 7;

  Handle<Label> quantityText;
  Handle<Label> priceText;
  Handle<Button> addButton;
  Handle<PopUpText> popUp;

  Handle<PowerUpStore> store;
  int cost = BASE_SLOT_PRICE;
  int slots = 0;

  void SetContent(PowerUpStore& owner);
  void Add();
  void ShowPrice();
  void ShowPopUpMessage(const std::string& text, PopUpSize size, const std::vector<std::string>& arguments = {});

 private:
  void ShowPriceText();
  BOOST_DESCRIBE_CLASS(PowerUpExtraSlot, (), (quantityText, priceText, addButton, popUp, Add, ShowPrice), (), ())
};

// The power-up store: power-ups and extra slots for coins. It keeps its own running balance; every purchase goes
// into the player data's cart, and the ready button commits them. Closing raises the store-closing event. The cells
// are made from the power-up table when the store first opens, after any the content placed itself.
class PowerUpStore : public Component {
  CRANKELS_COMPONENT(PowerUpStore)
 public:
  Handle<SceneObject> storePanel;
  Handle<SceneObject> itemContainer;
  TemplateRef itemTemplate;
  Handle<Label> moneyText;
  Handle<ScrollView> scroll;
  Handle<SceneObject> popUpPanel;
  Handle<PowerUpExtraSlot> extraSlot;
  // Shown while the player's data is still being read, and when there is nothing on sale.
  Handle<SceneObject> loadingLook;
  Handle<SceneObject> emptyLook;
  DataAsset<GameInfoDataContainer> dataContainer;

  std::vector<Handle<PowerUpStoreItem>> items;
  int moneyToSpend = 0;

  void OpenPowerUpStore();
  void AvailableMoney();
  bool IsAffordable(int cost) const { return moneyToSpend - cost >= 0; }
  void UpdateMoney(int cost);
  void SelectionReady();
  void ClosePowerUpStore();
  void ScrollToTargetItem(PowerUpTypeID target);
  std::vector<Handle<PowerUpStoreItem>> GetItemsReferences() const;
  bool open() const;

 protected:
  void OnCreate() override;
  void OnDestroy() override;

 private:
  void MakeCells();
  Routine WaitForData();
  bool cellsMade_ = false;
  BOOST_DESCRIBE_CLASS(PowerUpStore, (),
                       (storePanel, itemContainer, itemTemplate, moneyText, scroll, popUpPanel, extraSlot, loadingLook,
                        emptyLook, dataContainer, SelectionReady, ClosePowerUpStore),
                       (), ())
};

}  // namespace crankels

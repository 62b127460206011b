/*
 * Runs the power-up store: it shows what the player owns, sells power-ups and extra slots, and
 * saves on leaving. Amounts come from PlayerDataManager as the held quantity plus the change
 * waiting in its cart. Opening the store refreshes the money, creates missing cells and links each
 * cell to the store, which a cell needs before it can sell. A purchase checks the price with the
 * store, raises the cell's own count, reports the item to the player data and finally has the
 * store take the money.
 */
#include "game/menus/power_up_store.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "game/data/slot_limits.h"
#include "game/menus/general_info_manager.h"
#include "game/player/player_data_manager.h"
#include "game/shell/localization_manager.h"

namespace crankels {
namespace {

// Without a LocalizationManager the key itself is shown, so a label is never left blank for that
// reason.
std::string Translate(std::string_view key) {
  const LocalizationManager* texts = LocalizationManager::Instance();
  return texts ? texts->GetTranslation(key) : std::string(key);
}

void SetText(const Handle<Label>& label, const std::string& text) {
  if (Label* shown = label.get()) shown->SetText(text);
}

const PowerUpData* TableEntry(PowerUpTypeID type) {
  const GeneralInfoManager* info = GeneralInfoManager::Instance();
  return info && info->dataContainer ? info->dataContainer->GetPowerUpData(type) : nullptr;
}

}  // namespace

// The cart's money is a signed change: 500 held with -120 in the cart gives 380 to spend. The
// addition saturates, so extreme amounts stop at the limit instead of wrapping round.
std::int32_t StoreStock::Money() {
  const PlayerDataManager* data = PlayerDataManager::Instance;
  return data ? SaturatingAdd(data->GetMoneyQuantity(), data->dataCart().money) : 0;
}

std::int32_t StoreStock::PowerUps(PowerUpTypeID type) {
  const PlayerDataManager* data = PlayerDataManager::Instance;
  if (!data) return 0;
  const auto& pending = data->dataCart().powerUps;
  const auto found = pending.find(type);
  return SaturatingAdd(data->CheckPowerUpQuantity(type), found == pending.end() ? 0 : found->second);
}

std::int32_t StoreStock::ExtraSlots() {
  const PlayerDataManager* data = PlayerDataManager::Instance;
  if (!data) return 0;
  // The clamp keeps the displayed count between 0 and maxExtraSlots whatever the held and waiting
  // amounts add up to.
  return std::clamp(SaturatingAdd(data->GetSlotsQuantity(), data->dataCart().slots), 0, maxExtraSlots);
}

// Gives the scroll position that brings a cell into view, where 1 is the top and 0 the bottom.
// Cells stand three to a row; the added 1 counts the extra-slot cell and the added 2 rounds up, so
// 8 cells make (8+1+2)/3 = 3 rows. Rows past the middle aim at their lower edge: index 7 is in row
// 2, its share 0.67 becomes 3/3, and the result is 0. Index 4 is in row 1 and gives 1 - 0.33 =
// 0.67.
float StoreScrollPosition(int cellIndex, int cellCount) {
  const int rows = (cellCount + 1 + 2) / 3;
  if (rows <= 0) return 1.0f;
  const int r = cellIndex / 3;
  const float share = static_cast<float>(r) / static_cast<float>(rows);
  const float p = share > 0.5f ? static_cast<float>(r + 1) / static_cast<float>(rows) : share;
  return std::clamp(1.0f - p, 0.0f, 1.0f);
}

void PowerUpStoreItem::SetContent(PowerUpTypeID type, const PowerUpData& data) {
  powerUpType = type;
  if (Image* picture = powerUpImage.get()) picture->sprite = data.icon;
  SetText(powerUpName, data.name);
  SetText(price, std::to_string(data.cost));
  if (LocalizationObject* name = nameLocalization.get()) {
    const std::string key = "PowerUp_" + std::string(PowerUpName(type)) + "_Name";
    const LocalizationManager* texts = LocalizationManager::Instance();
    // A power-up without a text of its own keeps the table's name.
    if (texts && texts->table().Find(key, texts->currentLanguage())) name->LocalizeString(key, {});
  }
}

void PowerUpStoreItem::UpdateItem(PowerUpStore& owner) {
  // Add() does nothing while this link is empty, so a cell becomes usable only once the store has
  // passed through here.
  store = Handle<PowerUpStore>(&owner);
  quantity = StoreStock::PowerUps(powerUpType);
  SetText(quantityText, std::to_string(quantity));
}

void PowerUpStoreItem::Add() {
  PowerUpStore* owner = store.get();
  // The cost is taken from the data table at the moment of buying, not parsed from the price
  // label. With no entry, no store or no player data, the press is ignored.
  const PowerUpData* data = TableEntry(powerUpType);
  PlayerDataManager* player = PlayerDataManager::Instance;
  if (!owner || !data || !player) return;
  if (!owner->IsAffordable(data->cost)) {
    ShowPopUpMessage(Translate("Store_NotEnoughCoins"), PopUpSize::Medium);
    return;
  }
  // The count is raised locally, so the label changes at once without asking StoreStock again. The
  // player data gets the difference, 1, and not the new total.
  ++quantity;
  SetText(quantityText, std::to_string(quantity));
  player->UpdatePowerUpsQuantity(powerUpType, 1);
  owner->UpdateMoney(data->cost);
}

void PowerUpStoreItem::OpenInfo() {
  const PowerUpData* data = TableEntry(powerUpType);
  const std::string key = "PowerUp_" + std::string(PowerUpName(powerUpType)) + "_Desc";
  const LocalizationManager* texts = LocalizationManager::Instance();
  // The text is looked up for the current language first, so a missing entry falls back to the
  // table's description instead of showing the key.
  std::string text = texts && texts->table().Find(key, texts->currentLanguage()) ? texts->GetTranslation(key) : "";
  if (text.empty() && data) text = data->description;
  ShowPopUpMessage(text, PopUpSize::Large);
}

void PowerUpStoreItem::ShowPopUpMessage(const std::string& text, PopUpSize size) {
  PopUpText* tip = popUp.get();
  const PowerUpStore* owner = store.get();
  if (!tip) return;
  // The tip is bound to the store's pop-up panel before it is shown; without a store it is shown
  // with whatever setup it already has.
  if (owner) tip->SetUp(owner->popUpPanel.get(), true);
  tip->size = size;
  tip->message = text;
  tip->Show();
}

void PowerUpStoreItem::HighlightItem() {
  // An earlier highlight is stopped first, otherwise two fades would write the same alpha in turn.
  // This stops every routine of the cell, so any routine added later would be cut off here too.
  StopRoutines();
  StartRoutine(Highlight());
}

// Fades the glow in and out again, half a second each way, changing only its alpha. In the first
// pass t = 0.25 gives a share of 0.5 and so an alpha of 0.5; the second pass runs the same steps
// from 1 down to 0.
Routine PowerUpStoreItem::Highlight() {
  constexpr float fadeTime = 0.5f;
  Image* glow = highlight.get();
  if (!glow) co_return;
  Color start = glow->color;
  start.a = 0;
  Color target = start;
  target.a = 1;
  for (int pass = 0; pass < 2; ++pass) {
    const Color from = pass == 0 ? start : target;
    const Color to = pass == 0 ? target : start;
    float t = 0;
    while (t < fadeTime) {
      const float share = std::clamp(t / fadeTime, 0.0f, 1.0f);
      // The image is fetched anew on each step because it may have been destroyed while the
      // routine was waiting for a frame.
      if (Image* shown = highlight.get()) shown->color.a = from.a + (to.a - from.a) * share;
      co_await NextFrame();
      t += world().clock().delta();
    }
    // The loop ends as soon as t reaches the fade time, before a share of 1 is drawn, so the exact
    // end colour is set here.
    if (Image* shown = highlight.get()) shown->color = to;
  }
}

void PowerUpStoreItem::OnDisable() {
  // A fade cut short by disabling the cell would otherwise leave it partly lit when it is shown
  // again.
  if (Image* glow = highlight.get()) glow->color.a = 0;
}

void PowerUpExtraSlot::SetContent(PowerUpStore& owner) {
  store = Handle<PowerUpStore>(&owner);
  cost = BASE_SLOT_PRICE;
  slots = StoreStock::ExtraSlots();
  SetText(quantityText, std::to_string(slots));
  ShowPriceText();
}

void PowerUpExtraSlot::ShowPriceText() {
  // At the limit the price gives way to the translated maximum text, since there is nothing left
  // to buy.
  SetText(priceText, MINIMUM_SLOTS + slots >= MAX_SLOTS ? Translate("Store_Max") : std::to_string(cost));
}

void PowerUpExtraSlot::Add() {
  PowerUpStore* owner = store.get();
  PlayerDataManager* player = PlayerDataManager::Instance;
  if (!owner || !player) return;
  if (!owner->IsAffordable(cost)) {
    ShowPopUpMessage(Translate("Store_NotEnoughCoins"), PopUpSize::Medium);
    return;
  }
  // For whole numbers this is the same limit as in ShowPriceText: the last purchase allowed is the
  // one that brings the total to exactly MAX_SLOTS.
  if (MINIMUM_SLOTS + slots > MAX_SLOTS - 1) {
    ShowPopUpMessage(Translate("Store_MaxSlots"), PopUpSize::Medium);
    return;
  }
  ++slots;
  SetText(quantityText, std::to_string(slots));
  player->UpdateSlotsQuantity();
  owner->UpdateMoney(cost);
  // Has to follow the increase of slots, so that buying the last one switches the label to the
  // maximum text straight away.
  ShowPriceText();
}

void PowerUpExtraSlot::ShowPrice() {
  if (MINIMUM_SLOTS + slots >= MAX_SLOTS) {
    ShowPopUpMessage(Translate("Store_MaxSlots"), PopUpSize::Medium);
  } else {
    ShowPopUpMessage(Translate("Store_ExtraSlotPrice"), PopUpSize::Medium, {std::to_string(cost)});
  }
}

void PowerUpExtraSlot::ShowPopUpMessage(const std::string& text, PopUpSize size,
                                        const std::vector<std::string>& arguments) {
  PopUpText* tip = popUp.get();
  const PowerUpStore* owner = store.get();
  if (!tip) return;
  if (owner) tip->SetUp(owner->popUpPanel.get(), true);
  tip->size = size;
  // The arguments are filled into text that is already translated; the price message passes the
  // cost this way, and the others pass none.
  tip->message = LocalizationManager::ReplaceArguments(text, arguments);
  tip->Show();
}

void PowerUpStore::OnCreate() {
  // A list filled in beforehand is respected; only an empty one is collected from the container.
  if (items.empty()) items = GetItemsReferences();
}

void PowerUpStore::OnDestroy() { items.clear(); }

// Looks at direct children only and keeps their order, which ScrollToTargetItem relies on when it
// turns an index into a row. Children without a PowerUpStoreItem are passed over.
std::vector<Handle<PowerUpStoreItem>> PowerUpStore::GetItemsReferences() const {
  std::vector<Handle<PowerUpStoreItem>> found;
  if (const SceneObject* container = itemContainer.get())
    for (const auto& child : container->children())
      if (PowerUpStoreItem* item = child->GetComponent<PowerUpStoreItem>()) found.emplace_back(item);
  return found;
}

void PowerUpStore::MakeCells() {
  if (cellsMade_) return;
  // Raised before the checks, so the cells are made at most once per store and reopening it adds
  // no duplicates.
  cellsMade_ = true;
  SceneObject* container = itemContainer.get();
  if (!container || !dataContainer || itemTemplate.empty()) return;
  // Types that already have a cell in the scene are collected first, so the template fills in only
  // the missing ones.
  std::vector<PowerUpTypeID> placed;
  for (const Handle<PowerUpStoreItem>& item : items)
    if (const PowerUpStoreItem* cell = item.get()) placed.push_back(cell->powerUpType);
  for (const auto& [type, data] : dataContainer->powerUpsDict) {
    if (std::find(placed.begin(), placed.end(), type) != placed.end()) continue;
    SceneObject* made = itemTemplate.Instantiate(world(), container);
    PowerUpStoreItem* cell = made ? made->GetComponent<PowerUpStoreItem>() : nullptr;
    if (!cell) {
      Log::Error("{}: the store's cell template has no PowerUpStoreItem", object().name());
      if (made) made->Destroy();
      return;
    }
    made->SetName(std::string(PowerUpName(type)));
    cell->SetContent(type, data);
  }
  // The extra-slot cell stays the last one.
  if (PowerUpExtraSlot* slot = extraSlot.get(); slot && slot->object().parent() == container) {
    // Leaving the container and joining it again is what moves the slot cell behind the cells just
    // added.
    slot->object().SetParent(&object());
    slot->object().SetParent(container);
  }
  items = GetItemsReferences();
}

bool PowerUpStore::open() const {
  const SceneObject* panel = storePanel.get();
  return panel && panel->activeInHierarchy();
}

void PowerUpStore::OpenPowerUpStore() {
  AvailableMoney();
  // The cells must exist before the loop below, which gives each one its link to the store and its
  // current count.
  MakeCells();
  for (const Handle<PowerUpStoreItem>& item : items)
    if (PowerUpStoreItem* cell = item.get()) cell->UpdateItem(*this);
  if (PowerUpExtraSlot* slot = extraSlot.get()) slot->SetContent(*this);
  if (SceneObject* look = emptyLook.get()) look->SetActive(items.empty());
  if (SceneObject* panel = storePanel.get()) panel->SetActive(true);
  const PlayerDataManager* data = PlayerDataManager::Instance;
  if (SceneObject* look = loadingLook.get()) look->SetActive(data && !data->DataIsReady());
  // The store opens at once with the amounts known so far, and the routine refreshes them when the
  // data has arrived.
  if (data && !data->DataIsReady()) StartRoutine(WaitForData());
}

Routine PowerUpStore::WaitForData() {
  // The wait also ends when the manager disappears, so the loading look cannot stay up for lack of
  // one.
  co_await Until([] { return !PlayerDataManager::Instance || PlayerDataManager::Instance->DataIsReady(); });
  if (SceneObject* look = loadingLook.get()) look->SetActive(false);
  // A read that finished while the store was open may have brought other amounts.
  if (open()) {
    AvailableMoney();
    for (const Handle<PowerUpStoreItem>& item : items)
      if (PowerUpStoreItem* cell = item.get()) cell->UpdateItem(*this);
    if (PowerUpExtraSlot* slot = extraSlot.get()) slot->SetContent(*this);
  }
}

void PowerUpStore::AvailableMoney() {
  moneyToSpend = StoreStock::Money();
  SetText(moneyText, std::to_string(moneyToSpend));
}

// The local balance and the player data are lowered by the same cost, which keeps the label right
// without rereading the stock.
void PowerUpStore::UpdateMoney(int cost) {
  moneyToSpend -= cost;
  SetText(moneyText, std::to_string(moneyToSpend));
  if (PlayerDataManager* data = PlayerDataManager::Instance) data->UpdateMoneyQuantity(-cost);
}

void PowerUpStore::SelectionReady() {
  // Saving is requested before the panel closes and the event goes out, so whoever listens for the
  // closing runs after that request.
  if (PlayerDataManager* data = PlayerDataManager::Instance) data->SavePlayerData();
  ClosePowerUpStore();
}

void PowerUpStore::ClosePowerUpStore() {
  if (SceneObject* panel = storePanel.get()) panel->SetActive(false);
  GeneralInfoManager::TriggerStoreClosedEvent();
}

void PowerUpStore::ScrollToTargetItem(PowerUpTypeID target) {
  for (std::size_t i = 0; i < items.size(); ++i) {
    PowerUpStoreItem* cell = items[i].get();
    if (!cell || cell->powerUpType != target) continue;
    // The count passed on leaves out the extra-slot cell, which StoreScrollPosition adds by
    // itself. Without a scroll view the cell is still highlighted, and a type with no cell changes
    // nothing.
    if (ScrollView* list = scroll.get())
      list->SetVerticalNormalizedPosition(StoreScrollPosition(static_cast<int>(i), static_cast<int>(items.size())));
    cell->HighlightItem();
    return;
  }
}

}  // namespace crankels

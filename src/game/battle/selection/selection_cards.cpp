/*
 * Fills and paints the cards of the two selection screens and turns taps into requests to the
 * selection managers. Picks hold content and a greyed look; slots hold a handle to a pick and copy
 * or receive its picture. A tap changes no selection state here: the pick or the slot number goes
 * to CharSelectManager or PowerUpSelectManager, or a detail panel or message opens. Handles are
 * tested before use, so a card lacking an image or label keeps its data and skips the drawing.
 */
#include "game/battle/selection/selection_cards.h"

#include <algorithm>
#include <boost/describe/enum_from_string.hpp>
#include <optional>

#include "engine/content/library.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "game/battle/selection/char_select_manager.h"
#include "game/battle/selection/info_panels.h"
#include "game/battle/selection/power_up_select_manager.h"
#include "game/data/game_info_data_container.h"
#include "game/shell/localization_manager.h"
#include "game/shell/pop_ups.h"

namespace crankels {
namespace {

// Shows the raw key when there is no localization manager; without a pop-up manager the message is
// dropped.
void ShowMessage(const std::string& key) {
  UIPopUpsManager* popUps = UIPopUpsManager::Instance();
  if (!popUps) return;
  const LocalizationManager* texts = LocalizationManager::Instance();
  popUps->CreateNewMessage(texts ? texts->GetTranslation(key) : key);
}

void Tint(const Handle<Image>& image, const Color& color) {
  if (Image* shown = image.get()) shown->color = color;
}

// The damage type of the first weapon in a unit's template tree, as the template writes it (the templates this
// one extends included); none when no weapon names one.
std::optional<WeaponType> WrittenWeaponType(ContentLibrary& library, const Value& node, int depth = 0) {
  // The depth limit ends the search when templates extend each other in a circle. Children and
  // extended templates share the one count: the root is depth 0, and nodes past depth 8 yield
  // none.
  if (depth > 8 || !node.isObject()) return std::nullopt;
  if (const Value* components = node.Find("components"); components && components->isObject())
    for (const auto& [name, fields] : components->asObject())
      if (const Value* written = fields.Find("weaponType"); written && written->isString()) {
        WeaponType type = WeaponType::Normal;
        // A name that matches no WeaponType enumerator does not end the search; the next component
        // is tried.
        if (boost::describe::enum_from_string(written->asString().c_str(), type)) return type;
      }
  if (const Value* children = node.Find("children"); children && children->isObject())
    for (const auto& [name, child] : children->asObject())
      if (auto found = WrittenWeaponType(library, child, depth + 1)) return found;
  // The extended template comes last, so a weapon type written in the node or its children wins
  // over an inherited one. A base that cannot be had counts as no weapon type, and its error text
  // is dropped.
  if (const Value* base = node.Find("extends"); base && base->isString()) {
    std::string error;
    if (const Value* extended = library.Template(base->asString(), error))
      return WrittenWeaponType(library, *extended, depth + 1);
  }
  return std::nullopt;
}

}  // namespace

std::string PortraitSprite(const std::string& portrait) {
  // Exactly one slash marks a drawing's name: "crankels/laser" becomes "crankels/laser/portrait",
  // while "laser" or "a/b/c" comes back unchanged.
  if (std::count(portrait.begin(), portrait.end(), '/') == 1) return portrait + "/portrait";
  return portrait;
}

void CrankelPick::SetContent(CrankelTypeID type, const GameInfoDataContainer& dataContainer) {
  crankelType = type;
  const CharacterData* data = dataContainer.GetCrankelData(type);
  // A type without a table entry leaves the pick with its new crankelType but its earlier cost,
  // restrictions, picture and weapon type.
  if (!data) return;
  if (Image* image = crankelImage.get(); image && !data->portrait.empty())
    image->sprite = PortraitSprite(data->portrait);
  restrictions = data->restrictions;
  cost = data->cost;
  // The card shows the damage type of the weapon the unit carries.
  weaponType = WeaponType::Normal;
  // The reset just above matters when a pick is filled again: without a library, a template or a
  // written type it ends as Normal instead of keeping the previous unit's type.
  if (ContentLibrary* library = world().service<ContentLibrary>(); library && !data->objectTemplate.empty()) {
    std::string error;
    if (const Value* unit = library->Template(data->objectTemplate.path, error))
      weaponType = WrittenWeaponType(*library, *unit).value_or(WeaponType::Normal);
  }
  if (Label* label = costText.get()) label->SetText(std::to_string(cost));
}

// Changes the look alone. Taps are decided by the selected flag, which whoever takes or frees the
// pick has to set as well.
void CrankelPick::Activate() {
  greyed_ = false;
  Tint(crankelImage, activeColor);
}

void CrankelPick::Deactivate() {
  greyed_ = true;
  Tint(crankelImage, inactiveColor);
}

void CrankelPick::OnPointerClick(const PointerEvent&) {
  if (selected) {
    InfoPanels::ShowCrankel(crankelType);
    return;
  }
  if (CharSelectManager::Instance) CharSelectManager::Instance->SelectCrankel(this);
}

// Copies the sprite from the pick's own image, so crankelPick must be set before this call; with
// no pick the slot's picture stays as it was.
void CrankelSlot::SetIcon() {
  const CrankelPick* pick = crankelPick.get();
  Image* image = crankelImage.get();
  if (!pick || !image) return;
  if (const Image* portrait = pick->crankelImage.get()) image->sprite = portrait->sprite;
}

// Lets go of the pick without touching it: its selected flag and grey tint are left for the caller
// to restore.
void CrankelSlot::ResetSlot() {
  if (Image* image = crankelImage.get()) image->sprite = defaultSprite;
  crankelPick = nullptr;
}

// A null slot counts as an empty one. With costs 3 and 5 the result is -1; two empty slots give 0,
// so operator() is false both ways, as a sort's ordering requires.
int CrankelSlot::CrankelSlotComparer::Compare(const CrankelSlot* x, const CrankelSlot* y) const {
  const CrankelPick* a = x ? x->crankelPick.get() : nullptr;
  const CrankelPick* b = y ? y->crankelPick.get() : nullptr;
  if (!a && !b) return 0;
  if (!a) return -1;
  if (!b) return 1;
  if (a->cost < b->cost) return -1;
  if (a->cost > b->cost) return 1;
  return 0;
}

void CrankelSlot::OnPointerClick(const PointerEvent&) {
  if (!crankelPick) return;
  if (CharSelectManager::Instance) CharSelectManager::Instance->DeselectCrankel(slotNumber);
}

void PowerUpPick::SetContent(PowerUpTypeID type, const std::string& icon, int amount) {
  powerUpType = type;
  // An empty icon name keeps the picture the image already has.
  if (Image* image = powerUpImage.get(); image && !icon.empty()) image->sprite = icon;
  SetQuantity(amount);
}

// Updates the count and its label but not the tint, so a count that drops to 0 does not grey the
// pick by itself.
void PowerUpPick::SetQuantity(int amount) {
  quantity = amount;
  if (Label* label = quantityText.get()) label->SetText(std::to_string(amount));
}

void PowerUpPick::Activate() {
  greyed_ = false;
  Tint(powerUpImage, activeColor);
}

void PowerUpPick::Deactivate() {
  greyed_ = true;
  Tint(powerUpImage, inactiveColor);
}

// Reads the name back from the image rather than from a stored copy; without an image it is empty.
std::string PowerUpPick::icon() const {
  const Image* image = powerUpImage.get();
  return image ? image->sprite : std::string{};
}

void PowerUpPick::OnPointerClick(const PointerEvent&) {
  // Stock is tested before selection, so a selected pick whose count is 0 also gets the message.
  if (quantity <= 0) {
    InfoPanels::ShowPowerUp(powerUpType);
    ShowMessage("Message_NeedPowerUp");
    return;
  }
  if (selected) {
    InfoPanels::ShowPowerUp(powerUpType);
    return;
  }
  if (PowerUpSelectManager::Instance) PowerUpSelectManager::Instance->SelectPowerUp(this);
}

// Takes the sprite name directly and does not look at powerUpPick, which is set separately.
void PowerUpSlot::SetIcon(const std::string& picture) {
  if (Image* image = powerUpImage.get()) image->sprite = picture;
  if (SceneObject* plus = addIcon.get()) plus->SetActive(false);
}

// Empties the slot but keeps it open or locked as it was; active and the plus belong to Activate
// and Deactivate.
void PowerUpSlot::ResetSlot() {
  if (Image* image = powerUpImage.get()) image->sprite = defaultSprite;
  powerUpPick = nullptr;
}

void PowerUpSlot::Activate() {
  active = true;
  if (SceneObject* plus = addIcon.get()) plus->SetActive(false);
  Tint(background, activeColor);
}

void PowerUpSlot::Deactivate() {
  active = false;
  if (SceneObject* plus = addIcon.get()) plus->SetActive(true);
  Tint(background, inactiveColor);
}

// The two tests are independent: an open slot with a pick asks to be freed, a locked one shows the
// store message, and an open empty one does nothing.
void PowerUpSlot::OnPointerClick(const PointerEvent&) {
  if (powerUpPick && PowerUpSelectManager::Instance) PowerUpSelectManager::Instance->DeselectPowerUp(slotNumber);
  if (!active) ShowMessage("Message_UnlockSlotInStore");
}

}  // namespace crankels

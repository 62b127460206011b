/*
 * Builds the mutation cards from the selection's picks and turns a tap or key press on one into a
 * call of the shared transform callback. A card's place in the list is its cardNumber, by which
 * the single-card methods find it again. CheckTransfCardsCost has to run before ExcludeTransfCards
 * when prices change, since the latter compares against the cost stored in the card. Opening and
 * closing switch opacity, touch blocking and shine together.
 */
#include "game/battle/display/transf_panel.h"

#include <algorithm>

#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "game/battle/display/display_companions.h"
#include "game/battle/display/in_game_canvas_helper.h"

namespace crankels {

void TransfPanel::OnCreate() {
  opened_ = false;
  SetAlpha(CLOSED_ALPHA);
  if (panelCanvasGroup) panelCanvasGroup->blocksRaycasts = false;
}

void TransfPanel::Open() {
  if (!cardContainer) return;
  const auto& children = cardContainer->children();
  // Children already marked for destruction do not count, so a panel holding only those does not
  // open.
  if (std::none_of(children.begin(), children.end(), [](const auto& child) { return !child->markedForDestroy(); }))
    return;
  SetAlpha(1);
  if (panelCanvasGroup) panelCanvasGroup->blocksRaycasts = true;
  ActivateEffects(true);
  opened_ = true;
}

void TransfPanel::Close() {
  SetAlpha(CLOSED_ALPHA);
  if (panelCanvasGroup) panelCanvasGroup->blocksRaycasts = false;
  ActivateEffects(false);
  opened_ = false;
}

void TransfPanel::ClearContainer() {
  transfCards.clear();
  if (!cardContainer) return;
  for (const auto& child : cardContainer->children()) child->Destroy();
}

void TransfPanel::SetAlpha(float alpha) {
  if (panelCanvasGroup) panelCanvasGroup->alpha = alpha;
}

void TransfPanel::SetTransfCards(const std::vector<TransfCardContent>& slots) {
  transfCards.clear();
  std::vector<TransfCardContent> sorted = slots;
  // Empty slots go to the front and filled ones follow by rising cost: 30, empty, 10 becomes
  // empty, 10, 30. The stable sort keeps picks of equal cost in slot order.
  std::stable_sort(sorted.begin(), sorted.end(), [](const TransfCardContent& a, const TransfCardContent& b) {
    if (a.filled != b.filled) return !a.filled;
    return a.filled && a.cost < b.cost;
  });
  for (const TransfCardContent& slot : sorted) {
    if (!slot.filled || !cardContainer) continue;
    SceneObject* made = cardTemplate.Instantiate(world(), cardContainer.get());
    auto* card = made ? made->GetComponent<TransfCard>() : nullptr;
    if (!card) continue;
    // The list size before the card is added counts only cards made, so in the example above the
    // card of cost 10 gets number 0 and key text 1.
    card->cardNumber = static_cast<int>(transfCards.size());
    card->SetContent(slot.picture, slot.cost, slot.crankelType, slot.weaponType, slot.restrictions,
                     std::to_string(card->cardNumber + 1), weaponIcons, restrictionIcons);
    transfCards.emplace_back(card);
  }
}

TransfCard* TransfPanel::Card(int number) const {
  // A number outside the list, such as -1, gives null, and the callers then do nothing.
  if (number < 0 || number >= static_cast<int>(transfCards.size())) return nullptr;
  return transfCards[static_cast<std::size_t>(number)].get();
}

void TransfPanel::CheckTransfCardsCost(int killCount, int costInflation) {
  for (const Handle<TransfCard>& card : transfCards)
    if (card) card->CalculateCost(killCount, costInflation);
}

void TransfPanel::ExcludeTransfCards(int currentCurrency) {
  for (const Handle<TransfCard>& card : transfCards) {
    if (!card) continue;
    // The exact price is enough: 50 in hand leaves a card of cost 50 usable and excludes one of
    // 51. This overwrites a flag set by ExcludeSelectedCrankel.
    card->cardExcluded = currentCurrency < card->cost;
    card->ChangeColor();
  }
}

void TransfPanel::ExcludeSelectedCrankel(int cardNumber) {
  if (TransfCard* card = Card(cardNumber)) {
    card->cardExcluded = true;
    card->ChangeColor();
  }
}

void TransfPanel::IncludePreviouslyExcludedCrankel(int previousCardNumber) {
  if (TransfCard* card = Card(previousCardNumber)) {
    // Clears the flag without looking at the currency; only ExcludeTransfCards decides by price.
    card->cardExcluded = false;
    card->ChangeColor();
  }
}

void TransfPanel::ActivateEffects(bool status) {
  for (const Handle<TransfCard>& card : transfCards)
    if (card && card->sparkEffect) card->sparkEffect->object().SetActive(status);
}

void TransfCard::OnFirstFrame() {
  if (crankelImage) normalColor = crankelImage->color;
}

void TransfCard::SetContent(const std::string& picture, int cardCost, CrankelTypeID type, WeaponType weapon,
                            const std::vector<Restriction>& restrictions, const std::string& keyPC,
                            const std::map<WeaponType, std::string>& weaponIcons,
                            const std::map<Restriction, std::string>& restrictionIcons) {
  // The starting price is kept apart because CalculateCost works from it, so repeated calls do not
  // add up.
  cost = originalCost = cardCost;
  crankelType = type;
  if (crankelImage) crankelImage->sprite = picture;
  auto addIcon = [this](const std::string& sprite) {
    if (!iconsContainer || iconTemplate.empty()) return;
    SceneObject* icon = iconTemplate.Instantiate(world(), iconsContainer.get());
    if (!icon) return;
    if (auto* image = icon->GetComponentInChildren<Image>(true)) image->sprite = sprite;
  };
  if (auto found = weaponIcons.find(weapon); found != weaponIcons.end()) addIcon(found->second);
  for (Restriction restriction : restrictions)
    if (auto found = restrictionIcons.find(restriction); found != restrictionIcons.end()) addIcon(found->second);
  if (costText) costText->SetText(std::to_string(cost));
  if (keyPCText) keyPCText->SetText(keyPC);
}

void TransfCard::CalculateCost(int killCount, int costInflation) {
  // Whole division: a price of 50 with 7 kills and an inflation of 3 gives 52. The zero check
  // avoids dividing by zero.
  cost = originalCost + (costInflation != 0 ? killCount / costInflation : 0);
  if (costText) costText->SetText(std::to_string(cost));
}

void TransfCard::ChangeColor() {
  if (crankelImage && !crankelImage->sprite.empty()) crankelImage->color = cardExcluded ? selectedColor : normalColor;
}

void TransfCard::OnPointerClick(const PointerEvent&) {
  if (!cardExcluded) {
    Use();
    return;
  }
  // Lifting the finger from a card that cannot be used leaves the panel open.
  if (InGameCanvasHelper* display = InGameCanvasHelper::Instance(); display && display->interactivePanels)
    display->interactivePanels->CheckCloseState();
}

void TransfCard::InputKeyPressed() {
  if (!cardExcluded) Use();
}

void TransfCard::Use() {
  // Passes the current cost, inflation included, and does nothing while no callback is set.
  if (transform) transform(crankelType, cost, cardNumber);
}

}  // namespace crankels

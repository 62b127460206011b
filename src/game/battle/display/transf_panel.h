#pragma once
#include <boost/describe.hpp>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/content/fields.h"
#include "engine/content/template_ref.h"
#include "engine/core/color.h"
#include "engine/ui/canvas.h"
#include "engine/ui/effects.h"
#include "engine/ui/graphic.h"
#include "engine/ui/pointer.h"
#include "game/battle/stage/crankel_panels.h"
#include "game/data/ability.h"
#include "game/data/crankel_type_id.h"
#include "game/data/enum_map.h"
#include "game/data/weapon_type.h"

namespace crankels {

// What one mutation card shows: a pick of the pre-stage Crankel selection. An empty slot has no pick.
struct TransfCardContent {
  bool filled = false;
  std::string picture;
  int cost = 0;
  CrankelTypeID crankelType = CrankelTypeID::Laser;
  WeaponType weaponType = WeaponType::Normal;
  std::vector<Restriction> restrictions;
};

// One mutation card: the type's picture, its weapon and restriction icons, its price in DNA and its shortcut key.
// A tap on a card the player can afford mutates the selected Crankel into its type.
class TransfCard : public Component, public PointerHandler {
  CRANKELS_COMPONENT(TransfCard)
 public:
  CrankelTypeID crankelType = CrankelTypeID::Laser;
  int cost = 0;
  int originalCost = 0;
  bool cardExcluded = false;
  int cardNumber = 0;
  Handle<Image> crankelImage;
  Color selectedColor{0.45f, 0.4f, 0.5f, 1.0f};
  Color normalColor{1.0f, 1.0f, 1.0f, 1.0f};
  TemplateRef iconTemplate;
  Handle<SceneObject> iconsContainer;
  Handle<Label> costText;
  Handle<Label> keyPCText;
  Handle<SceneObject> keyPCContainer;
  Handle<Shine> sparkEffect;

  // What using a card does: the stage controller's mutation of the selected Crankel (type, cost, card number).
  static inline std::function<void(CrankelTypeID, int, int)> transform;

  void SetContent(const std::string& picture, int cardCost, CrankelTypeID type, WeaponType weapon,
                  const std::vector<Restriction>& restrictions, const std::string& keyPC,
                  const std::map<WeaponType, std::string>& weaponIcons,
                  const std::map<Restriction, std::string>& restrictionIcons);
  // cost = originalCost + killCount / costInflation (nothing more with no inflation).
  void CalculateCost(int killCount, int costInflation);
  void ChangeColor();
  std::uint32_t pointerEvents() const override { return kPointerClick; }
  void OnPointerClick(const PointerEvent&) override;
  // The number key of the card: the same as a tap on a card that can be used.
  void InputKeyPressed();

 protected:
  void OnFirstFrame() override;

 private:
  void Use();
  BOOST_DESCRIBE_CLASS(TransfCard, (),
                       (crankelImage, selectedColor, iconTemplate, iconsContainer, costText, keyPCText, keyPCContainer,
                        sparkEffect),
                       (), ())
};

// The mutation panel: one card per pick, cheapest first. Open while a Crankel is selected; closed, it stays in
// view at CLOSED_ALPHA, and takes no touches. With no cards it does not open.
class TransfPanel : public MutationPanel {
  CRANKELS_COMPONENT(TransfPanel)
 public:
  static constexpr float CLOSED_ALPHA = 0.25f;

  Handle<CanvasGroup> panelCanvasGroup;
  Handle<SceneObject> cardContainer;
  TemplateRef cardTemplate;
  // The icon of each damage type and each restriction on the cards.
  std::map<WeaponType, std::string> weaponIcons;
  std::map<Restriction, std::string> restrictionIcons;
  std::vector<Handle<TransfCard>> transfCards;

  // Rebuilds the cards from the selection's slots: empty slots are skipped, the others sorted by cost.
  void SetTransfCards(const std::vector<TransfCardContent>& slots);
  void CheckTransfCardsCost(int killCount, int costInflation) override;
  void ExcludeTransfCards(int currentCurrency) override;
  void ExcludeSelectedCrankel(int cardNumber) override;
  void IncludePreviouslyExcludedCrankel(int previousCardNumber) override;
  const std::vector<Handle<TransfCard>>& GetTransfCards() const { return transfCards; }
  // Destroys every card.
  void ClearContainer();
  bool Opened() const override { return opened_; }
  void Open() override;
  void Close() override;
  void ForceClose() override { Close(); }
  // The panel's opacity without opening or closing it (the countdown shows it whole).
  void SetAlpha(float alpha);
  // Every card's shine on or off.
  void ActivateEffects(bool status);

 protected:
  void OnCreate() override;
  void OnDestroy() override { transfCards.clear(); }

 private:
  TransfCard* Card(int number) const;
  bool opened_ = false;
  BOOST_DESCRIBE_CLASS(TransfPanel, (), (panelCanvasGroup, cardContainer, cardTemplate, weaponIcons, restrictionIcons),
                       (), ())
};

}  // namespace crankels

#pragma once
#include <boost/describe.hpp>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/content/fields.h"
#include "engine/content/template_ref.h"
#include "engine/core/color.h"
#include "engine/ui/effects.h"
#include "engine/ui/graphic.h"
#include "engine/ui/pointer.h"
#include "game/battle/display/in_stage_panel.h"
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
// view, dimmed, and takes no touches.
class TransfPanel : public InStagePanel {
  CRANKELS_COMPONENT(TransfPanel)
 public:
  TemplateRef cardTemplate;
  // The icon of each damage type and each restriction on the cards.
  std::map<WeaponType, std::string> weaponIcons;
  std::map<Restriction, std::string> restrictionIcons;
  std::vector<Handle<TransfCard>> transfCards;

  // Rebuilds the cards from the selection's slots: empty slots are skipped, the others sorted by cost.
  void SetTransfCards(const std::vector<TransfCardContent>& slots);
  void CheckTransfCardsCost(int killCount, int costInflation);
  void ExcludeTransfCards(int currentCurrency);
  void ExcludeSelectedCrankel(int cardNumber);
  void IncludePreviouslyExcludedCrankel(int previousCardNumber);
  const std::vector<Handle<TransfCard>>& GetTransfCards() const { return transfCards; }
  void ClearContainer() override;

 protected:
  void OnDestroy() override { transfCards.clear(); }
  void ActivateEffects(bool status) override;

 private:
  TransfCard* Card(int number) const;
  BOOST_DESCRIBE_CLASS(TransfPanel, (), (panelCanvasGroup, cardContainer, cardTemplate, weaponIcons, restrictionIcons),
                       (), ())
};

}  // namespace crankels

#pragma once
#include <boost/describe.hpp>
#include <string>
#include <vector>

#include "engine/content/fields.h"
#include "engine/scene/component.h"
#include "engine/ui/graphic.h"
#include "engine/ui/pointer.h"
#include "game/data/ability.h"
#include "game/data/crankel_type_id.h"
#include "game/data/power_up_type.h"
#include "game/data/weapon_type.h"

namespace crankels {

struct GameInfoDataContainer;

// One Crankel type offered on the level-information panel. Free, it shows its portrait in full colour; once it
// sits in a slot (or the level fixes it there) it is greyed. A tap on a free pick asks the selection to slot it;
// a tap on a taken one opens the type's detail panel.
class CrankelPick : public Component, public PointerHandler {
  CRANKELS_COMPONENT(CrankelPick)
 public:
  Handle<Image> crankelImage;
  Handle<Label> costText;
  Color activeColor{1, 1, 1, 1};
  Color inactiveColor{0.45f, 0.42f, 0.5f, 1};
  bool selected = false;
  int cost = 0;
  CrankelTypeID crankelType = CrankelTypeID::Laser;
  WeaponType weaponType = WeaponType::Normal;
  std::vector<Restriction> restrictions;

  // Fills the pick from the type's table entry (portrait, restrictions, cost) and its unit template (the weapon's
  // damage type).
  void SetContent(CrankelTypeID type, const GameInfoDataContainer& dataContainer);
  void Activate();
  void Deactivate();
  bool greyed() const { return greyed_; }

  std::uint32_t pointerEvents() const override { return kPointerClick; }
  void OnPointerClick(const PointerEvent&) override;

 private:
  bool greyed_ = false;
  BOOST_DESCRIBE_CLASS(CrankelPick, (), (crankelImage, costText, activeColor, inactiveColor, crankelType), (), ())
};

// One of the slots whose Crankel types the level's mutation cards offer. It shows the portrait of the pick it
// holds, or its empty picture. A tap on a filled slot asks the selection to free it; an empty slot ignores taps.
class CrankelSlot : public Component, public PointerHandler {
  CRANKELS_COMPONENT(CrankelSlot)
 public:
  Handle<Image> crankelImage;
  std::string defaultSprite;
  Handle<CrankelPick> crankelPick;
  int slotNumber = 0;
  bool active = true;

  void SetIcon();
  void ResetSlot();

  // The order of the slots for the mutation cards: empty slots first, then filled ones by their pick's cost,
  // lower first; equal costs compare equal.
  struct CrankelSlotComparer {
    int Compare(const CrankelSlot* x, const CrankelSlot* y) const;
    bool operator()(const CrankelSlot* x, const CrankelSlot* y) const { return Compare(x, y) < 0; }
  };

  std::uint32_t pointerEvents() const override { return kPointerClick; }
  void OnPointerClick(const PointerEvent&) override;

 private:
  BOOST_DESCRIBE_CLASS(CrankelSlot, (), (crankelImage, defaultSprite, slotNumber), (), ())
};

// One power-up of the player's stock on the power-up screen, with the count owned. Free, taken or (with none
// owned) unavailable; a tap slots a free one, opens the detail panel of a taken one, and for one not owned opens
// the detail panel and says that some must be bought first.
class PowerUpPick : public Component, public PointerHandler {
  CRANKELS_COMPONENT(PowerUpPick)
 public:
  Handle<Image> powerUpImage;
  Handle<Label> quantityText;
  PowerUpTypeID powerUpType = PowerUpTypeID::PutOutFire;
  Color activeColor{1, 1, 1, 1};
  Color inactiveColor{0.45f, 0.42f, 0.5f, 1};
  bool selected = false;
  int quantity = 0;

  void SetContent(PowerUpTypeID type, const std::string& icon, int amount);
  void SetQuantity(int amount);
  void Activate();
  void Deactivate();
  bool greyed() const { return greyed_; }
  std::string icon() const;

  std::uint32_t pointerEvents() const override { return kPointerClick; }
  void OnPointerClick(const PointerEvent&) override;

 private:
  bool greyed_ = false;
  BOOST_DESCRIBE_CLASS(PowerUpPick, (), (powerUpImage, quantityText, powerUpType, activeColor, inactiveColor), (), ())
};

// One power-up slot: open (holding a pick or not) or locked until bought in the store, when it shows its plus.
class PowerUpSlot : public Component, public PointerHandler {
  CRANKELS_COMPONENT(PowerUpSlot)
 public:
  Handle<Image> powerUpImage;
  Handle<Image> background;
  std::string defaultSprite;
  Handle<SceneObject> addIcon;
  Color activeColor{1, 1, 1, 1};
  Color inactiveColor{0.6f, 0.55f, 0.62f, 1};
  Handle<PowerUpPick> powerUpPick;
  bool active = false;
  int slotNumber = 0;

  void SetIcon(const std::string& picture);
  void ResetSlot();
  void Activate();
  void Deactivate();

  std::uint32_t pointerEvents() const override { return kPointerClick; }
  void OnPointerClick(const PointerEvent&) override;

 private:
  BOOST_DESCRIBE_CLASS(PowerUpSlot, (),
                       (powerUpImage, background, defaultSprite, addIcon, activeColor, inactiveColor, slotNumber), (),
                       ())
};

// The sprite that stands for a type in the tables: a drawing's name ("crankels/laser") means its portrait.
std::string PortraitSprite(const std::string& portrait);

}  // namespace crankels

#pragma once
#include <boost/describe.hpp>
#include <string>
#include <vector>

#include "engine/content/fields.h"
#include "engine/content/template_ref.h"
#include "engine/scene/component.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/pointer.h"
#include "engine/ui/rect_transform.h"
#include "game/battle/stage/crankel_panels.h"
#include "game/data/power_up_type.h"

namespace crankels {

class HouseCrankel;
class PowerUpSlot;
class Room;

// One knob of the in-stage power-up panel: a power-up the player brought, with the uses left. A tap uses one on
// the selected Crankel's room: it makes the power-up's object there, lowers the saved stock through the cart
// (not in the tutorial) and counts down; a used-up knob stays, dimmed, and ignores taps. With no Crankel
// selected, or one that stands in no room, a tap does nothing and spends nothing.
class PowerUpKnob : public Component, public PointerHandler {
  CRANKELS_COMPONENT(PowerUpKnob)
 public:
  static constexpr float usedUpAlpha = 0.25f;

  Handle<Image> powerUpImage;
  Handle<Label> amountText;
  Handle<Label> keyPCText;
  Handle<SceneObject> keyPCContainer;
  Handle<SceneObject> sparkEffect;
  int currentAmount = 0;
  PowerUpTypeID powerUpType = PowerUpTypeID::PutOutFire;
  bool tutorial = false;

  void SetContent(PowerUpTypeID type, int quantity, const std::string& keyPC, bool isTutorial);
  void SetAmountText();
  void InputKeyPressed();
  // Uses one on the selected Crankel's room; says whether one was used.
  bool UsePowerUp();
  bool InstantiatePowerUp(HouseCrankel* crankelInRoom, Room* room);

  std::uint32_t pointerEvents() const override { return kPointerClick; }
  void OnPointerClick(const PointerEvent&) override;

 private:
  BOOST_DESCRIBE_CLASS(PowerUpKnob, (), (powerUpImage, amountText, keyPCText, keyPCContainer, sparkEffect), (), ())
};

// The in-stage power-up panel: one knob per slotted power-up still owned, in slot order, lettered A, S, D, F, G,
// H, J. Open (full colour, taking touches) while the selected Crankel stands in a room, otherwise faded to
// CLOSED_ALPHA and untouchable; it opens only when it holds a knob.
class PowerUpPanel : public PowerUpPanelBase {
  CRANKELS_COMPONENT(PowerUpPanel)
 public:
  static constexpr float CLOSED_ALPHA = 0.25f;
  static constexpr const char* keyLetters = "ASDFGHJ";
  static inline PowerUpPanel* Instance = nullptr;

  TemplateRef knobTemplate;
  Handle<RectTransform> knobContainer;
  Handle<CanvasGroup> panelCanvasGroup;
  float topOffset = 0;
  float topNormalvalue = 0;
  std::vector<Handle<PowerUpKnob>> powerUpKnobs;

  void SetPowerUpKnobs(const std::vector<Handle<PowerUpSlot>>& slots);
  void SetPowerUpKnobsTutorial(const std::vector<Handle<PowerUpSlot>>& slots);
  // Destroys every knob.
  void ClearContainer();
  bool Opened() const override { return opened_; }
  void Open() override;
  void Close() override;
  void ForceClose() override { Close(); }
  void ActivateEffects(bool status);
  const std::vector<Handle<PowerUpKnob>>& GetPowerUpKnobs() const { return powerUpKnobs; }
  static std::string KeyLabel(std::size_t index);

 protected:
  void OnCreate() override;
  void OnDestroy() override;

 private:
  PowerUpKnob* MakeKnob();
  void SetTopEdge(float top) const;
  float ScreenAspect() const;

  bool opened_ = false;
  BOOST_DESCRIBE_CLASS(PowerUpPanel, (), (knobTemplate, knobContainer, panelCanvasGroup, topOffset, topNormalvalue), (),
                       ())
};

}  // namespace crankels

#pragma once
#include <array>
#include <boost/describe.hpp>

#include "engine/content/fields.h"
#include "engine/platform/input_events.h"
#include "engine/scene/component.h"

namespace crankels {

// The tap game's two power-ups as keys reach them; the tap game's controller implements it beside its stage.
class TapShortcuts {
 public:
  virtual ~TapShortcuts() = default;
  virtual void ActivateAOEDamage() = 0;
  virtual void ActivateDoubleDamage() = 0;
};

// Desktop keys for the stage's touch controls: Escape pauses, the digits 1 to 6 press the mutation cards, the
// letters A, S, D, F, G, H, J the power-up knobs, and in the tap game A and S its two power-ups. The game is played
// by touch: the component switches its own step off on its first frame and nothing switches it on again, so no key
// does anything during play. Its letters still name the knobs, and the tutorial still sets its two switches.
class InputPCManager : public Component {
  CRANKELS_COMPONENT(InputPCManager)
 public:
  static inline InputPCManager* Instance = nullptr;
  static constexpr std::array<Key, 6> numKeyCodes{Key::Digit1, Key::Digit2, Key::Digit3,
                                                  Key::Digit4, Key::Digit5, Key::Digit6};
  static constexpr std::array<Key, 7> letterKeyCodes{Key::A, Key::S, Key::D, Key::F, Key::G, Key::H, Key::J};
  static constexpr std::array<Key, 2> tapLetterKeyCodes{Key::A, Key::S};

  // The digits may press mutation cards; the letters may press power-up knobs.
  bool checkTransformation = false;
  bool checkPowerUps = false;

 protected:
  void OnCreate() override;
  void OnFirstFrame() override;
  void OnFrame() override;
  void OnDestroy() override;

 private:
  BOOST_DESCRIBE_CLASS(InputPCManager, (), (checkTransformation, checkPowerUps), (), ())
};

}  // namespace crankels

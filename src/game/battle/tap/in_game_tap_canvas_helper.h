#pragma once
#include <boost/describe.hpp>
#include <vector>

#include "engine/content/fields.h"
#include "engine/core/event.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"
#include "game/battle/display/in_game_canvas_helper.h"
#include "game/shell/localization_object.h"

namespace crankels {

// The display of the tap scenes: the stage display without the Crankels' parts, with the start panel shown before
// each level (its ready button starts it), the double-damage and area-damage buttons whose radial shade shows
// their cooldown, and the tip. It binds its own buttons on its first frame, to whichever stage controller is
// current when one is pressed, and drops every binding when destroyed.
class InGameTapCanvasHelper : public InGameCanvasHelper {
  CRANKELS_COMPONENT(InGameTapCanvasHelper)
 public:
  static constexpr const char* tipKey = "TapGame_TooHardMobile";

  Handle<SceneObject> startPanel;
  Handle<Button> doubleDamage;
  Handle<Button> aoeDamage;
  Handle<Image> doubleDamageCooldown;
  Handle<Image> aoeDamageCooldown;
  Handle<LocalizationObject> tipMessage;

  void ShowStartPanel(bool shown);

 protected:
  void OnFirstFrame() override;
  void OnDestroy() override;

 private:
  void BindTap();

  std::vector<Subscription> tapBindings_;

  BOOST_DESCRIBE_CLASS(InGameTapCanvasHelper, (InGameCanvasHelper),
                       (startPanel, doubleDamage, aoeDamage, doubleDamageCooldown, aoeDamageCooldown, tipMessage), (),
                       ())
};

}  // namespace crankels

/*
 * Enters the pop-ups, the scene loader and the widgets into the given type registry. Each string
 * equals its class name and is the name the type is known by in content, so it has to stay stable
 * when a class is renamed. A new interface component needs its own line here.
 */
#include "game/shell/shell_interface.h"

#include "game/shell/pop_ups.h"
#include "game/shell/scene_loader_helper.h"
#include "game/shell/widgets.h"

namespace crankels {

void RegisterShellInterfaceComponents(ComponentTypes& types) {
  types.Register<Message>("Message");
  types.Register<Confirmation>("Confirmation");
  types.Register<FloatingText>("FloatingText");
  types.Register<UIPopUpsManager>("UIPopUpsManager");
  types.Register<PopUpText>("PopUpText");
  types.Register<SceneLoaderHelper>("SceneLoaderHelper");
  types.Register<SimpleButtonAnimation>("SimpleButtonAnimation");
  types.Register<ButtonAnimationHelper>("ButtonAnimationHelper");
  types.Register<FillingBarUI>("FillingBarUI");
  types.Register<ScrollControl>("ScrollControl");
  types.Register<ScrollForMore>("ScrollForMore");
  types.Register<CircleCircumferenceMovement>("CircleCircumferenceMovement");
  types.Register<RectanglePerimeterMovement>("RectanglePerimeterMovement");
  types.Register<AvatarIcon>("AvatarIcon");
}

}  // namespace crankels

#include "game/shell/shell_interface.h"

#include "game/shell/pop_ups.h"
#include "game/shell/scene_loader_helper.h"

namespace crankels {

void RegisterShellInterfaceComponents(ComponentTypes& types) {
  types.Register<Message>("Message");
  types.Register<Confirmation>("Confirmation");
  types.Register<FloatingText>("FloatingText");
  types.Register<UIPopUpsManager>("UIPopUpsManager");
  types.Register<PopUpText>("PopUpText");
  types.Register<SceneLoaderHelper>("SceneLoaderHelper");
}

}  // namespace crankels

#include "game/menus/menu_components.h"

#include "engine/content/component_types.h"
#include "game/menus/main_menu_manager.h"
#include "game/menus/options_manager.h"

namespace crankels {

void RegisterMenuComponents(ComponentTypes& types) {
  types.Register<MainMenuManager>("MainMenuManager");
  types.Register<OptionsManager>("OptionsManager");
  types.Register<Options>("Options");
}

}  // namespace crankels

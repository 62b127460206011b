/*
 * Binds the component classes of the menus to the names under which the type registry knows them,
 * in a single call that needs nothing but the registry.
 */
#include "game/menus/menu_components.h"

#include "engine/content/component_types.h"
#include "game/menus/general_info_manager.h"
#include "game/menus/infinity_level_manager.h"
#include "game/menus/level_manager.h"
#include "game/menus/main_menu_manager.h"
#include "game/menus/menu_action.h"
#include "game/menus/options_manager.h"

namespace crankels {

// Each name is written out by hand beside its class, so a new menu component needs its own line
// here. Renaming a class does not change its string: the two have to be kept in step on purpose,
// together with whatever refers to the component by name.
void RegisterMenuComponents(ComponentTypes& types) {
  types.Register<MainMenuManager>("MainMenuManager");
  types.Register<OptionsManager>("OptionsManager");
  types.Register<Options>("Options");
  types.Register<LevelManager>("LevelManager");
  types.Register<Stage>("Stage");
  types.Register<InfinityLevelManager>("InfinityLevelManager");
  types.Register<InfinityLevelInfo>("InfinityLevelInfo");
  types.Register<InfinityLevelEnemies>("InfinityLevelEnemies");
  types.Register<GeneralInfoManager>("GeneralInfoManager");
  types.Register<CharacterInfo>("CharacterInfo");
  types.Register<PowerUpInfo>("PowerUpInfo");
  types.Register<CrankelCard>("CrankelCard");
  types.Register<EnemyCard>("EnemyCard");
  types.Register<EnemyCardLevel>("EnemyCardLevel");
  types.Register<PowerUpCard>("PowerUpCard");
  types.Register<PortraitIdle>("PortraitIdle");
  types.Register<PowerUpStore>("PowerUpStore");
  types.Register<PowerUpStoreItem>("PowerUpStoreItem");
  types.Register<PowerUpExtraSlot>("PowerUpExtraSlot");
  types.Register<MenuAction>("MenuAction");
}

}  // namespace crankels

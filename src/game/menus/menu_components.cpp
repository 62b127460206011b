#include "game/menus/menu_components.h"

#include "engine/content/component_types.h"
#include "game/menus/ad_spot_view.h"
#include "game/menus/leaderboard_panel.h"
#include "game/menus/leaderboard_widgets.h"
#include "game/menus/main_menu_manager.h"
#include "game/menus/options_manager.h"

namespace crankels {

void RegisterMenuComponents(ComponentTypes& types) {
  types.Register<MainMenuManager>("MainMenuManager");
  types.Register<OptionsManager>("OptionsManager");
  types.Register<AdSpotView>("AdSpotView");
  types.Register<LeaderboardPanel>("LeaderboardPanel");
  types.Register<TopPlayerInfo>("TopPlayerInfo");
  types.Register<LeaderboardRewards>("LeaderboardRewards");
  types.Register<LeaderboardRewardsReminder>("LeaderboardRewardsReminder");
  types.Register<Options>("Options");
}

}  // namespace crankels

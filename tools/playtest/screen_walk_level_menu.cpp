#include "game/player/player_data_manager.h"
#include "screen_walk_common.h"

namespace crankels::walk {

namespace {

// Gives the player some story progress, so that the endless modes open.
bool SomeStory(WalkContext&, std::string& error) {
  PlayerDataManager* data = PlayerDataManager::Instance;
  if (!data) {
    error = "there is no player data";
    return false;
  }
  data->UpdateStoryLevel({2, 0});
  data->UpdateInfiniteData({6, 0});
  data->SavePlayerData();
  return true;
}

}  // namespace

// The level menu: the modes, the gallery and the store, the story's levels, the tower and the options.
void AddLevelMenuSteps(std::vector<WalkStep>& steps) {
  steps.push_back({"LevelMenu", "modes", Nothing, {}});
  steps.push_back({"LevelMenu", "story_first", Taps({"Menu/Modes/Survival"}),
                   [](WalkContext& walk, std::string& error) { return TapAndWaitGone(walk, "Panel/Ok", error); }});
  steps.push_back(
      {"LevelMenu", "sudoku", Taps({"Menu/Modes/Sudoku"}), TapUntilHidden("Menu/Sudoku/Panel/Close", "Menu/Sudoku")});
  steps.push_back(
      {"LevelMenu", "gallery", Taps({"Menu/Gallery"}), TapUntilHidden("Info/Gallery/Panel/Close", "Info/Gallery")});
  steps.push_back({"LevelMenu", "crankels", Taps({"Menu/Gallery", "Info/Gallery/Panel/Crankels"}),
                   TapUntilHidden("Info/Characters/Panel/Close", "Info/Characters")});
  steps.push_back(
      {"LevelMenu", "visitors",
       Taps({"Menu/Gallery", "Info/Gallery/Panel/Enemies", "Info/Characters/Panel/EnemiesAlbum/Cards/Clock"}),
       TapUntilHidden("Info/Characters/Panel/Close", "Info/Characters")});
  steps.push_back({"LevelMenu", "power_ups", Taps({"Menu/Gallery", "Info/Gallery/Panel/PowerUps"}),
                   TapUntilHidden("Info/PowerUps/Panel/Close", "Info/PowerUps")});
  steps.push_back({"LevelMenu", "store", Taps({"Menu/Store"}), TapUntilHidden("Info/Store/Panel/Ready", "Info/Store")});
  steps.push_back({"LevelMenu", "levels",
                   [](WalkContext& walk, std::string& error) {
                     return SomeStory(walk, error) && Taps({"Menu/Modes/Story"})(walk, error);
                   },
                   TapUntilHidden("Menu/LevelSelect/Board/Close", "Menu/LevelSelect")});
  steps.push_back(
      {"LevelMenu", "tower", Taps({"Menu/Modes/Infinite"}), TapUntilHidden("Menu/Tower/Close", "Menu/Tower")});
  steps.push_back({"LevelMenu", "options",
                   [](WalkContext& walk, std::string& error) { return OpenOptions(walk, "Menu/Options", error); },
                   [](WalkContext& walk, std::string& error) { return TapAndWaitGone(walk, "Panel/Close", error); }});
}

}  // namespace crankels::walk

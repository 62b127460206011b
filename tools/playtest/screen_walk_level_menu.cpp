/*
 * Adds the level menu's screens to the walk, pairing a way in with a touch that leads out again.
 * Plain screens are described by object paths alone, through Taps and TapUntilHidden, while those
 * that need player data, an advertisement or a path known only at run time use lambdas that run
 * when the step is played. As the scene is loaded afresh for each step, every way in starts from
 * the menu and repeats the taps before it. Player data is different: SomeStory saves its progress,
 * so the order of the steps matters.
 */
#include "engine/scene/world.h"
#include "game/menus/level_manager.h"
#include "game/menus/power_up_store.h"
#include "game/player/player_data_manager.h"
#include "screen_checks.h"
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
  // Comes after both updates so that one save covers them.
  data->SavePlayerData();
  return true;
}

// Waits for the video button, which comes up once the menus' advertisement is ready.
bool VideoOffered(WalkContext& walk, std::string& error) {
  // Finds the button anew on each check, and a missing button counts the same as a hidden one, so
  // the wait simply goes on until its limit.
  const auto shown = [&] {
    const SceneObject* video = walk.game.world().Find("Menu/Reward");
    return video && video->activeInHierarchy();
  };
  if (walk.player.RunUntil(shown, 10.0f)) return true;
  error = "the video button did not come up";
  return false;
}

}  // namespace

// The level menu: the modes, the gallery and the store, the story's levels, the tower and the options.
void AddLevelMenuSteps(std::vector<WalkStep>& steps) {
  steps.push_back({"LevelMenu", "modes", Nothing, {}});
  // Has to stay ahead of the steps that call SomeStory: it shows the pop-up that answers a tap on
  // an endless mode while the story has no progress.
  steps.push_back({"LevelMenu", "story_first", Taps({"Menu/Modes/Survival"}),
                   [](WalkContext& walk, std::string& error) { return TapAndWaitGone(walk, "Panel/Ok", error); }});
  steps.push_back(
      {"LevelMenu", "sudoku", Taps({"Menu/Modes/Sudoku"}), TapUntilHidden("Menu/Sudoku/Panel/Close", "Menu/Sudoku")});
  steps.push_back(
      {"LevelMenu", "gallery", Taps({"Menu/Gallery"}), TapUntilHidden("Info/Gallery/Panel/Close", "Info/Gallery")});
  // The crankels and visitors steps end in the same Info/Characters panel, so they share its close
  // button. Leaving checks that panel only, not the gallery it was reached through.
  steps.push_back({"LevelMenu", "crankels", Taps({"Menu/Gallery", "Info/Gallery/Panel/Crankels"}),
                   TapUntilHidden("Info/Characters/Panel/Close", "Info/Characters")});
  steps.push_back(
      {"LevelMenu", "visitors",
       Taps({"Menu/Gallery", "Info/Gallery/Panel/Enemies", "Info/Characters/Panel/EnemiesAlbum/Cards/Clock"}),
       TapUntilHidden("Info/Characters/Panel/Close", "Info/Characters")});
  steps.push_back({"LevelMenu", "power_ups", Taps({"Menu/Gallery", "Info/Gallery/Panel/PowerUps"}),
                   TapUntilHidden("Info/PowerUps/Panel/Close", "Info/PowerUps")});
  steps.push_back({"LevelMenu", "store", Taps({"Menu/Store"}), TapUntilHidden("Info/Store/Panel/Ready", "Info/Store")});
  // A power-up's description, from the button beside its price.
  steps.push_back({"LevelMenu", "store_info",
                   [](WalkContext& walk, std::string& error) {
                     // Taps only builds a move, so it is called at once here. The frames it runs
                     // after the touch give the store time to open before its items are looked up.
                     if (!Taps({"Menu/Store"})(walk, error)) return false;
                     const auto items = walk.game.world().FindComponents<PowerUpStoreItem>();
                     if (items.empty()) {
                       error = "the store shows no power-up";
                       return false;
                     }
                     // The item's place in the store is not written down here, so its path is
                     // worked out from the object: an item at A/B has its button tapped at
                     // A/B/Info.
                     return Tap(walk, ObjectPath(items.front()->object()) + "/Info", error);
                   },
                   TapUntilHidden("Info/Store/Panel/Ready", "Info/Store")});
  steps.push_back({"LevelMenu", "levels",
                   [](WalkContext& walk, std::string& error) {
                     return SomeStory(walk, error) && Taps({"Menu/Modes/Story"})(walk, error);
                   },
                   TapUntilHidden("Menu/LevelSelect/Board/Close", "Menu/LevelSelect")});
  // The video button beside the story's levels, the question it asks, and the power-up it gave.
  steps.push_back({"LevelMenu", "levels_video",
                   [](WalkContext& walk, std::string& error) {
                     // The button is awaited before the story's levels are opened, so that it is
                     // ready when the picture is taken. The chain stops at the first failure,
                     // which leaves that move's reason in `error`.
                     return SomeStory(walk, error) && VideoOffered(walk, error) &&
                            Taps({"Menu/Modes/Story"})(walk, error);
                   },
                   TapUntilHidden("Menu/LevelSelect/Board/Close", "Menu/LevelSelect")});
  steps.push_back({"LevelMenu", "video_question",
                   [](WalkContext& walk, std::string& error) {
                     return VideoOffered(walk, error) && Tap(walk, "Menu/Reward", error);
                   },
                   [](WalkContext& walk, std::string& error) { return TapAndWaitGone(walk, "Panel/No", error); }});
  steps.push_back({"LevelMenu", "video_reward",
                   [](WalkContext& walk, std::string& error) {
                     // A missing menu object and a menu without the component both end as a null
                     // manager, so one test covers them.
                     SceneObject* menu = walk.game.world().Find("Menu");
                     LevelManager* manager = menu ? menu->GetComponent<LevelManager>() : nullptr;
                     if (!manager || !PlayerDataManager::Instance) {
                       error = "the scene has no LevelManager or player data";
                       return false;
                     }
                     // As the advertisement's end gives it.
                     manager->RewardItemToPlayer();
                     return true;
                   },
                   TapUntilHidden("Menu/RewardPanel/Panel/Close", "Menu/RewardPanel")});
  // Does not call SomeStory itself: it counts on the progress saved by the levels steps above,
  // without which the endless mode stays closed. Moved ahead of them, or run alone for a new
  // player, it would not reach the tower.
  steps.push_back(
      {"LevelMenu", "tower", Taps({"Menu/Modes/Infinite"}), TapUntilHidden("Menu/Tower/Close", "Menu/Tower")});
  // The lambdas only fill in the path, because a step's moves take just the walk and the error.
  steps.push_back({"LevelMenu", "options",
                   [](WalkContext& walk, std::string& error) { return OpenOptions(walk, "Menu/Options", error); },
                   [](WalkContext& walk, std::string& error) { return TapAndWaitGone(walk, "Panel/Close", error); }});
}

}  // namespace crankels::walk

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <random>

#include "engine/scene/scene_object.h"
#include "engine/ui/draw_list.h"
#include "engine/ui/touch_driver.h"
#include "game/data/data_between_scenes.h"
#include "game/menus/main_menu_manager.h"
#include "host/app/game_app.h"

// The way from the main menu into the level menu and on into its modes, by touch on the real content.

namespace crankels {
namespace {

class Journey {
 public:
  Journey() {
    std::random_device device;
    folder_ = std::filesystem::temp_directory_path() / ("crankels-journey-" + std::to_string(device()));
    DataBetweenScenes::Reset();
    GameOptions options;
    const char* content = std::getenv("CRANKELS_CONTENT");
    options.contentDir = content ? content : "content";
    options.dataDir = folder_;
    options.backend = "off";
    options.language = "English";
    app_ = std::make_unique<GameApp>(options, resources_);
    app_->Feed({}, {1280, 720});
    std::string error;
    EXPECT_TRUE(app_->Start(error)) << error;
    // The opening film has been seen, so Play goes straight to the level menu.
    app_->preferences().SetInt(MainMenuManager::seenCinematicKey, 1);
    player_ = std::make_unique<Player>(app_->world(), app_->ui());
    player_->Frame(3);
  }
  ~Journey() {
    app_.reset();
    DataBetweenScenes::Reset();
    std::error_code error;
    std::filesystem::remove_all(folder_, error);
  }
  Journey(const Journey&) = delete;
  Journey& operator=(const Journey&) = delete;

  void Tap(const std::string& path) { ASSERT_TRUE(player_->Tap(path)) << player_->error(); }
  bool Reaches(const std::string& path) {
    return player_->RunUntil([&] { return app_->world().Find(path) != nullptr; }, 5.0f);
  }

 private:
  FixedUiResources resources_;
  std::filesystem::path folder_;
  std::unique_ptr<GameApp> app_;
  std::unique_ptr<Player> player_;
};

TEST(LevelMenuJourney, PlayLeadsToTheLevelMenuAndTheSudokuComesBackToIt) {
  Journey game;
  ASSERT_TRUE(game.Reaches("Menu/Main/Play"));
  game.Tap("Menu/Main/Play");
  ASSERT_TRUE(game.Reaches("Menu/Modes/Sudoku")) << "Play opens the level menu";
  game.Tap("Menu/Modes/Sudoku");
  game.Tap("Menu/Sudoku/Panel/Play");
  ASSERT_TRUE(game.Reaches("Sudoku/Quit"));
  EXPECT_FALSE(DataBetweenScenes::SudokuContinue);
  game.Tap("Sudoku/Quit");
  ASSERT_TRUE(game.Reaches("Menu/Modes/Sudoku")) << "leaving the Sudoku comes back to the level menu";
  // The quit game was kept, so the panel now offers to continue it.
  game.Tap("Menu/Modes/Sudoku");
  game.Tap("Menu/Sudoku/Panel/Continue");
  ASSERT_TRUE(game.Reaches("Sudoku/Quit"));
  EXPECT_TRUE(DataBetweenScenes::SudokuContinue);
}

TEST(LevelMenuJourney, TheFirstStoryLevelOpensTheFirstStage) {
  Journey game;
  // A newcomer meets the tutorial first (its own journey); this player has been through it.
  DataBetweenScenes::PlayedTutorial = true;
  ASSERT_TRUE(game.Reaches("Menu/Main/Play"));
  game.Tap("Menu/Main/Play");
  ASSERT_TRUE(game.Reaches("Menu/Modes/Story"));
  game.Tap("Menu/Modes/Story");
  game.Tap("Menu/LevelSelect/Stages/Stage1");
  game.Tap("Menu/LevelSelect/Board/Levels/Grid/Level1");
  game.Tap("Menu/LevelSelect/Board/Start");
  ASSERT_TRUE(game.Reaches("House")) << "the first stage's scene is loaded";
  EXPECT_EQ(DataBetweenScenes::Mode, GameMode::Story);
  EXPECT_EQ(DataBetweenScenes::StageNumber, 0);
  EXPECT_EQ(DataBetweenScenes::LevelNumber, 0);
}

}  // namespace
}  // namespace crankels

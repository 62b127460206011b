/*
 * Walks from the main menu into the level menu and its modes by tapping objects named by path. A
 * Journey owns one running game with a fresh data folder and the film marked as seen; a test waits
 * for an object, taps it, and then checks the scene or the static values that carry a choice from
 * one scene to the next. Two tests first change the player's saved data through PlayerDataManager,
 * and do so before Play is tapped, so that the menus open on it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <vector>

#include "engine/scene/scene_object.h"
#include "engine/ui/draw_list.h"
#include "engine/ui/touch_driver.h"
#include "game/battle/powerups/power_up_panel.h"
#include "game/battle/selection/char_select_manager.h"
#include "game/battle/stage/game_manager.h"
#include "game/data/data_between_scenes.h"
#include "game/menus/infinity_level_manager.h"
#include "game/menus/main_menu_manager.h"
#include "game/menus/power_up_store.h"
#include "game/player/player_data_manager.h"
#include "game/shell/pop_ups.h"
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
    // The environment variable wins; without it the content is looked for under the working
    // directory.
    options.contentDir = content ? content : "content";
    options.dataDir = folder_;
    options.backend = "off";
    options.language = "English";
    app_ = std::make_unique<GameApp>(options, resources_);
    app_->Feed({}, {1280, 720});
    std::string error;
    // EXPECT and not ASSERT: a fatal check returns from its function in a way that a constructor
    // doesn't allow.
    EXPECT_TRUE(app_->Start(error)) << error;
    // The opening film has been seen, so Play goes straight to the level menu.
    app_->preferences().SetInt(MainMenuManager::seenCinematicKey, 1);
    player_ = std::make_unique<Player>(app_->world(), app_->ui());
    player_->Frame(3);
  }
  ~Journey() {
    // The game is ended before its folder is removed, and the static values are cleared for the
    // next test in this process.
    app_.reset();
    DataBetweenScenes::Reset();
    std::error_code error;
    std::filesystem::remove_all(folder_, error);
  }
  Journey(const Journey&) = delete;
  Journey& operator=(const Journey&) = delete;

  // A failed ASSERT leaves only this function, so the test itself goes on with its next step.
  void Tap(const std::string& path) { ASSERT_TRUE(player_->Tap(path)) << player_->error(); }
  World& world() { return app_->world(); }
  UiSystem& ui() { return app_->ui(); }
  Player& player() { return *player_; }
  bool Reaches(const std::string& path) {
    // Being found is enough: the object may still be inactive.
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
  // A new game leaves the flag off; the second visit goes through Continue and must turn it on.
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
  ASSERT_TRUE(game.Reaches("Menu/Main/Play"));
  game.Tap("Menu/Main/Play");
  ASSERT_TRUE(game.Reaches("Menu/Modes/Story"));
  game.Tap("Menu/Modes/Story");
  game.Tap("Menu/LevelSelect/Stages/Stage1");
  game.Tap("Menu/LevelSelect/Board/Levels/Grid/Level1");
  game.Tap("Menu/LevelSelect/Board/Start");
  ASSERT_TRUE(game.Reaches("House")) << "the first stage's scene is loaded";
  EXPECT_EQ(DataBetweenScenes::Mode, GameMode::Story);
  // Stages and levels count from 0 here, so Stage1 and Level1 give 0 and 0.
  EXPECT_EQ(DataBetweenScenes::StageNumber, 0);
  EXPECT_EQ(DataBetweenScenes::LevelNumber, 0);
}

// The numbers the tower's floors show, from the top floor down.
std::vector<int> Floors(const InfinityLevelManager& tower) {
  // Pairs of height and number, because the order of the list need not be the order on the screen.
  // Handles whose row is gone are skipped. Rows at heights -200, 0 and -100 with the numbers 9999,
  // 10001 and 10000 come out as 10001, 10000, 9999.
  std::vector<std::pair<float, int>> rows;
  for (const auto& handle : tower.levels)
    if (const InfinityLevelInfo* row = handle.get())
      rows.push_back({row->rectTransform->anchoredPosition.y, row->currentLevel});
  std::sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
  std::vector<int> numbers;
  for (const auto& row : rows) numbers.push_back(row.second);
  return numbers;
}

TEST(LevelMenuJourney, ATowerOfTenThousandLevelsScrollsByFingerWithFiveFloors) {
  Journey game;
  ASSERT_TRUE(game.Reaches("Menu/Main/Play"));
  // Read only after the menu has been reached, when the game has set it.
  PlayerDataManager* data = PlayerDataManager::Instance;
  ASSERT_NE(data, nullptr);
  data->UpdateStoryLevel({1, 0});
  // The stored level counts from 0: 9999 is shown as floor 10000, with the locked 10001 above it.
  data->UpdateInfiniteData({9999, 1});
  data->SavePlayerData();
  game.Tap("Menu/Main/Play");
  ASSERT_TRUE(game.Reaches("Menu/Modes/Infinite"));
  game.Tap("Menu/Modes/Infinite");
  game.player().Frame(3);
  SceneObject* object = game.world().Find("Menu/Tower");
  ASSERT_NE(object, nullptr);
  const InfinityLevelManager* tower = object->GetComponent<InfinityLevelManager>();
  ASSERT_NE(tower, nullptr);
  EXPECT_EQ(Floors(*tower), (std::vector<int>{10001, 10000, 9999, 9998, 9997}))
      << "the locked next level on top, the current one, and the finished ones below";

  // Swipes up bring the finished levels below into view, five floors at a time, in order.
  ScrollView* scroll = tower->scrollView.get();
  ASSERT_NE(scroll, nullptr);
  const std::optional<glm::vec2> centre = game.ui().ScreenCenter(scroll->object());
  ASSERT_TRUE(centre.has_value());
  // The highest floor at the last look. Each swipe must bring a lower one, and the swipe back at
  // the end a higher one.
  int top = 10001;
  for (int swipe = 0; swipe < 6; ++swipe) {
    // Drags 300 pixels across the centre of the list. The wait after it has a condition that never
    // holds, so it runs for its full 1.5 s.
    game.player().DragAt(*centre + glm::vec2(0, 150), *centre - glm::vec2(0, 150), 8);
    game.player().RunUntil([] { return false; }, 1.5f);  // the fling runs out
    const std::vector<int> shown = Floors(*tower);
    ASSERT_EQ(shown.size(), 5u);
    // No gap and no repeat: the same few rows serve the whole tower, so each must be renumbered to
    // follow its neighbour as it scrolls.
    for (std::size_t i = 1; i < shown.size(); ++i) ASSERT_EQ(shown[i], shown[i - 1] - 1) << "swipe " << swipe;
    EXPECT_LT(shown.front(), top) << "swipe " << swipe << " went further down";
    top = shown.front();
  }
  // Counts the rows under the tower object itself, not the list that Floors reads, so a row made
  // but missing from that list would show up here.
  std::vector<InfinityLevelInfo*> rows;
  object->GetComponentsInChildren(rows, true);
  EXPECT_EQ(rows.size(), 5u) << "no floor is made beyond the five";

  // A swipe down goes back up the tower.
  game.player().DragAt(*centre - glm::vec2(0, 150), *centre + glm::vec2(0, 150), 8);
  game.player().RunUntil([] { return false; }, 1.5f);
  EXPECT_GT(Floors(*tower).front(), top);
}

TEST(LevelMenuJourney, APowerUpBoughtInTheStoreIsOnAKnobInTheNextLevel) {
  Journey game;
  ASSERT_TRUE(game.Reaches("Menu/Main/Play"));
  PlayerDataManager* data = PlayerDataManager::Instance;
  ASSERT_NE(data, nullptr);
  // The call takes a difference: a player with 120 coins is given 380, so the total is 500
  // whatever the profile started with.
  data->UpdateMoneyQuantity(500 - data->GetMoneyQuantity());
  data->SavePlayerData();
  game.Tap("Menu/Main/Play");
  ASSERT_TRUE(game.Reaches("Menu/Store"));

  // The first power-up on the store's shelf, bought once.
  game.Tap("Menu/Store");
  game.player().Frame(2);
  const SceneObject* cells = game.world().Find("Info/Store/Panel/View/Cells");
  // Stops here when the shelf is empty, as front() needs at least one child.
  ASSERT_TRUE(cells && !cells->children().empty());
  const PowerUpStoreItem* cell = cells->children().front()->GetComponent<PowerUpStoreItem>();
  ASSERT_NE(cell, nullptr);
  // Kept by value, to find the matching knob long after the store has been closed.
  const PowerUpTypeID bought = cell->powerUpType;
  game.Tap("Info/Store/Panel/View/Cells/" + cells->children().front()->name() + "/Buy");
  game.Tap("Info/Store/Panel/Ready");
  game.player().Frame(2);
  EXPECT_EQ(data->CheckPowerUpQuantity(bought), 1);
  EXPECT_LT(data->GetMoneyQuantity(), 500);

  game.Tap("Menu/Modes/Story");
  game.Tap("Menu/LevelSelect/Stages/Stage1");
  game.Tap("Menu/LevelSelect/Board/Levels/Grid/Level1");
  game.Tap("Menu/LevelSelect/Board/Start");
  // The level-information panel, once the stage has read the player's data.
  ASSERT_TRUE(game.player().RunUntil(
      [] {
        // Both managers are looked up again on every try, since they may not exist until the stage
        // is loaded. The loading count must be 0 as well, because an overlay would lie over the
        // button tapped next.
        const CharSelectManager* panel = CharSelectManager::Instance;
        const UIPopUpsManager* popUps = UIPopUpsManager::Instance();
        return panel && panel->charSelect && panel->charSelect->activeInHierarchy() && popUps &&
               popUps->loadingCount() == 0;
      },
      8.0f));
  game.Tap("CharSelect/Panel/Continue");
  // The first level fills the open slots with what the player owns; the ready button takes them in.
  ASSERT_TRUE(game.player().RunUntil(
      [&] {
        const SceneObject* ready = game.world().Find("PowerUpSelect/Panel/Ready");
        const UIPopUpsManager* popUps = UIPopUpsManager::Instance();
        return ready && ready->activeInHierarchy() && popUps && popUps->loadingCount() == 0;
      },
      5.0f));
  game.player().Frame(30);
  game.Tap("PowerUpSelect/Panel/Ready");
  ASSERT_TRUE(
      game.player().RunUntil([] { return GameManager::Instance() && GameManager::Instance()->IsGameRunning(); }, 8.0f));
  game.player().Frame(10);
  // Stays null when no knob has the bought type, which the check after the loop reports.
  const PowerUpKnob* found = nullptr;
  for (const PowerUpKnob* knob : game.world().FindComponents<PowerUpKnob>())
    if (knob->powerUpType == bought) found = knob;
  ASSERT_NE(found, nullptr) << "the bought power-up has a knob";
  EXPECT_EQ(found->currentAmount, 1);
  EXPECT_EQ(found->amountText->text, "1");
}

}  // namespace
}  // namespace crankels

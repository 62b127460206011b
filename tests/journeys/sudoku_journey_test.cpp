/*
 * Plays the Sudoku scene end to end through taps, with the app running on a throwaway data folder.
 * One test solves the board and follows the payout, the cleared save and the finish menu; the
 * other quits midway and starts a second app on the same folder to compare the restored board.
 * Taps go in by object path, while results are read straight from the board and the manager
 * singletons. Those singletons and the scene-to-scene settings are static, so each game sets its
 * settings before the app starts.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <random>
#include <string>

#include "engine/scene/scene_object.h"
#include "engine/ui/draw_list.h"
#include "engine/ui/touch_driver.h"
#include "game/data/data_between_scenes.h"
#include "game/player/player_data_manager.h"
#include "game/sudoku/sudoku_board.h"
#include "game/sudoku/sudoku_cell.h"
#include "game/sudoku/sudoku_play_manager.h"
#include "game/sudoku/sudoku_reward.h"
#include "host/app/game_app.h"

namespace crankels {
namespace {

// A player's data folder that lives as long as the journey, across restarts of the app.
class DataFolderOnDisk {
 public:
  DataFolderOnDisk() {
    // A random suffix keeps runs from sharing a folder, so no run picks up another's saved game.
    std::random_device device;
    path_ = std::filesystem::temp_directory_path() / ("crankels-journey-" + std::to_string(device()));
  }
  ~DataFolderOnDisk() {
    // With an error code, a failed removal is ignored instead of throwing out of a destructor,
    // which would end the process.
    std::error_code error;
    std::filesystem::remove_all(path_, error);
  }
  // A copy would delete the same folder a second time, possibly while a game still uses it.
  DataFolderOnDisk(const DataFolderOnDisk&) = delete;
  DataFolderOnDisk& operator=(const DataFolderOnDisk&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// The game as a phone runs it, started on the Sudoku scene with the real content, and a player's fingers on it.
struct RunningGame {
  RunningGame(const std::filesystem::path& data, bool continueSaved) {
    // Both values outlast a game in the same process, so they are set every time, before Start
    // loads the scene.
    DataBetweenScenes::SudokuDifficulty = 0;
    DataBetweenScenes::SudokuContinue = continueSaved;
    GameOptions options;
    const char* content = std::getenv("CRANKELS_CONTENT");
    options.contentDir = content ? content : "content";
    options.dataDir = data;
    options.scene = "Sudoku";
    app = std::make_unique<GameApp>(options, resources);
    std::string error;
    started = app->Start(error);
    // gtest's ASSERT macros return from the function and cannot be used in a constructor, so the
    // result is also kept in started for the test to assert.
    EXPECT_TRUE(started) << error;
    app->Feed({}, {1280.0f, 720.0f});
    player = std::make_unique<Player>(app->world(), app->ui());
    player->Frame(3);
  }
  ~RunningGame() { DataBetweenScenes::SudokuContinue = false; }

  SudokuBoard& board() const { return *SudokuPlayManager::Instance->board.get(); }
  // Box indices come from integer division: row 4, column 7 gives "Sudoku/Board/Box12/47".
  static std::string CellPath(int row, int column) {
    return "Sudoku/Board/Box" + std::to_string(row / 3) + std::to_string(column / 3) + "/" + std::to_string(row) +
           std::to_string(column);
  }
  static std::string DigitPath(int digit) {
    return digit == 0 ? "Sudoku/Digits/Erase" : "Sudoku/Digits/D" + std::to_string(digit);
  }
  // A failed ASSERT here leaves only Tap; the calling test carries on with its next line.
  void Tap(const std::string& path) const { ASSERT_TRUE(player->Tap(path)) << player->error(); }
  // The first cell the player may fill, in row-major order.
  std::pair<int, int> EmptyCell(int skip = 0) const {
    // Skip counts down only at cells that are not original, so 0 gives the first such cell and 1
    // the second. Cells the player has already filled still count.
    for (int row = 0; row < 9; ++row)
      for (int column = 0; column < 9; ++column)
        if (!board().game().cell(row, column).original && skip-- == 0) return {row, column};
    return {-1, -1};
  }

  // Members are destroyed in reverse order: the player goes before the app whose world it was
  // given, and the app before the resources.
  FixedUiResources resources;
  std::unique_ptr<GameApp> app;
  std::unique_ptr<Player> player;
  bool started = false;
};

TEST(SudokuJourney, SolvingByTouchPaysOnceAndClearsTheSavedGame) {
  // Declared before the game, so the folder is removed only after the app is gone.
  DataFolderOnDisk data;
  RunningGame game(data.path(), false);
  ASSERT_TRUE(game.started);
  ASSERT_NE(SudokuPlayManager::Instance, nullptr);
  ASSERT_NE(PlayerDataManager::Instance, nullptr);
  const int before = PlayerDataManager::Instance->GetMoneyQuantity();
  const SudokuBoard& board = game.board();
  const SudokuGrid solution = board.game().grid();

  // Digits do nothing before a cell is chosen.
  const SudokuSavedGame untouched = board.game().Save();
  game.Tap(RunningGame::DigitPath(1));
  EXPECT_EQ(board.game().Save(), untouched);

  for (int row = 0; row < 9; ++row) {
    for (int column = 0; column < 9; ++column) {
      if (board.game().cell(row, column).original) continue;
      // The digit goes to the chosen cell, so the cell is tapped first.
      game.Tap(RunningGame::CellPath(row, column));
      game.Tap(RunningGame::DigitPath(solution[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)]));
    }
  }
  ASSERT_TRUE(board.finished());
  const int paid = SudokuReward(board.difficulty, SudokuPlayManager::Instance->prizeBase);
  EXPECT_EQ(PlayerDataManager::Instance->GetMoneyQuantity(), before + paid);
  EXPECT_TRUE(PlayerDataManager::Instance->GetSudokuCells().empty());

  SceneObject* finish = game.app->world().Find("Sudoku/Finish");
  ASSERT_NE(finish, nullptr);
  // The money is already paid while the menu is still hidden; it has two seconds to appear.
  EXPECT_FALSE(finish->activeSelf());
  ASSERT_TRUE(game.player->RunUntil([&] { return finish->activeSelf(); }, 2.0f));
  EXPECT_EQ(game.app->world().Find("Sudoku/Finish/Panel/Reward")->GetComponent<Label>()->text, std::to_string(paid));

  // After the finish the menu covers the board and its digits, and nothing pays again.
  EXPECT_FALSE(game.player->Tap(RunningGame::DigitPath(0)));
  game.Tap("Sudoku/Finish/Panel/Continue");
  game.player->Frame(5);
  EXPECT_EQ(PlayerDataManager::Instance->GetMoneyQuantity(), before + paid);
}

TEST(SudokuJourney, QuittingWithMarksAndRestartingContinuesTheSameBoard) {
  DataFolderOnDisk data;
  SudokuSavedGame atQuit;
  std::pair<int, int> marked;
  std::pair<int, int> filled;
  {
    // The inner scope destroys the first app before the second opens the same folder.
    RunningGame game(data.path(), false);
    ASSERT_TRUE(game.started);
    marked = game.EmptyCell(0);
    filled = game.EmptyCell(1);
    game.Tap(RunningGame::CellPath(marked.first, marked.second));
    game.Tap("Sudoku/Notes");
    game.Tap(RunningGame::DigitPath(3));
    game.Tap(RunningGame::DigitPath(7));
    game.Tap(RunningGame::DigitPath(5));
    game.Tap(RunningGame::DigitPath(5));  // a second press takes the mark away
    // Leaves note mode, so the 4 below is entered as a value and not as a mark.
    game.Tap("Sudoku/Notes");
    game.Tap(RunningGame::CellPath(filled.first, filled.second));
    game.Tap(RunningGame::DigitPath(4));
    atQuit = game.board().game().Save();
    const auto& marks = game.board().game().cell(marked.first, marked.second).noteNumbers;
    // Marks are indexed by digit minus one: 3 is at 2, 7 at 6, and the twice-pressed 5 at 4.
    EXPECT_TRUE(marks[2] && marks[6] && !marks[4]);
    EXPECT_EQ(game.board().game().cell(filled.first, filled.second).value, 4);
    game.Tap("Sudoku/Quit");
    game.player->Frame(5);
  }
  RunningGame again(data.path(), true);
  ASSERT_TRUE(again.started);
  const SudokuBoard& board = again.board();
  EXPECT_EQ(board.game().Save(), atQuit);
  EXPECT_EQ(board.difficulty, atQuit.difficulty);
  // The marked cell shows its marks as faces, as it was left.
  const SudokuCell* cell = board.At(marked.first, marked.second);
  ASSERT_NE(cell, nullptr);
  EXPECT_TRUE(cell->ShowsMarks());
  EXPECT_EQ(cell->notes[2]->sprite, SudokuPlayManager::Instance->Avatar(3));
  EXPECT_TRUE(cell->notes[2]->enabled());
  EXPECT_FALSE(cell->notes[4]->enabled());
  // The continued game plays on.
  again.Tap(RunningGame::CellPath(filled.first, filled.second));
  again.Tap(RunningGame::DigitPath(0));
  EXPECT_EQ(board.game().cell(filled.first, filled.second).value, 0);
}

}  // namespace
}  // namespace crankels

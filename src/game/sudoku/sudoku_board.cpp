/*
 * Connects the Sudoku scene's cells to the game rules held in game_. The first frame settles which
 * game is played, builds the cells from it and picks pictures or digits as their display. After
 * that, cells send every value and mark through UpdatePuzzle and UpdateMark and copy the record
 * back from game(), so game_ holds the state and the cells only show it. The cells list is in
 * row-major order, which lookup and error marking depend on.
 */
#include "game/sudoku/sudoku_board.h"

#include "engine/core/log.h"
#include "engine/platform/preferences.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "game/data/data_between_scenes.h"
#include "game/player/player_data_manager.h"
#include "game/sudoku/sudoku_cell.h"
#include "game/sudoku/sudoku_play_manager.h"

namespace crankels {

void SudokuBoard::OnFirstFrame() {
  cells.clear();
  SudokuSavedGame saved;
  if (const PlayerDataManager* data = PlayerDataManager::Instance) {
    saved.difficulty = data->GetSudokuDifficulty();
    saved.cells = data->GetSudokuCells();
  } else if (DataBetweenScenes::SudokuContinue) {
    Log::Error("Sudoku: no player data to continue from; a new game starts");
  }
  // A scene started on its own has nothing handed over and plays the board's own difficulty.
  const int handedOver = DataBetweenScenes::SudokuDifficulty > 0 ? DataBetweenScenes::SudokuDifficulty : difficulty;
  game_ = SudokuGame::Start(DataBetweenScenes::SudokuContinue, saved, handedOver, world().random());
  difficulty = game_.difficulty();
  // A dropped save was not sound: what the cells show is a new game.
  const bool continued = DataBetweenScenes::SudokuContinue && game_.grid() == SudokuGrid{};
  CreateButtons(continued);
  const Preferences* preferences = world().service<Preferences>();
  const bool digits = preferences && preferences->GetInt(SudokuPlayManager::classicModeKey, 0) == 1;
  for (SudokuCell* cell : cells) cell->ActivateNumbersMode(digits);
}

// Integer division picks the box: row 4, column 7 gives squares[1][2], which is square12.
SceneObject* SudokuBoard::Square(int row, int column) const {
  const Handle<SceneObject>* squares[3][3] = {
      {&square00, &square01, &square02}, {&square10, &square11, &square12}, {&square20, &square21, &square22}};
  return squares[row / 3][column / 3]->get();
}

void SudokuBoard::CreateButtons(bool continued) {
  for (int row = 0; row < sudokuSize; ++row) {
    for (int column = 0; column < sudokuSize; ++column) {
      SceneObject* box = Square(row, column);
      SceneObject* made = cellTemplate.Instantiate(world(), box, &object().scene());
      SudokuCell* cell = made ? made->GetComponent<SudokuCell>() : nullptr;
      // The first failure ends the whole build, so the error is logged once and cells stays
      // shorter than the grid.
      if (!cell) {
        Log::Error("Sudoku: the cell template '{}' makes no SudokuCell", cellTemplate.path);
        return;
      }
      made->SetName(std::to_string(row) + std::to_string(column));
      cells.push_back(cell);
      // A continued cell needs its full record, with marks and the given flag; a new one needs
      // just its puzzle digit.
      if (continued)
        cell->SetValues(*this, game_.cell(row, column));
      else
        cell->SetValues(row, column, game_.puzzle()[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)],
                        *this);
    }
  }
}

// Row 4, column 7 is index 4 * 9 + 7 = 43. Only the combined index is checked, so the column
// itself must be in range.
SudokuCell* SudokuBoard::At(int row, int column) const {
  const auto index = static_cast<std::size_t>(row * sudokuSize + column);
  return index < cells.size() ? cells[index] : nullptr;
}

bool SudokuBoard::UpdatePuzzle(int row, int column, int value) { return !finished_ && game_.Enter(row, column, value); }

bool SudokuBoard::UpdateMark(int row, int column, int digit) { return !finished_ && game_.Mark(row, column, digit); }

void SudokuBoard::CheckComplete() {
  if (finished_ || !game_.CheckComplete()) return;
  // Set before the manager is called, so anything that reaches back into the board during
  // FinishGame already finds it closed to changes.
  finished_ = true;
  if (SudokuPlayManager* manager = SudokuPlayManager::Instance) manager->FinishGame();
}

void SudokuBoard::CheckForErrors() {
  // The result is indexed like cells. A wrong colour from an earlier check is not undone here;
  // ResetCellsColor does that.
  const auto wrong = game_.FindErrors();
  for (std::size_t i = 0; i < cells.size(); ++i) {
    cells[i]->DeselectOnCheck();
    if (wrong[i]) cells[i]->ToggleColor(false);
  }
}

void SudokuBoard::ResetCellsColor() {
  for (SudokuCell* cell : cells) cell->ToggleColor(true);
}

}  // namespace crankels

#pragma once
#include <array>
#include <vector>

#include "engine/content/fields.h"
#include "engine/content/template_ref.h"
#include "engine/scene/component.h"
#include "game/sudoku/sudoku_game.h"

namespace crankels {

class SudokuCell;

// The Sudoku scene's board: on its first frame it starts the game (a new one of the handed-over difficulty, or
// the saved one when asked to continue and the save is sound), builds the 81 cells from the cell template into
// the nine box containers and names them by row and column ("00" to "88"). Every value and mark goes through
// its game, so the cells, the puzzle and the filled count agree; a full valid board finishes the game once.
class SudokuBoard : public Component {
  CRANKELS_COMPONENT(SudokuBoard)
 public:
  Handle<SceneObject> square00, square01, square02, square10, square11, square12, square20, square21, square22;
  TemplateRef cellTemplate;
  // Used when nothing was handed over (the scene started on its own).
  int difficulty = 15;
  std::vector<SudokuCell*> cells;

  const SudokuGame& game() const { return game_; }
  SudokuCell* At(int row, int column) const;

  // Value and mark changes of a cell; false when the game refused them.
  bool UpdatePuzzle(int row, int column, int value);
  bool UpdateMark(int row, int column, int digit);
  // Finishes the game when the board is full and valid, once.
  void CheckComplete();
  void CheckForErrors();
  void ResetCellsColor();
  bool finished() const { return finished_; }

 protected:
  void OnFirstFrame() override;

 private:
  void CreateButtons(bool continued);
  SceneObject* Square(int row, int column) const;

  SudokuGame game_;
  bool finished_ = false;
  BOOST_DESCRIBE_CLASS(SudokuBoard, (),
                       (square00, square01, square02, square10, square11, square12, square20, square21, square22,
                        cellTemplate, difficulty),
                       (), ())
};

}  // namespace crankels

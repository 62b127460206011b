/*
 * Gives the component registry the four Sudoku component types under the same names as their
 * classes, so a class renamed here needs its string considered too.
 */
#include "game/sudoku/sudoku_components.h"

#include "engine/content/component_types.h"
#include "game/sudoku/sudoku_board.h"
#include "game/sudoku/sudoku_cell.h"
#include "game/sudoku/sudoku_input_button.h"
#include "game/sudoku/sudoku_play_manager.h"

namespace crankels {

void RegisterSudokuComponents(ComponentTypes& types) {
  types.Register<SudokuBoard>("SudokuBoard");
  types.Register<SudokuCell>("SudokuCell");
  types.Register<SudokuInputButton>("SudokuInputButton");
  types.Register<SudokuPlayManager>("SudokuPlayManager");
}

}  // namespace crankels

#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "game/data/sudoku_saved_game.h"

namespace crankels {

// The plain-text form of a saved Sudoku game, so that it can be stored without the rules knowing how. The first
// line is "difficulty N"; each further line is one cell, "row column value given marks", with given 0 or 1 and
// marks nine characters of 0 or 1 (the mark for digit i + 1 at position i), for example "4 7 0 0 010000101".
//
// Reading checks only the form. Whether the cells make a board is for the rules to judge, so a file with the
// wrong number of cells or a row of 12 reads back as it stands.
std::string WriteSudokuSavedGame(const SudokuSavedGame& game);

// Fills error with the line and what is wrong with it, and returns none, when the text is not in the form above.
std::optional<SudokuSavedGame> ReadSudokuSavedGame(std::string_view text, std::string& error);

}  // namespace crankels

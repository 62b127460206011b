#pragma once

namespace crankels {

class ComponentTypes;

// Registers the Sudoku scene's components.
void RegisterSudokuComponents(ComponentTypes& types);

}  // namespace crankels

#pragma once
#include <string>

#include "game/data/game_mode.h"

namespace crankels {

// What one scene hands to the next: process memory only, never saved. Every field starts at zero, false or None
// and keeps its value across scene loads until a writer replaces it.
struct DataBetweenScenes {
  static inline int StageNumber = 0;
  static inline int LevelNumber = 0;
  static inline int SudokuDifficulty = 0;
  static inline bool SudokuContinue = false;
  static inline GameMode Mode = GameMode::None;
  static inline bool LoadMenuAfterCinematic = false;
  static inline bool PlayedTutorial = false;

  // Back to the state of a fresh process; tests start from it.
  static void Reset() {
    StageNumber = 0;
    LevelNumber = 0;
    SudokuDifficulty = 0;
    SudokuContinue = false;
    Mode = GameMode::None;
    LoadMenuAfterCinematic = false;
    PlayedTutorial = false;
  }
};

// The names scenes are loaded by.
namespace scenes {
inline constexpr const char* MainMenu = "MainMenu";
inline constexpr const char* LevelMenu = "LevelMenu";
inline constexpr const char* Tutorial = "Tutorial";
inline constexpr const char* Sudoku = "Sudoku";
inline constexpr const char* Cinematic = "Cinematic";
inline constexpr const char* Credits = "Credits";
// "Stage" + n and "TapStage" + n, with n the 0-based stage plus one.
inline std::string Stage(int stageNumber) { return "Stage" + std::to_string(stageNumber + 1); }
inline std::string TapStage(int stageNumber) { return "TapStage" + std::to_string(stageNumber + 1); }
}  // namespace scenes

}  // namespace crankels

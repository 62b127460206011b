#include "screen_walk.h"

#include "screen_walk_common.h"

namespace crankels {

std::vector<WalkStep> GameWalk() {
  std::vector<WalkStep> steps;
  walk::AddMainMenuSteps(steps);
  walk::AddLevelMenuSteps(steps);
  walk::AddSudokuSteps(steps);
  walk::AddStageSteps(steps);
  walk::AddDuelSteps(steps);
  walk::AddTapSteps(steps);
  // Last: the tutorial's leave dialog leaves the game paused.
  AddTutorialWalk(steps);
  walk::AddFullKitSteps(steps);
  walk::AddAdSpotSteps(steps);
  return steps;
}

}  // namespace crankels

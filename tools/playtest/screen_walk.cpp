/*
 * Builds the walk in one vector that each scene's function appends to, so moving a call here moves
 * its screens in the visiting order.
 */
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
  AddTutorialWalk(steps);
  walk::AddTapSteps(steps);
  walk::AddFullKitSteps(steps);
  walk::AddPowerUpSteps(steps);
  walk::AddAdSpotSteps(steps);
  return steps;
}

}  // namespace crankels

#pragma once
#include <boost/describe/class.hpp>
#include <string>
#include <vector>

#include "game/data/data_asset.h"
#include "game/data/game_mode.h"
#include "game/data/general_level_info.h"
#include "game/data/intensity.h"
#include "game/data/level_modifier.h"
#include "game/data/level_setup_info.h"
#include "game/data/spawn_correlation.h"

namespace crankels {

// One authored level: whether it plays in the stage or the tap-stage scene, its numbers, what it plays, and its own
// spawn-point table and overrides (the level holder's defaults stand in for those left out). The intensity and
// generator are the authoring tool's, for filling a level from the generator.
struct LevelSetup {
  GameMode gameMode = GameMode::Story;
  Intensity levelIntensity = Intensity::INTENSITY_1;
  std::string generator;
  DataAsset<SpawnCorrelation> spawnCorrelation;
  DataAsset<LevelModifier> modifier;
  GeneralLevelInfo generalInfo;
  LevelSetupInfo setupInfo;
};
BOOST_DESCRIBE_STRUCT(LevelSetup, (),
                      (gameMode, levelIntensity, generator, spawnCorrelation, modifier, generalInfo, setupInfo))

// A stage's levels in play order; a level's index is its level number. The stage and the tap-stage scene of a
// stage share one.
struct LevelSequence {
  std::vector<DataAsset<LevelSetup>> sequence;
};
BOOST_DESCRIBE_STRUCT(LevelSequence, (), (sequence))

}  // namespace crankels

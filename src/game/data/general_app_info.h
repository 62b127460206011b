#pragma once
#include <boost/describe/class.hpp>
#include <string>
#include <vector>

#include "game/data/intensity.h"

namespace crankels {

// The shared settings of the whole game: the difficulty lists of the three endless modes, the number of stages
// and the player avatars (an avatar number indexes the list).
struct GeneralAppInfo {
  // A generated level's intensity is drawn from one of these four lists; which one depends on the saved level.
  struct GameModeDifficultyLimits {
    std::vector<Intensity> lowerLimit;
    std::vector<Intensity> middleLimit;
    std::vector<Intensity> upperLimit;
    std::vector<Intensity> veteranLimit;
    BOOST_DESCRIBE_CLASS(GameModeDifficultyLimits, (), (lowerLimit, middleLimit, upperLimit, veteranLimit), (), ())
  };

  GameModeDifficultyLimits survivalLimits;
  GameModeDifficultyLimits infiniteLimits;
  GameModeDifficultyLimits tapInfiniteLimits;
  int stageAmount = 0;
  std::vector<std::string> avatars;
};
BOOST_DESCRIBE_STRUCT(GeneralAppInfo, (), (survivalLimits, infiniteLimits, tapInfiniteLimits, stageAmount, avatars))

}  // namespace crankels

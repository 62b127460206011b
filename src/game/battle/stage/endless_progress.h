#pragma once
#include "game/data/game_mode.h"

namespace crankels {

// The saved level of each endless mode, as the player data keeps it (without changes still waiting to be saved).
// The player data offers it as a world service; without one every endless mode starts at level 0.
class EndlessProgress {
 public:
  virtual ~EndlessProgress() = default;
  // Survival, Infinite or TapInfinite.
  virtual int SavedLevel(GameMode mode) const = 0;
};

}  // namespace crankels

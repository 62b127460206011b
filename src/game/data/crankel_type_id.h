#pragma once
#include <boost/describe/enum.hpp>

namespace crankels {

// The Crankel types. Laser is the base form: every Crankel starts as one and turns back into one when a mutation
// ends, so it is never offered as a mutation.
enum class CrankelTypeID : int {
  Laser = 0,
  FlameThrower = 1,
  ElectricGun = 2,
  TeethLauncher = 3,
  Golfer = 4,
  WaveImpact = 5,
  DiaperSlingshot = 6,
  CatMachine = 7,
  IceBeam = 8,
};
BOOST_DESCRIBE_ENUM(CrankelTypeID, Laser, FlameThrower, ElectricGun, TeethLauncher, Golfer, WaveImpact, DiaperSlingshot,
                    CatMachine, IceBeam)

}  // namespace crankels

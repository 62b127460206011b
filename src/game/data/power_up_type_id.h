/*
 * Numbers the power-ups and describes the enumeration to Boost.Describe, so that code can walk its
 * values and names at compile time.
 */
#pragma once
#include <boost/describe/enum.hpp>

namespace crankels {

// The power-ups. A value's name is also its stock's name online and the middle of its text keys.
enum class PowerUpTypeID : int {
  PutOutFire = 0,
  ClearSmoke = 1,
  MeltFrozenWall = 2,
  IncreaseCrankelAttackSpeed = 3,
  PowerUpMissile = 4,
  FixRoom = 5,
  ShieldRoom = 6,
  IncreaseCrankelTransformation = 7,
  RevertCrankel = 8,
  CloneCrankel = 9,
  SlowASMov = 10,
  // The numbers jump from 10 to 100 here, so a value can't serve as an index into a packed array.
  TransformToFlameThrower = 100,
  TransformToElectricGun = 101,
  TransformToTeethLauncher = 102,
  TransformToGolfer = 103,
  TransformToWaveImpact = 104,
  TransformToDiaperSlingshot = 105,
  TransformToCatMachine = 106,
  TransformToIceBeam = 107,
};
// Repeats each enumerator by hand: one left out still compiles, but code that walks the
// description will not see it.
BOOST_DESCRIBE_ENUM(PowerUpTypeID, PutOutFire, ClearSmoke, MeltFrozenWall, IncreaseCrankelAttackSpeed, PowerUpMissile,
                    FixRoom, ShieldRoom, IncreaseCrankelTransformation, RevertCrankel, CloneCrankel, SlowASMov,
                    TransformToFlameThrower, TransformToElectricGun, TransformToTeethLauncher, TransformToGolfer,
                    TransformToWaveImpact, TransformToDiaperSlingshot, TransformToCatMachine, TransformToIceBeam)

}  // namespace crankels

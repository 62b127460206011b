#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace crankels {

// The game's power-ups. A value's name is also its online currency name and part of its text key, so the
// names are part of the saved and sent data and never change.
enum class PowerUpTypeID : std::int32_t {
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
  TransformToFlameThrower = 100,
  TransformToElectricGun = 101,
  TransformToTeethLauncher = 102,
  TransformToGolfer = 103,
  TransformToWaveImpact = 104,
  TransformToDiaperSlingshot = 105,
  TransformToCatMachine = 106,
  TransformToIceBeam = 107,
};

// Every power-up, in the order of their values.
extern const std::array<PowerUpTypeID, 19> allPowerUps;

// The value's name, or the empty text for a value outside the enumeration.
std::string_view PowerUpName(PowerUpTypeID powerUp);
// The power-up of a stored value or of a name; none for anything else.
std::optional<PowerUpTypeID> PowerUpFromValue(std::int64_t value);
std::optional<PowerUpTypeID> PowerUpFromName(std::string_view name);

}  // namespace crankels

/*
 * Keeps one table of power-ups and their names, from which the full list and the lookups by name,
 * number and identifier are all derived. The lookups scan it from the front and report a miss as
 * an empty result.
 */
#include "game/data/power_up_type.h"

#include <algorithm>

namespace crankels {
namespace {

struct Named {
  PowerUpTypeID id;
  std::string_view name;
};

// The size has to match the rows: a missing row would be zero-filled, which lists PutOutFire a
// second time and gives it the empty name.
constexpr std::array<Named, 19> names = {{
    {PowerUpTypeID::PutOutFire, "PutOutFire"},
    {PowerUpTypeID::ClearSmoke, "ClearSmoke"},
    {PowerUpTypeID::MeltFrozenWall, "MeltFrozenWall"},
    {PowerUpTypeID::IncreaseCrankelAttackSpeed, "IncreaseCrankelAttackSpeed"},
    {PowerUpTypeID::PowerUpMissile, "PowerUpMissile"},
    {PowerUpTypeID::FixRoom, "FixRoom"},
    {PowerUpTypeID::ShieldRoom, "ShieldRoom"},
    {PowerUpTypeID::IncreaseCrankelTransformation, "IncreaseCrankelTransformation"},
    {PowerUpTypeID::RevertCrankel, "RevertCrankel"},
    {PowerUpTypeID::CloneCrankel, "CloneCrankel"},
    {PowerUpTypeID::SlowASMov, "SlowASMov"},
    {PowerUpTypeID::TransformToFlameThrower, "TransformToFlameThrower"},
    {PowerUpTypeID::TransformToElectricGun, "TransformToElectricGun"},
    {PowerUpTypeID::TransformToTeethLauncher, "TransformToTeethLauncher"},
    {PowerUpTypeID::TransformToGolfer, "TransformToGolfer"},
    {PowerUpTypeID::TransformToWaveImpact, "TransformToWaveImpact"},
    {PowerUpTypeID::TransformToDiaperSlingshot, "TransformToDiaperSlingshot"},
    {PowerUpTypeID::TransformToCatMachine, "TransformToCatMachine"},
    {PowerUpTypeID::TransformToIceBeam, "TransformToIceBeam"},
}};

constexpr std::array<PowerUpTypeID, 19> MakeAll() {
  std::array<PowerUpTypeID, 19> all{};
  for (std::size_t i = 0; i < names.size(); ++i) all[i] = names[i].id;
  return all;
}

}  // namespace

// MakeAll can run at compile time, so the list is already filled when other files' static objects
// are constructed.
const std::array<PowerUpTypeID, 19> allPowerUps = MakeAll();

std::string_view PowerUpName(PowerUpTypeID powerUp) {
  const auto* found = std::find_if(names.begin(), names.end(), [&](const Named& n) { return n.id == powerUp; });
  return found == names.end() ? std::string_view() : found->name;
}

// Compares in 64 bits instead of narrowing the input, since 4294967296 cut to 32 bits would be 0
// and pass for PutOutFire. Numbers in the gap, such as 11, give none.
std::optional<PowerUpTypeID> PowerUpFromValue(std::int64_t value) {
  const auto* found = std::find_if(names.begin(), names.end(),
                                   [&](const Named& n) { return static_cast<std::int64_t>(n.id) == value; });
  if (found == names.end()) return std::nullopt;
  return found->id;
}

// The match is exact, including upper and lower case.
std::optional<PowerUpTypeID> PowerUpFromName(std::string_view name) {
  const auto* found = std::find_if(names.begin(), names.end(), [&](const Named& n) { return n.name == name; });
  if (found == names.end()) return std::nullopt;
  return found->id;
}

}  // namespace crankels

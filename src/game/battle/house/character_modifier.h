#pragma once
#include <boost/describe.hpp>
#include <cstdint>

namespace crankels {

// A timed change of one stat by a percentage: the stat's normal value, the percentage, the seconds left and
// whether it lowers or raises the stat. Enemies keep one per slowed or hastened stat, a Crankel one for its shots.
struct CharacterModifier {
  enum class ModifierType : std::int32_t { None = 0, Reduce = 1, Increase = 2 };
  BOOST_DESCRIBE_NESTED_ENUM(ModifierType, None, Reduce, Increase)
  using Type = ModifierType;

  float normalValue = 0;
  float modifier = 0;
  float duration = 0;
  ModifierType type = ModifierType::None;

  // The stat while the change runs.
  float Modified() const {
    const float change = normalValue * modifier / 100;
    return type == ModifierType::Reduce     ? normalValue - change
           : type == ModifierType::Increase ? normalValue + change
                                            : normalValue;
  }
};

}  // namespace crankels

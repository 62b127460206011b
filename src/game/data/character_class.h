#pragma once
#include <boost/describe/enum.hpp>

namespace crankels {

// An enemy class: which types belong together for spawn limits and for the level generator.
enum class CharacterClass : int { Basic = 0, Medium = 1, Heavy = 2, Modifier = 3 };
BOOST_DESCRIBE_ENUM(CharacterClass, Basic, Medium, Heavy, Modifier)

}  // namespace crankels

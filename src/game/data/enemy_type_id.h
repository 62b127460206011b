#pragma once
#include <boost/describe/enum.hpp>

namespace crankels {

// The visitor types that come at the house.
enum class EnemyTypeID : int {
  Girl = 0,
  Goo = 1,
  Mole = 2,
  Nose = 3,
  IceCart = 4,
  Bee = 5,
  Hooligan = 6,
  Rat = 7,
  Lemur = 8,
  Avocado = 9,
  Clock = 10,
};
BOOST_DESCRIBE_ENUM(EnemyTypeID, Girl, Goo, Mole, Nose, IceCart, Bee, Hooligan, Rat, Lemur, Avocado, Clock)

}  // namespace crankels

#pragma once
#include <boost/describe/class.hpp>
#include <vector>

#include "game/data/intensity.h"

namespace crankels {

// A level's numbers: the house's health, the stage currency and the Crankels it starts with, and its base coin
// bonus. A generated level takes its numbers from the generator's tables through SetUp.
struct GeneralLevelInfo {
  // The tables a generated level's numbers come from, in rising order of intensity.
  struct GenerateData {
    struct ValuePerIntensityLimit {
      Intensity intensity = Intensity::INTENSITY_1;
      float value = 0;
      BOOST_DESCRIBE_CLASS(ValuePerIntensityLimit, (), (intensity, value), (), ())
    };
    std::vector<ValuePerIntensityLimit> bonusLimits;
    std::vector<ValuePerIntensityLimit> healthLimits;
    // The starting currency of the last generated level; the generator sets it.
    int currency = 0;
    BOOST_DESCRIBE_CLASS(GenerateData, (), (bonusLimits, healthLimits, currency), (), ())
  };

  float maxHealth = 1000;
  float initialHealth = 1000;
  int initialCurrency = 10;
  int initialCrankelAmount = 4;
  int bonus = 25;

  // Currency from the data; bonus and health from the lowest table entry whose intensity is at least the given
  // one. Where no entry reaches that intensity, or a table is empty, the field keeps its value.
  void SetUp(Intensity intensity, const GenerateData& data);
};
BOOST_DESCRIBE_STRUCT(GeneralLevelInfo, (), (maxHealth, initialHealth, initialCurrency, initialCrankelAmount, bonus))

}  // namespace crankels

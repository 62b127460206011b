#pragma once
#include <boost/describe/class.hpp>
#include <string>

#include "engine/content/template_ref.h"

namespace crankels {

// One power-up: its fallback texts, its price in coins, the object made in a stage when it is used, its icon and
// the most items of it that one knob carries into a stage.
struct PowerUpData {
  std::string name;
  std::string description;
  int cost = 0;
  TemplateRef objectTemplate;
  std::string icon;
  int maxAmount = 0;
};
BOOST_DESCRIBE_STRUCT(PowerUpData, (), (name, description, cost, objectTemplate, icon, maxAmount))

}  // namespace crankels

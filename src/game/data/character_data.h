#pragma once
#include <boost/describe/class.hpp>
#include <string>
#include <vector>

#include "engine/content/template_ref.h"
#include "game/data/ability.h"

namespace crankels {

// What makes one Crankel or enemy type differ from another outside its template: the texts shown when no
// translation comes back, its pictures, the unit made in a stage, its mutation cost and what its card lists.
struct CharacterData {
  std::string name;
  std::string description;
  // The sprite on cards, picks and gallery entries.
  std::string portrait;
  // The unit made in a stage: a Crankel's new body when it mutates, an enemy's body when it spawns.
  TemplateRef objectTemplate;
  // The portrait object of the gallery and the endless-mode tower.
  TemplateRef albumTemplate;
  // Crankel types: the base mutation cost in stage currency.
  int cost = 0;
  std::vector<Ability> abilities;
  std::vector<Restriction> restrictions;
};
BOOST_DESCRIBE_STRUCT(CharacterData, (),
                      (name, description, portrait, objectTemplate, albumTemplate, cost, abilities, restrictions))

}  // namespace crankels

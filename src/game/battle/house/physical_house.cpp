/*
 * Places the end-of-stage decoration under this object, unless no template is set.
 */
#include "game/battle/house/physical_house.h"

#include "engine/scene/world.h"

namespace crankels {

void PhysicalHouse::ShowEndStage() {
  if (!endStageTemplate.empty()) endStageTemplate.Instantiate(world(), &object());
}

}  // namespace crankels

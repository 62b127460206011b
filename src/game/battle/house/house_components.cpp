/*
 * Enters the five house components in the component type table by name; HouseCrankel and
 * HouseEnemy stay out, since their pure virtual methods mean neither can be instantiated itself.
 */
#include "game/battle/house/house_components.h"

#include "game/battle/house/house.h"
#include "game/battle/house/house_crankel.h"
#include "game/battle/house/house_destruction.h"
#include "game/battle/house/node.h"
#include "game/battle/house/physical_house.h"
#include "game/battle/house/room.h"

namespace crankels {

void RegisterHouseComponents(ComponentTypes& types) {
  types.Register<Node>("Node");
  types.Register<Room>("Room");
  types.Register<House>("House");
  types.Register<PhysicalHouse>("PhysicalHouse");
  types.Register<HouseDestructionManager>("HouseDestructionManager");
}

}  // namespace crankels

/*
 * Binds each hazard class to the name the content loader knows it by, so a changed string no
 * longer matches content using the old one.
 */
#include "game/battle/hazards/hazard_components.h"

#include "game/battle/hazards/asteroid_manager.h"
#include "game/battle/hazards/sand_manager.h"

namespace crankels {

void RegisterHazardComponents(ComponentTypes& types) {
  types.Register<Asteroid>("Asteroid");
  types.Register<AsteroidManager>("AsteroidManager");
  types.Register<SandStorm>("SandStorm");
  types.Register<SandManager>("SandManager");
}

}  // namespace crankels

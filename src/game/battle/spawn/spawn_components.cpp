#include "game/battle/spawn/spawn_components.h"

// Reading a reference field needs the type it refers to.
#include "game/battle/house/house.h"
#include "game/battle/spawn/bezier_spline.h"
#include "game/battle/spawn/enemy_manager.h"
#include "game/battle/spawn/spawn_point.h"

namespace crankels {

void RegisterSpawnComponents(ComponentTypes& types) {
  types.Register<BezierSpline>("BezierSpline");
  types.Register<SpawnPoint>("SpawnPoint");
  types.Register<SpawnPointsManager>("SpawnPointsManager");
  types.Register<EnemyManager>("EnemyManager");
}

}  // namespace crankels

#include "game/battle/stage/stage_components.h"

#include "game/battle/stage/in_game_level_manager.h"
#include "game/battle/stage/object_pooler.h"

namespace crankels {

void RegisterStageComponents(ComponentTypes& types) {
  types.Register<InGameLevelManager>("InGameLevelManager");
  types.Register<ObjectPooler>("ObjectPooler");
}

}  // namespace crankels

/*
 * Passes the stage's label as text to an operation called by name on the enemy's body container,
 * so this code needs no skin type.
 */
#include "game/battle/enemies/sprite_swapper_helper.h"

#include <boost/describe/enum_to_string.hpp>

#include "engine/animation/operations.h"
#include "engine/scene/scene_object.h"
#include "game/battle/enemies/enemy.h"

namespace crankels {

void SpriteSwapperHelper::SwapEnemySprite(Enemy& enemy) const {
  if (stageLabel == StageLabel::None) return;
  SceneObject* body = enemy.bodyContainer.get();
  if (!body) return;
  Operations::CallOn(*body, swapOperation, std::string(boost::describe::enum_to_string(stageLabel, "None")));
}

}  // namespace crankels

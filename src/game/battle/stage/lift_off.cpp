/*
 * Moves the departing house by steps of game time. OnCreate fixes what is lifted and remembers
 * each flame's authored height; OnFrame scales the flames from those heights and, once the delay
 * has passed, adds the same rise to the house and each rider.
 */
#include "game/battle/stage/lift_off.h"

#include <cmath>

#include "engine/scene/world.h"
#include "game/battle/stage/game_manager.h"

namespace crankels {

void LiftOff::OnCreate() {
  if (!house && object().parent()) house = Handle<SceneObject>(object().parent());
  if (riders.empty())
    if (const GameManager* stage = GameManager::Instance(); stage && stage->crankelContainer)
      riders.push_back(stage->crankelContainer);
  flameScales_.clear();
  // An empty flame still takes a slot, because OnFrame pairs the two lists by index.
  for (const auto& flame : flames) flameScales_.push_back(flame ? flame->transform().scale.y : 1.0f);
}

void LiftOff::OnFrame() {
  const float step = world().clock().delta();
  time_ += step;
  const float burn = rising() ? 1.0f : 0.35f;
  for (std::size_t i = 0; i < flames.size(); ++i)
    if (SceneObject* flame = flames[i].get())
      flame->transform().scale.y =
          flameScales_[i] * burn * (0.85f + 0.15f * std::sin(time_ * flicker + static_cast<float>(i) * 1.7f));
  if (!rising()) return;
  // Speed grows before the move: with acceleration 4 and steps of 0.5, the rises are 1, then 2.
  speed_ += acceleration * step;
  const float rise = speed_ * step;
  height_ += rise;
  if (SceneObject* lifted = house.get()) lifted->transform().position.y += rise;
  for (const auto& rider : riders)
    if (SceneObject* carried = rider.get()) carried->transform().position.y += rise;
}

}  // namespace crankels

/*
 * Ends an effect by timer: enabling it starts a wait that switches it off.
 */
#include "game/battle/enemies/effect_lifetime.h"

#include "engine/scene/scene_object.h"

namespace crankels {

void EffectLifetime::OnEnable() { StartRoutine(Expire()); }

Routine EffectLifetime::Expire() {
  co_await Seconds(lifetime);
  object().SetActive(false);
}

}  // namespace crankels

/*
 * Ties the Animator type to the name "Animator" in the given registry.
 */
#include "engine/animation/animation_components.h"

#include "engine/animation/animator.h"

namespace crankels {

void RegisterAnimationComponents(ComponentTypes& types) { types.Register<Animator>("Animator"); }

}  // namespace crankels

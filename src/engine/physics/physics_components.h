#pragma once
#include "engine/content/component_types.h"

namespace crankels {

// Registers the colliders under their names, so content can put them on objects, and lets particle systems that
// collide hit the colliders of their world (ConnectParticleCollisions).
void RegisterPhysicsComponents(ComponentTypes& types);

// Makes every particle system with `collision` set test its particles' moves against the colliders of its own
// world, non-trigger colliders only, and tell the emitter's components of each hit (ContactPhase::Particle).
void ConnectParticleCollisions();

}  // namespace crankels

#include "engine/physics/physics_components.h"

#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/render/particle_system.h"
#include "engine/scene/scene_object.h"

namespace crankels {

void RegisterPhysicsComponents(ComponentTypes& types) {
  types.Register<SphereCollider>("SphereCollider");
  types.Register<BoxCollider>("BoxCollider");
  types.Register<CapsuleCollider>("CapsuleCollider");
  ConnectParticleCollisions();
}

void ConnectParticleCollisions() {
  ParticleSystem::SetCollider(
      [](SceneObject& emitter, const std::vector<ParticleStep>& steps, float radius, LayerMask mask) {
        std::vector<ParticleMove> moves;
        moves.reserve(steps.size());
        for (const ParticleStep& step : steps) moves.push_back({step.from, step.to});
        std::vector<int> hit;
        for (const ParticleHit& each : Physics::Of(emitter.world()).ReportParticleHits(emitter, moves, radius, mask))
          hit.push_back(each.particle);
        return hit;
      });
}

}  // namespace crankels

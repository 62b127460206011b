#include "engine/physics/physics_components.h"

#include <utility>
#include <vector>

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
  ParticleSystem::SetCollider([](SceneObject& emitter, const std::vector<ParticleStep>& steps, float radius,
                                 LayerMask mask, std::vector<int>& hit) {
    // The moves and hits of one report, kept from step to step; a report that the emitter's handlers start
    // meanwhile finds them taken and uses lists of its own.
    thread_local std::vector<ParticleMove> keptMoves;
    thread_local std::vector<ParticleHit> keptHits;
    std::vector<ParticleMove> moves = std::move(keptMoves);
    std::vector<ParticleHit> hits = std::move(keptHits);
    moves.clear();
    // As much room as the emitter keeps for its steps, so that its emission growing does not grow these lists
    // step by step.
    moves.reserve(steps.capacity());
    hits.reserve(steps.capacity());
    for (const ParticleStep& step : steps) moves.push_back({step.from, step.to});
    Physics::Of(emitter.world()).ReportParticleHits(hits, emitter, moves, radius, mask);
    hit.clear();
    for (const ParticleHit& each : hits) hit.push_back(each.particle);
    keptMoves = std::move(moves);
    keptHits = std::move(hits);
  });
}

}  // namespace crankels

#include "engine/physics/physics_components.h"

#include "engine/physics/collider.h"

namespace crankels {

void RegisterPhysicsComponents(ComponentTypes& types) {
  types.Register<SphereCollider>("SphereCollider");
  types.Register<BoxCollider>("BoxCollider");
  types.Register<CapsuleCollider>("CapsuleCollider");
}

}  // namespace crankels

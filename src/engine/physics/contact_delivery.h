#pragma once
#include <vector>

#include "engine/physics/contact.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"

namespace crankels {

// An object whose own or whose parent's destruction is pending takes part in no more contacts.
inline bool Leaving(const SceneObject& object) {
  for (const SceneObject* at = &object; at; at = at->parent())
    if (at->markedForDestroy()) return true;
  return false;
}

// Hands a contact to every enabled component of an object. A handler may change the scene: each component is
// checked again just before its call.
class ContactDelivery : Component {
 public:
  static void ToObject(SceneObject& object, const Contact& contact) {
    std::vector<Handle<Component>> listeners(object.components().begin(), object.components().end());
    for (auto& listener : listeners) {
      Component* component = listener.get();
      if (!component || !component->isActiveAndEnabled() || Leaving(object)) continue;
      // OnContact is one of a component's protected steps; this is the door the physics calls it through.
      object.world().Guard(*component, "OnContact", [&] { (component->*(&ContactDelivery::OnContact))(contact); });
    }
  }
};

}  // namespace crankels

#pragma once
#include <array>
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

// Hands a contact to every enabled component of an object that handles contacts. A handler may change the
// scene: the listeners are settled before the first call and each is checked again just before its own.
class ContactDelivery : Component {
 public:
  static void ToObject(SceneObject& object, const Contact& contact) {
    // An object has one or two listeners as a rule; only more than that costs an allocation.
    constexpr std::size_t few = 4;
    std::array<Handle<Component>, few> near;
    std::vector<Handle<Component>> far;
    std::size_t count = 0;
    for (const auto& component : object.components()) {
      if (!component->takesContacts()) continue;
      if (count < few)
        near[count] = Handle<Component>(component);
      else
        far.emplace_back(component);
      ++count;
    }
    for (std::size_t i = 0; i < count; ++i) {
      Component* component = (i < few ? near[i] : far[i - few]).get();
      if (!component || !component->isActiveAndEnabled() || Leaving(object)) continue;
      // OnContact is one of a component's protected steps; this is the door the physics calls it through.
      object.world().Guard(*component, "OnContact", [&] { (component->*(&ContactDelivery::OnContact))(contact); });
    }
  }
};

}  // namespace crankels

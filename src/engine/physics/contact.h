#pragma once
#include <glm/glm.hpp>

namespace crankels {

class Collider;
class SceneObject;

enum class ContactPhase {
  Enter,     // the two began to touch since the last contact step
  Stay,      // they touched at the last step and still do
  Exit,      // they touched at the last step and no longer do, or the other left play
  Particle,  // a particle of this object's emitter hit `other`
};

// One trigger contact, handed to every enabled component on the object of `collider`. The pointers are good
// for the call only; keep a Handle to go on using either side. On an Exit caused by the other collider leaving
// play, `other` and `otherObject` are none once it has been destroyed.
struct Contact {
  ContactPhase phase = ContactPhase::Enter;
  Collider* collider = nullptr;  // this object's collider; none for a particle hit
  Collider* other = nullptr;
  SceneObject* otherObject = nullptr;
  glm::vec3 point{0.0f};  // where they met on the other's surface, as near as the sweep tells
};

}  // namespace crankels

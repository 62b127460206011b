#pragma once
#include <boost/describe.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <string>
#include <vector>

#include "engine/content/fields.h"
#include "engine/content/template_ref.h"
#include "engine/scene/component.h"
#include "game/battle/house/house.h"
#include "game/battle/house/room.h"
#include "game/battle/spawn/spawn_point.h"

namespace crankels {

class AsteroidManager;

enum class AsteroidType { Ice = 0, Smoke = 1, Fire = 2 };
BOOST_DESCRIBE_ENUM(AsteroidType, Ice, Smoke, Fire)

// A rock thrown at the house. It flies straight to its destination at `speed` units a second of game time; the
// first room collider on `targetLayer` that it touches on the way takes the impact on the next frame, and the rock
// goes. One that touches none waits at its destination. It goes without an impact as soon as the stage stops
// running.
class Asteroid : public Component {
  CRANKELS_COMPONENT(Asteroid)
 public:
  float speed = 0;
  std::vector<std::string> targetLayer;
  AsteroidType type = AsteroidType::Ice;
  // Degrees a second that its picture turns while it flies.
  float spin = 0;
  Handle<SceneObject> body;
  // Drawn pointing up from the rock; turned to point back along the flight.
  Handle<SceneObject> trail;
  bool hitTarget = false;
  Handle<Room> targetHit;
  glm::vec3 destination{0.0f};
  Handle<AsteroidManager> manager;

  void SetUp(AsteroidManager* thrower, const glm::vec3& target);

 protected:
  void OnFrame() override;
  void OnContact(const Contact& contact) override;

 private:
  BOOST_DESCRIBE_CLASS(Asteroid, (), (speed, targetLayer, type, spin, body, trail), (), ())
};

// Throws asteroids at the house at random intervals while the stage runs. An asteroid starts at a launch place
// (a spawn point's position, an offset and a random part of a variation) and flies at that spawn point's room; its
// impact damages the room and, by its kind, sets it on fire, fills it with smoke or builds an ice wall in front of
// it. A shielded room takes none of it, though the camera still shakes and the impact is still heard.
class AsteroidManager : public Component {
  CRANKELS_COMPONENT(AsteroidManager)
 public:
  struct SpawnPerRoom {
    Handle<SpawnPoint> spawn;
    glm::vec3 offset{0.0f};
    glm::vec3 offsetVariation{0.0f};
    BOOST_DESCRIBE_CLASS(SpawnPerRoom, (), (spawn, offset, offsetVariation), (), ())
  };

  Handle<House> house;
  Handle<SceneObject> container;
  std::vector<TemplateRef> asteroids;
  TemplateRef iceWallTemplate;
  TemplateRef smokeTemplate;
  TemplateRef fireTemplate;
  std::string impactSound;
  std::vector<SpawnPerRoom> spawnsPerRoom;
  // The least and the most seconds between two asteroids.
  glm::vec2 spawnCooldown{5.0f, 10.0f};
  float damage = 0;
  float blindDuration = 0;
  int fireRoomCustomPosition = 0;
  float fireDamageOvertime = 0;
  float fireDuration = 0;
  float timer = 0;
  float nextInterval = 0;

  // The impact of an asteroid of this kind on a room, while the stage runs.
  void CreateHazard(Room* target, AsteroidType type);
  // Throws one asteroid now; none when there is no kind or launch place.
  SceneObject* Throw();

 protected:
  void OnFirstFrame() override;
  void OnFrame() override;

 private:
  float NewInterval();
  void SetOnFire(Room& room);
  void FillWithSmoke(Room& room);
  void BuildIceWall(Room& room);

  BOOST_DESCRIBE_CLASS(AsteroidManager, (),
                       (house, container, asteroids, iceWallTemplate, smokeTemplate, fireTemplate, impactSound,
                        spawnsPerRoom, spawnCooldown, damage, blindDuration, fireRoomCustomPosition, fireDamageOvertime,
                        fireDuration),
                       (), ())
};

}  // namespace crankels

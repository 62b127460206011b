/*
 * Runs a thrower and its rocks, which meet in CreateHazard. The manager's timer leads to Throw,
 * which makes a rock from a random template and gives it its thrower and a room's position. The
 * rock then flies by itself, notes the room it touches in OnContact and reports it to the manager
 * on a later OnFrame. The room's Burned, Obscured and Blocked handles are the shared state: they
 * are read before a hazard is added and written when one is placed.
 */
#include "game/battle/hazards/asteroid_manager.h"

#include <cmath>
#include <glm/gtc/quaternion.hpp>

#include "engine/animation/motion.h"
#include "engine/physics/contact.h"
#include "engine/scene/layers.h"
#include "engine/scene/world.h"
#include "game/battle/enemies/ice_wall.h"
#include "game/battle/house/house.h"
#include "game/battle/house/room.h"
#include "game/battle/spawn/enemy_manager.h"
#include "game/battle/spawn/spawn_point.h"
#include "game/battle/stage/camera_movement.h"
#include "game/battle/stage/game_manager.h"
#include "game/battle/stage/object_pooler.h"

namespace crankels {
namespace {

bool StageRunning() {
  const GameManager* stage = GameManager::Instance();
  return stage && stage->IsGameRunning();
}

// An object already marked for destruction counts as gone, so its slot can be filled again before
// the object has left.
bool Live(const Handle<SceneObject>& slot) { return slot && !slot->markedForDestroy(); }

}  // namespace

// The rock.

void Asteroid::SetUp(AsteroidManager* thrower, const glm::vec3& target) {
  manager = Handle<AsteroidManager>(thrower);
  destination = target;
  const glm::vec3 back = object().WorldPosition() - target;
  // The trail is drawn along +y, hence atan2(-x, y): a rock that starts to the right of its target
  // has back = (3, 0), which gives -90 degrees and turns the trail to +x. With no x or y distance
  // there is no direction, and the trail keeps its rotation.
  if (SceneObject* behind = trail.get(); behind && (back.x != 0 || back.y != 0))
    behind->transform().rotation = glm::angleAxis(std::atan2(-back.x, back.y), glm::vec3(0, 0, 1));
}

void Asteroid::OnFrame() {
  if (!StageRunning()) {
    object().Destroy();
    return;
  }
  const float step = world().clock().delta();
  const glm::vec3 at = object().WorldPosition();
  if (!Arrived(at, destination)) object().SetWorldPosition(MoveTowards(at, destination, speed * step));
  if (SceneObject* picture = body.get())
    picture->transform().rotation =
        picture->transform().rotation * glm::angleAxis(glm::radians(spin * step), glm::vec3(0, 0, 1));
  // The impact is handled here, not in OnContact, which only records the room. If the manager is
  // gone, the rock still leaves, without an impact.
  if (!hitTarget) return;
  if (AsteroidManager* thrower = manager.get()) thrower->CreateHazard(targetHit.get(), type);
  object().Destroy();
}

// Takes the first room that matches and ignores later contacts, so one rock makes one impact.
// Contacts on other layers, or with objects that have no Room, leave it flying.
void Asteroid::OnContact(const Contact& contact) {
  if (hitTarget || contact.phase == ContactPhase::Exit || !contact.otherObject) return;
  LayerMask mask = 0;
  for (const std::string& name : targetLayer) mask |= Layers::Mask(name);
  // Each layer is one bit of the mask: an object on layer 3 is tested against 1 << 3 = 8.
  if ((mask & (LayerMask{1} << contact.otherObject->layer())) == 0) return;
  Room* room = contact.otherObject->GetComponent<Room>();
  if (!room) return;
  targetHit = Handle<Room>(room);
  hitTarget = true;
}

// The thrower.

float AsteroidManager::NewInterval() { return world().random().Range(spawnCooldown.x, spawnCooldown.y); }

void AsteroidManager::OnFirstFrame() { nextInterval = NewInterval(); }

void AsteroidManager::OnFrame() {
  // Held at the next interval while the stage waits, so a level's first asteroid comes on its first running frame.
  if (!StageRunning()) {
    timer = nextInterval;
    return;
  }
  timer += world().clock().delta();
  if (nextInterval > timer) return;
  nextInterval = NewInterval();
  timer = 0;
  Throw();
}

SceneObject* AsteroidManager::Throw() {
  if (asteroids.empty() || spawnsPerRoom.empty()) return nullptr;
  Random& random = world().random();
  const int kind = random.Range(0, static_cast<int>(asteroids.size()) - 1);
  const int place = random.Range(0, static_cast<int>(spawnsPerRoom.size()) - 1);
  const SpawnPerRoom& launch = spawnsPerRoom[static_cast<std::size_t>(place)];
  const SpawnPoint* spawn = launch.spawn.get();
  const House* target = house.get();
  if (!spawn || !target) return nullptr;
  const int roomId = spawn->targetRoomId;
  // The id comes from the spawn point and is used as an index below, so it is checked against the
  // list, and the slot against null, before anything is made.
  if (roomId < 0 || roomId >= static_cast<int>(target->rooms.size()) ||
      !target->rooms[static_cast<std::size_t>(roomId)])
    return nullptr;
  glm::vec3 start = spawn->object().WorldPosition();
  // The variation runs one way from the offset: an offset of 2 with a variation of 3 adds between
  // 2 and 5.
  start.x += random.Range(launch.offset.x, launch.offset.x + launch.offsetVariation.x);
  start.y += random.Range(launch.offset.y, launch.offset.y + launch.offsetVariation.y);
  start.z += random.Range(launch.offset.z, launch.offset.z + launch.offsetVariation.z);
  SceneObject* made = nullptr;
  {
    World::Construction construction(world());
    made = asteroids[static_cast<std::size_t>(kind)].Instantiate(world(), container.get(), &object().scene());
    if (!made) return nullptr;
    // The position has to be set before SetUp, which works out the trail's direction from it.
    made->SetWorldPosition(start);
    made->transform().rotation = glm::quat(1, 0, 0, 0);
    if (auto* rock = made->GetComponent<Asteroid>())
      rock->SetUp(this, target->rooms[static_cast<std::size_t>(roomId)]->object().WorldPosition());
  }
  return made;
}

void AsteroidManager::CreateHazard(Room* target, AsteroidType type) {
  GameManager* stage = GameManager::Instance();
  if (!target || !stage || !stage->IsGameRunning()) return;
  target->TakeDamage(damage);
  if (CameraMovement* camera = stage->cameraMovement.get()) camera->Shake();
  stage->PlaySound(impactSound, 100, AudioManager::Prio::Low);
  // Damage, shake and sound have already been given at this point; the shield test here holds back
  // the fire, smoke or ice wall.
  if (target->shielded()) return;
  switch (type) {
    case AsteroidType::Fire:
      SetOnFire(*target);
      break;
    case AsteroidType::Smoke:
      FillWithSmoke(*target);
      break;
    case AsteroidType::Ice:
      BuildIceWall(*target);
      break;
  }
}

// A live fire or ice wall keeps a new fire out, along with its damage; smoke does not.
void AsteroidManager::SetOnFire(Room& room) {
  if (Live(room.Burned) || Live(room.Blocked)) return;
  GameManager* stage = GameManager::Instance();
  ObjectPooler* pool = stage ? stage->specialEffectsPooler.get() : nullptr;
  SceneObject* fire = pool ? pool->GetPooledObject(fireTemplate) : nullptr;
  const auto anchor = static_cast<std::size_t>(fireRoomCustomPosition);
  // The index is tested for below zero as well, since the cast would turn a negative one into a
  // huge value. The flames need a pooled object and a filled anchor, while the damage over time is
  // started either way.
  if (fire && fireRoomCustomPosition >= 0 && anchor < room.customPositions.size() && room.customPositions[anchor]) {
    const SceneObject& at = *room.customPositions[anchor];
    fire->SetWorldPosition(at.WorldPosition());
    fire->transform().rotation = at.transform().rotation;
    fire->SetActive(true);
    room.Burned = fire;
  }
  room.DamageOvertime(fireDamageOvertime, fireDuration);
}

// A burning room can still be filled with smoke; one that is walled off or already obscured is
// left as it is.
void AsteroidManager::FillWithSmoke(Room& room) {
  if (Live(room.Blocked) || Live(room.Obscured)) return;
  GameManager* stage = GameManager::Instance();
  ObjectPooler* pool = stage ? stage->specialEffectsPooler.get() : nullptr;
  if (SceneObject* smoke = pool ? pool->GetPooledObject(smokeTemplate) : nullptr) {
    smoke->SetWorldPosition(room.object().WorldPosition());
    smoke->transform().rotation = glm::quat(1, 0, 0, 0);
    smoke->SetActive(true);
    room.Obscured = smoke;
  }
  room.ObscureRoom(blindDuration);
}

void AsteroidManager::BuildIceWall(Room& room) {
  // The wall stands at the room's first custom position, so without one nothing is made.
  if (Live(room.Blocked) || room.customPositions.empty() || !room.customPositions.front()) return;
  EnemyManager* spawner = EnemyManager::Instance();
  SceneObject* parent = spawner ? spawner->enemyContainer.get() : nullptr;
  SceneObject* made = iceWallTemplate.Instantiate(world(), parent, &object().scene());
  IceWall* wall = made ? made->GetComponent<IceWall>() : nullptr;
  // An instance without an IceWall component is destroyed, so it does not stay in the scene
  // unused.
  if (!wall) {
    if (made) made->Destroy();
    return;
  }
  made->SetWorldPosition(room.customPositions.front()->WorldPosition());
  made->transform().rotation = glm::quat(1, 0, 0, 0);
  room.Blocked = made;
  wall->targetRoom = &room;
  if (spawner) spawner->AddExtraEnemy(wall, room.roomId);
  // For a left-facing room the body is mirrored about the wall's own origin: scale.x 1 becomes -1
  // and position.x 0.4 becomes -0.4.
  if (room.facingSide == Room::FacingSide::Left)
    if (SceneObject* shown = wall->bodyContainer.get()) {
      shown->transform().scale.x = -shown->transform().scale.x;
      shown->transform().position.x = -shown->transform().position.x;
    }
  wall->BuildWall(room, 1, nullptr);
}

}  // namespace crankels

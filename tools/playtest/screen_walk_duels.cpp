#include "boost/describe/enum_to_string.hpp"
#include "cctype"
#include "cmath"
#include "game/battle/crankels/crankel.h"
#include "game/battle/display/effects.h"
#include "game/battle/enemies/attack_mode.h"
#include "game/battle/enemies/enemy.h"
#include "game/battle/enemies/ice_wall.h"
#include "game/battle/house/house.h"
#include "game/battle/house/room.h"
#include "game/battle/spawn/bezier_spline.h"
#include "game/battle/spawn/enemy_manager.h"
#include "game/battle/spawn/spawn_point.h"
#include "game/battle/stage/game_manager.h"
#include "screen_checks.h"
#include "screen_walk_common.h"

namespace crankels::walk {

namespace {

// Puts a Crankel of the type in the room, in place of the one standing there, if any.
Crankel* PutCrankel(const std::string& type, Room& room, std::string& error) {
  GameManager* stage = GameManager::Instance();
  House* house = stage->house.get();
  const int number = static_cast<int>(stage->crankels.size());
  if (HouseCrankel* held = house->GetCrankelInRoom(room.nodeNumber)) {
    held->DestroyObject();
    house->GiveBackRoom(room.nodeNumber);
  }
  const TemplateRef initial = stage->initialCrankelTemplate;
  stage->initialCrankelTemplate.path = "crankels/" + type;
  Crankel* made = stage->AddCrankel(&room, number);
  stage->initialCrankelTemplate = initial;
  if (!made) error = "crankels/" + type + " could not be placed";
  return made;
}

// Sends an enemy of the type down the first lane to a room of the kind that it attacks, so far along that it is
// already within its reach of the room.
Enemy* SendEnemy(EnemyTypeID type, Room::RoomType kind, std::string& error) {
  GameManager* stage = GameManager::Instance();
  EnemyManager* spawner = EnemyManager::Instance();
  const CharacterData* data = stage && stage->dataContainer ? stage->dataContainer->GetEnemyData(type) : nullptr;
  House* house = stage ? stage->house.get() : nullptr;
  if (!data || !spawner || !spawner->spawnPointsManager || !house) {
    error = "the stage cannot send that enemy";
    return nullptr;
  }
  SceneObject* made =
      data->objectTemplate.Instantiate(stage->world(), spawner->enemyContainer.get(), &spawner->object().scene());
  auto* enemy = made ? made->GetComponent<Enemy>() : nullptr;
  if (!enemy || !enemy->attackMode) {
    if (made) made->Destroy();
    error = data->objectTemplate.path + " makes no enemy";
    return nullptr;
  }
  for (const auto& held : spawner->spawnPointsManager->spawnPoints) {
    SpawnPoint* point = held.get();
    if (!point || !point->pathToHouse || point->targetRoomId < 0 ||
        point->targetRoomId >= static_cast<int>(house->rooms.size()))
      continue;
    Room* room = house->rooms[static_cast<std::size_t>(point->targetRoomId)].get();
    if (!room || room->roomType != kind || !enemy->attackMode->Targets(room->object().layer()) || !room->edgeCenter)
      continue;
    // As far along as it may stand and still reach the room.
    float progress = 0;
    const float edge = room->edgeCenter->WorldPosition().x;
    while (progress < 1 && std::fabs(point->pathToHouse->PointAt(progress).x - edge) > enemy->attackMode->range * 0.8f)
      progress += 0.005f;
    made->SetWorldPosition(point->position);
    enemy->OnPlaced(point->position);
    spawner->AddExtraEnemy(enemy, point->targetRoomId);
    enemy->targetRoom = room;
    enemy->SetUpMovement(point->goingRight, point->pathToHouse.get(), glm::vec3(0));
    enemy->type = type;
    enemy->MoveAhead(progress);
    enemy->health = 1e6f;  // it stays for the picture
    return enemy;
  }
  made->Destroy();
  error = data->objectTemplate.path + " has no lane to a room of that kind";
  return nullptr;
}

// A visitor of the type at a room of the kind, with a Crankel of the type in that room: caught once the visitor has
// struck and the Crankel's next shot or blow is leaving.
bool Duel(WalkContext& walk, const std::string& crankelType, EnemyTypeID enemyType, Room::RoomType kind,
          std::string& error) {
  if (!StartStage(walk, error)) return false;
  Enemy* enemy = SendEnemy(enemyType, kind, error);
  if (!enemy) return false;
  const Handle<Enemy> visitor(enemy);
  Crankel* crankel = PutCrankel(crankelType, *enemy->targetRoom, error);
  if (!crankel) return false;
  const Handle<Crankel> defender(crankel);
  if (!walk.player.RunUntil([&] { return visitor && visitor->runningAttackAnimation; }, 10.0f)) {
    error = std::string(boost::describe::enum_to_string(enemyType, "?")) + " did not attack";
    return false;
  }
  const bool fired = walk.player.RunUntil([&] { return defender && !defender->projectileShot; }, 6.0f) &&
                     walk.player.RunUntil([&] { return defender && defender->projectileShot; }, 4.0f);
  if (!fired) {
    error = "crankels/" + crankelType + " did not fire";
    return false;
  }
  walk.player.Frame(6);
  return true;
}

// A duel, then on until an effect of the type is in play and the condition holds for it.
template <typename Effect>
bool DuelUntilEffect(WalkContext& walk, const std::string& crankelType, EnemyTypeID enemyType,
                     const std::function<bool(const Effect&)>& caught, std::string& error) {
  if (!Duel(walk, crankelType, enemyType, Room::RoomType::Ground, error)) return false;
  const bool seen = UntilAny(walk, caught, 12.0f);
  if (!seen) error = "the effect did not show";
  return seen;
}

}  // namespace

// Each Crankel firing and each visitor attacking, in pairs.
void AddDuelSteps(std::vector<WalkStep>& steps) {
  // Each Crankel firing and each visitor attacking, in pairs at a room where both may fight.
  struct Pair {
    const char* crankel;
    EnemyTypeID enemy;
    Room::RoomType kind;
  };
  const Pair pairs[] = {{"laser", EnemyTypeID::Girl, Room::RoomType::Ground},
                        {"flame_thrower", EnemyTypeID::Goo, Room::RoomType::Ground},
                        {"wave_impact", EnemyTypeID::Mole, Room::RoomType::Underground},
                        {"electric_gun", EnemyTypeID::Nose, Room::RoomType::Ground},
                        {"teeth_launcher", EnemyTypeID::IceCart, Room::RoomType::Ground},
                        {"golfer", EnemyTypeID::Bee, Room::RoomType::Aerial},
                        {"ice_beam", EnemyTypeID::Hooligan, Room::RoomType::Ground},
                        {"diaper_slingshot", EnemyTypeID::Rat, Room::RoomType::Ground},
                        {"cat_machine", EnemyTypeID::Lemur, Room::RoomType::Aerial},
                        {"laser", EnemyTypeID::Avocado, Room::RoomType::Ground},
                        {"electric_gun", EnemyTypeID::Clock, Room::RoomType::Aerial}};
  for (const Pair& pair : pairs) {
    std::string visitor = boost::describe::enum_to_string(pair.enemy, "enemy");
    for (char& letter : visitor) letter = static_cast<char>(std::tolower(static_cast<unsigned char>(letter)));
    steps.push_back({"Stage1",
                     std::string("duel_") + pair.crankel + "_" + visitor,
                     [pair](WalkContext& walk, std::string& error) {
                       return Duel(walk, pair.crankel, pair.enemy, pair.kind, error);
                     },
                     {}});
  }
  // The ice beam's trail on its way out along its lane and an ice wall melting (each caught as it starts; the
  // picture is taken once the screen has settled).
  steps.push_back({"Stage1",
                   "effect_ice_trail",
                   [](WalkContext& walk, std::string& error) {
                     return DuelUntilEffect<IceFloorEffect>(
                         walk, "ice_beam", EnemyTypeID::Hooligan,
                         [](const IceFloorEffect& trail) { return trail.currentProgress < 0.9f; }, error);
                   },
                   {}});
  steps.push_back({"Stage1",
                   "effect_ice_wall_melt",
                   [](WalkContext& walk, std::string& error) {
                     return DuelUntilEffect<IceWallMelter>(
                         walk, "teeth_launcher", EnemyTypeID::IceCart,
                         [](const IceWallMelter& part) {
                           // A wall that has shown some of its blocks.
                           for (const auto& child : part.object().children())
                             if (child->activeSelf()) return part.IsMelting();
                           return false;
                         },
                         error);
                   },
                   {}});
}

}  // namespace crankels::walk

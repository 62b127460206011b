#pragma once
#include <boost/describe.hpp>
#include <list>
#include <vector>

#include "engine/content/fields.h"
#include "engine/scene/component.h"
#include "game/data/character_class_data.h"
#include "game/data/data_asset.h"
#include "game/data/enemy_type_id.h"
#include "game/data/spawn_correlation.h"

namespace crankels {

class House;
class LaneEnemy;
class SpawnPoint;
class SpawnPointsManager;

// The wave spawner of a play scene. When a level begins it releases the level's waves on their timers, each enemy
// on a spawn point that leads to one room of the house; it refuses a point whose room already holds as many
// enemies of the type or class as the level allows, and keeps the types that found no point in a waiting room,
// retried every 2.5 seconds. It keeps one list of live enemies per room (a lane) for the Crankels, weapons and
// power-ups to read, and enables the stage controller once the last wave is out and the waiting room is empty.
// At most one placement is tried per frame by the waves and one by the waiting room; both count scaled time.
class EnemyManager : public Component {
  CRANKELS_COMPONENT(EnemyManager)
 public:
  static constexpr float WAITING_ROOM_CHECK_CYCLE = 2.5f;

  static EnemyManager* Instance() { return instance_.get(); }

  Handle<House> house;
  Handle<SceneObject> enemyContainer;
  DataAsset<CharacterClassData> charactersData;
  Handle<SpawnPointsManager> spawnPointsManager;

  std::list<EnemyTypeID> spawnWaitingRoom;
  std::vector<std::vector<Handle<LaneEnemy>>> enemiesPerRoom;
  int currentSpawnIndex = 0;

  // Empties the waiting room and the lanes (the first time, makes one lane per room of the house). Spawning still
  // under way from an earlier attempt stops first, so nothing of it carries over.
  void Initialize();
  void ClearEnemyContainer();
  void StartSpawning();
  void StopSpawning();
  bool CreateEnemy(EnemyTypeID type, bool earlySpawn);
  std::vector<SpawnPoint*> FillLocations(const std::vector<int>& spawnPointIds) const;
  bool CheckSpawnAvailability(EnemyTypeID type, int laneId, const EnemyTypeSpawnPointArrayDict& correlation) const;
  void CheckForModifiers(LaneEnemy& enemy, EnemyTypeID type, int spawnPointId) const;
  // The lane's live list itself; an empty one for a room the house does not have.
  const std::vector<Handle<LaneEnemy>>& GetEnemiesInLane(int roomId) const;
  void AddExtraEnemy(LaneEnemy* enemy, int laneId);
  void RemoveExtraEnemy(LaneEnemy* enemy, int laneId);
  // A wave enemy leaves its lane; its type's count there goes down.
  void RemoveEnemy(LaneEnemy* enemy, int laneId);

 protected:
  void OnCreate() override;
  void OnDestroy() override;

 private:
  Routine Spawn();
  Routine WaitingRoom();
  void PlaceOn(SpawnPoint& point, LaneEnemy& enemy, EnemyTypeID type, bool earlySpawn);
  House* houseInUse() const;
  float now() const;

  static inline Handle<EnemyManager> instance_;

  BOOST_DESCRIBE_CLASS(EnemyManager, (), (house, enemyContainer, charactersData, spawnPointsManager), (), ())
};

}  // namespace crankels

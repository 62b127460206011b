/*
 * Releases a level's waves as two cooperating routines: Spawn walks the waves on a timer, and
 * WaitingRoom retries the types that could not be placed. Both go through CreateEnemy, which draws
 * a spawn point, asks CheckSpawnAvailability about its room, makes the object and hands it to
 * PlaceOn. PlaceOn raises the per-room counters kept in the level manager, which the next
 * availability check reads and RemoveEnemy lowers again. Initialize must come before
 * StartSpawning, since it stops old routines and makes the lanes.
 */
#include "game/battle/spawn/enemy_manager.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/scene/world.h"
#include "game/battle/house/house.h"
#include "game/battle/house/room.h"
#include "game/battle/house/stage_controller.h"
#include "game/battle/spawn/bezier_spline.h"
#include "game/battle/spawn/lane_enemy.h"
#include "game/battle/spawn/spawn_point.h"
#include "game/battle/stage/in_game_level_manager.h"
#include "game/shell/widgets.h"

namespace crankels {
namespace {

// Lives as long as the program, so GetEnemiesInLane can return a reference to it.
const std::vector<Handle<LaneEnemy>> noLane;

// Points into the level's own table, so PlaceOn and RemoveEnemy change the shared counts through
// it. Null covers a missing level, an unlisted type and a room outside the type's list.
InGameLevelManager::TargetRoomInfo* Counter(InGameLevelManager* level, EnemyTypeID type, int room) {
  if (!level) return nullptr;
  auto found = level->levelInfoDict.find(type);
  if (found == level->levelInfoDict.end() || room < 0 ||
      static_cast<std::size_t>(room) >= found->second.infoPerTargetRoom.size())
    return nullptr;
  return &found->second.infoPerTargetRoom[static_cast<std::size_t>(room)];
}

// Removes the first match and keeps the order of the rest; an enemy that is not in the lane
// changes nothing.
void Erase(std::vector<Handle<LaneEnemy>>& lane, LaneEnemy* enemy) {
  auto found = std::find_if(lane.begin(), lane.end(), [enemy](const Handle<LaneEnemy>& at) { return at == enemy; });
  if (found != lane.end()) lane.erase(found);
}

}  // namespace

void EnemyManager::OnCreate() {
  instance_ = Handle<EnemyManager>(this);
  spawnWaitingRoom.clear();
}

void EnemyManager::OnDestroy() {
  // Clears the shared instance only if it is still this manager, so one created later stays in
  // place.
  if (instance_.get() == this) instance_ = nullptr;
  spawnWaitingRoom.clear();
  for (auto& lane : enemiesPerRoom) lane.clear();
}

// A house set on the component wins over the stage's house; the result is null when neither
// exists.
House* EnemyManager::houseInUse() const {
  if (House* own = house.get()) return own;
  const StageController* stage = StageController::Instance();
  return stage ? stage->house.get() : nullptr;
}

float EnemyManager::now() const { return static_cast<float>(world().clock().time()); }

void EnemyManager::Initialize() {
  StopSpawning();
  spawnWaitingRoom.clear();
  // Lanes are sized once and then reused. With no house the list stays empty, so the next
  // Initialize tries again, and until then enemies are placed without being listed in a lane.
  if (enemiesPerRoom.empty()) {
    const House* stageHouse = houseInUse();
    enemiesPerRoom.resize(stageHouse ? stageHouse->rooms.size() : 0);
  }
  for (auto& lane : enemiesPerRoom) lane.clear();
}

// Destroys the objects alone; the lanes and the waiting room are emptied by Initialize.
void EnemyManager::ClearEnemyContainer() {
  if (SceneObject* container = enemyContainer.get())
    for (const auto& child : container->children()) child->Destroy();
}

// Does not stop routines already running, so a second call without StopSpawning or Initialize in
// between would release the waves twice.
void EnemyManager::StartSpawning() {
  currentSpawnIndex = 0;
  if (StageController* stage = StageController::Instance())
    if (FillingBarUI* bar = stage->WavesBar()) {
      bar->SetBarValue(0, static_cast<float>(stage->currentLevelSize));
      bar->SetLerpValue(0, static_cast<float>(stage->currentLevelSize));
    }
  StartRoutine(Spawn());
  StartRoutine(WaitingRoom());
}

void EnemyManager::StopSpawning() { StopRoutines(); }

Routine EnemyManager::Spawn() {
  InGameLevelManager* level = InGameLevelManager::Instance();
  // The waves are copied into the routine, so the references held across frames stay valid even if
  // the level's setup changes meanwhile.
  const std::vector<EnemyWave> waves = level ? level->currentLevelSetup.enemyWaves : std::vector<EnemyWave>{};
  for (std::size_t w = 0; w < waves.size(); ++w) {
    const EnemyWave& wave = waves[w];
    float timer = 0;
    float threshold = wave.initialDelay;
    for (std::size_t e = 0; e < wave.enemies.size();) {
      // The comparison is strict and the timer starts at 0, so even a delay of 0 waits for a frame
      // with time in it, and nothing is released while scaled time stands still.
      if (timer > threshold) {
        // Enemies of the first wave start part of the way along their path. One that finds no
        // place is queued and the wave moves on, so a full room does not hold up those behind it.
        if (!CreateEnemy(wave.enemies[e], w == 0)) spawnWaitingRoom.push_back(wave.enemies[e]);
        // A new gap is drawn after each attempt, placed or not. The last one drawn in a wave goes
        // unused, because the next wave begins with its own initialDelay.
        threshold = world().random().Range(wave.minTimeBetweenSpawns, wave.maxTimeBetweenSpawns);
        timer = 0;
        ++e;
      }
      timer += world().clock().delta();
      co_await NextFrame();
    }
  }
  while (!spawnWaitingRoom.empty()) co_await NextFrame();
  if (StageController* stage = StageController::Instance()) stage->SetEnabled(true);
}

// A pass reads each entry's successor as it handles the entry, so one added before the pass reaches the end is
// met in the same pass and one added later waits for the next.
Routine EnemyManager::WaitingRoom() {
  float timer = 0;
  // Has no end of its own; it runs until the component's routines are stopped.
  for (;;) {
    timer += world().clock().delta();
    if (timer <= WAITING_ROOM_CHECK_CYCLE) {
      co_await NextFrame();
      continue;
    }
    // Spawn may append while this loop is suspended. A std::list keeps its iterators valid through
    // that, which a vector would not.
    for (auto entry = spawnWaitingRoom.begin(); entry != spawnWaitingRoom.end();) {
      auto next = std::next(entry);
      // Retried enemies count as early spawns whatever their wave. Erasing by iterator removes
      // this one entry, though the same type may be queued several times.
      if (CreateEnemy(*entry, true)) spawnWaitingRoom.erase(entry);
      entry = next;
      co_await NextFrame();
    }
    // The wait is counted from the end of a pass: three entries take three frames, and then the
    // full cycle runs again.
    timer = 0;
  }
}

// Ids unknown to the registry are skipped; with no registry the list is empty and CreateEnemy
// returns false.
std::vector<SpawnPoint*> EnemyManager::FillLocations(const std::vector<int>& spawnPointIds) const {
  std::vector<SpawnPoint*> points;
  const SpawnPointsManager* registry = spawnPointsManager.get();
  if (!registry) return points;
  for (int id : spawnPointIds)
    if (SpawnPoint* point = registry->At(id)) points.push_back(point);
  return points;
}

// Returns true once an enemy stands in the scene and is counted. On false both callers keep the
// type in the waiting room, so the call has to be repeatable without leaving anything behind.
bool EnemyManager::CreateEnemy(EnemyTypeID type, bool earlySpawn) {
  const InGameLevelManager* level = InGameLevelManager::Instance();
  if (!level) return false;
  auto entry = level->currentSpawnCorrelation.find(type);
  if (entry == level->currentSpawnCorrelation.end()) return false;
  std::vector<SpawnPoint*> candidates = FillLocations(entry->second);
  while (!candidates.empty()) {
    // Draws among the points not yet refused. A refused point leaves this local list, so the loop
    // ends after at most one check per point.
    const auto index = static_cast<std::size_t>(world().random().Range(0, static_cast<int>(candidates.size()) - 1));
    SpawnPoint& point = *candidates[index];
    if (!CheckSpawnAvailability(type, point.targetRoomId, level->currentSpawnCorrelation)) {
      candidates.erase(candidates.begin() + static_cast<std::ptrdiff_t>(index));
      continue;
    }
    // Nothing is placed or counted when the enemy cannot be made: it waits and is tried again.
    const StageController* stage = StageController::Instance();
    const CharacterData* data = stage && stage->dataContainer ? stage->dataContainer->GetEnemyData(type) : nullptr;
    if (!data || data->objectTemplate.empty()) {
      Log::Error("the enemy type {} has no template in the game tables", static_cast<int>(type));
      return false;
    }
    SceneObject* made = data->objectTemplate.Instantiate(world(), enemyContainer.get(), &object().scene());
    LaneEnemy* enemy = made ? made->GetComponent<LaneEnemy>() : nullptr;
    if (!enemy) {
      // An object without a LaneEnemy is removed at once; otherwise each retry would leave another
      // one in the container.
      if (made) made->Destroy();
      Log::Error("the template '{}' makes no enemy", data->objectTemplate.path);
      return false;
    }
    made->SetWorldPosition(point.position);
    // The identity rotation, w first, replaces whatever rotation the template gave its root.
    made->transform().rotation = glm::quat(1, 0, 0, 0);
    PlaceOn(point, *enemy, type, earlySpawn);
    return true;
  }
  return false;
}

// Enters a made enemy into the books and sends it on its way. Room ids serve directly as indices
// into the lanes and the house's rooms, and one out of range skips the listing and leaves
// targetRoom empty.
void EnemyManager::PlaceOn(SpawnPoint& point, LaneEnemy& enemy, EnemyTypeID type, bool earlySpawn) {
  const float depth = world().random().Range(point.area.minZArea, point.area.maxZArea);
  // The random depth goes to both the starting position and SetUpMovement, so the enemy is set up
  // with the same offset it was placed with.
  const glm::vec3 offset(0, 0, depth);
  enemy.OnPlaced(point.position + offset);
  const int lane = point.targetRoomId;
  if (lane >= 0 && static_cast<std::size_t>(lane) < enemiesPerRoom.size())
    enemiesPerRoom[static_cast<std::size_t>(lane)].emplace_back(&enemy);
  // Count and time are written together, since CheckSpawnAvailability uses the time of types that
  // have a live count.
  if (auto* counter = Counter(InGameLevelManager::Instance(), type, lane)) {
    ++counter->quantity;
    counter->lastSpawnTime = now();
  }
  // The type is passed along because enemy.type is not assigned until further down.
  CheckForModifiers(enemy, type, point.id);
  const House* stageHouse = houseInUse();
  enemy.targetRoom = stageHouse && lane >= 0 && static_cast<std::size_t>(lane) < stageHouse->rooms.size()
                         ? stageHouse->rooms[static_cast<std::size_t>(lane)]
                         : Handle<Room>();
  enemy.SetUpMovement(point.goingRight, point.pathToHouse.get(), offset);
  // RemoveEnemy finds the counter through this field, so it must name the type that was counted
  // above.
  enemy.type = type;
  // Comes after SetUpMovement, which hands over the path the enemy is to move along.
  if (earlySpawn) enemy.MoveAhead(point.earlySpawnProgress);
  // Counts placed enemies, not attempts, so the bar does not move for one sent to the waiting
  // room.
  ++currentSpawnIndex;
  if (StageController* stage = StageController::Instance())
    if (FillingBarUI* bar = stage->WavesBar())
      bar->SetLerpValue(static_cast<float>(currentSpawnIndex), static_cast<float>(stage->currentLevelSize));
}

// Applies two limits to a room: a cap for the type, taken from its total in the level, and then
// the limits of each class the type belongs to. Data missing for a limit lifts that limit instead
// of refusing the enemy.
bool EnemyManager::CheckSpawnAvailability(EnemyTypeID type, int laneId,
                                          const EnemyTypeSpawnPointArrayDict& correlation) const {
  InGameLevelManager* level = InGameLevelManager::Instance();
  if (level) {
    auto info = level->levelInfoDict.find(type);
    auto points = correlation.find(type);
    if (info != level->levelInfoDict.end() && points != correlation.end() && !points->second.empty()) {
      const auto total = static_cast<float>(info->second.totalQuantity);
      const auto count = static_cast<float>(points->second.size());
      const auto* counter = Counter(level, type, laneId);
      const int inLane = counter ? counter->quantity : 0;
      // The cap is the mean of an even share per spawn point and a third of the total, rounded up
      // and at least 1. With 6 enemies and 2 points it is (3 + 2) / 2 = 2.5, so 3: a third enemy
      // may enter the room and a fourth may not.
      const float cap = std::max(1.0f, std::ceil((total / count + total / 3.0f) * 0.5f));
      if (cap < static_cast<float>(inLane + 1)) return false;
    }
  }
  const CharacterClassData* classes = charactersData.get();
  if (!classes) return true;
  auto own = classes->enemyClassDict.find(type);
  if (own == classes->enemyClassDict.end()) return true;
  for (CharacterClass enemyClass : own->second.relatedClasses) {
    auto data = classes->charClassDict.find(enemyClass);
    if (data == classes->charClassDict.end()) continue;
    int sum = 0;
    for (EnemyTypeID member : data->second.relatedEnemies) {
      const auto* counter = Counter(level, member, laneId);
      // Types with nobody left in the room are passed over, so their last spawn time no longer
      // holds others back.
      if (!counter || counter->quantity < 1) continue;
      // One recent arrival of any type in the class blocks the room for the whole class until the
      // wait is over.
      if (now() - counter->lastSpawnTime < data->second.minTimeToWaitOnSpawn) return false;
      sum += counter->quantity;
    }
    // The sum covers those already in the room, so with a limit of 2 the third is refused.
    if (sum >= data->second.maxAtSameTime) return false;
  }
  return true;
}

void EnemyManager::CheckForModifiers(LaneEnemy& enemy, EnemyTypeID type, int spawnPointId) const {
  const InGameLevelManager* level = InGameLevelManager::Instance();
  if (!level) return;
  auto found = level->currentEnemyLevelModifier.find(type);
  if (found == level->currentEnemyLevelModifier.end()) return;
  const LaneEnemy::Tunables values = enemy.LevelTunables();
  // A stat the enemy does not have is a null pointer and is skipped.
  auto apply = [](const auto& stat, auto* value) {
    if (value) stat.ApplyTo(*value);
  };
  // Matching modifiers work one after another on the same values, so a later one starts from what
  // the earlier ones left.
  for (const auto& modifier : found->second) {
    if (!modifier.AppliesAt(spawnPointId)) continue;
    apply(modifier.baseModifier.speed, values.speed);
    apply(modifier.baseModifier.currencyValue, values.currencyValue);
    apply(modifier.baseModifier.maxHealth, values.health);
    apply(modifier.attackModifier.damage, values.damage);
    apply(modifier.attackModifier.damageOvertimeDuration, values.damageOvertimeDuration);
    apply(modifier.attackModifier.range, values.range);
    apply(modifier.attackModifier.rateOfFire, values.rateOfFire);
  }
}

// Adding or removing enemies changes this very list, so a caller looping over it must not do
// either to the same lane inside the loop.
const std::vector<Handle<LaneEnemy>>& EnemyManager::GetEnemiesInLane(int roomId) const {
  if (roomId < 0 || static_cast<std::size_t>(roomId) >= enemiesPerRoom.size()) return noLane;
  return enemiesPerRoom[static_cast<std::size_t>(roomId)];
}

// Lists the enemy without raising its type's counter, so extras do not use up the spawn limits.
// They must leave through RemoveExtraEnemy, as RemoveEnemy would lower a count they never raised.
void EnemyManager::AddExtraEnemy(LaneEnemy* enemy, int laneId) {
  if (enemy && laneId >= 0 && static_cast<std::size_t>(laneId) < enemiesPerRoom.size())
    enemiesPerRoom[static_cast<std::size_t>(laneId)].emplace_back(enemy);
}

void EnemyManager::RemoveExtraEnemy(LaneEnemy* enemy, int laneId) {
  if (laneId >= 0 && static_cast<std::size_t>(laneId) < enemiesPerRoom.size())
    Erase(enemiesPerRoom[static_cast<std::size_t>(laneId)], enemy);
}

void EnemyManager::RemoveEnemy(LaneEnemy* enemy, int laneId) {
  RemoveExtraEnemy(enemy, laneId);
  if (!enemy) return;
  // The floor of 0 keeps a count from going negative, which would let extra enemies past the cap.
  if (auto* counter = Counter(InGameLevelManager::Instance(), enemy->type, laneId))
    counter->quantity = std::max(0, counter->quantity - 1);
}

}  // namespace crankels

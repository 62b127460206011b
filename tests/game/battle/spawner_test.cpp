/*
 * Checks how waves of enemies reach their lanes, together with the object pool and the baked
 * paths. The fixture writes small templates to a temporary folder, builds a stage with rooms,
 * spawn points and one level, and steps the world by hand. A wave entry is either placed at a
 * spawn point or, when its lane won't take it, kept in a waiting room and tried again. The lane
 * counts in the level holder decide this, so they must go up when an enemy is placed and down when
 * it is removed. Fake enemies record the calls made on them, which lets the tests read what the
 * spawner did.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "battle_fakes.h"
#include "engine/content/library.h"
#include "engine/scene/world.h"
#include "game/battle/house/house.h"
#include "game/battle/house/room.h"
#include "game/battle/spawn/bezier_spline.h"
#include "game/battle/spawn/enemy_manager.h"
#include "game/battle/spawn/lane_enemy.h"
#include "game/battle/spawn/spawn_point.h"
#include "game/battle/stage/in_game_level_manager.h"
#include "game/battle/stage/object_pooler.h"
#include "game/data/data_between_scenes.h"

namespace crankels {
namespace {

// The wave delays of 0.15 fall between one frame and two, so such a wait ends on the second frame
// at 0.2 and doesn't hang on rounding.
constexpr float frame = 0.1f;

// An enemy that only records what the spawner does to it.
class FakeEnemy : public LaneEnemy {
  CRANKELS_COMPONENT(FakeEnemy)
 public:
  float speed = 5;
  int currencyValue = 1;
  float health = 25;
  float range = 2;
  bool goingRight = false;
  BezierSpline* spline = nullptr;
  glm::vec3 offset{0.0f};
  // Stays at -1 unless MoveAhead is called, which is how the tests tell an early spawn from an
  // ordinary one.
  float aheadTo = -1;

  void TakeDamage(float, WeaponType, float) override {}
  void SetUpMovement(bool right, BezierSpline* path, const glm::vec3& by) override {
    goingRight = right;
    spline = path;
    offset = by;
  }
  void MoveAhead(float progress) override { aheadTo = progress; }
  // Hands out the addresses of the fields, so a level modifier writes straight into this enemy and
  // the tests can read the result from it.
  Tunables LevelTunables() override {
    Tunables values;
    values.speed = &speed;
    values.currencyValue = &currencyValue;
    values.health = &health;
    values.range = &range;
    return values;
  }
};

class Shot : public Component {
  CRANKELS_COMPONENT(Shot)
 public:
  int created = 0;

 protected:
  void OnCreate() override { ++created; }
};

// A stage of two rooms, a spawn point per entry of `lanes` (its room), a level holder over one authored level, and
// a content folder whose enemy template carries a FakeEnemy.
class SpawnerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    DataBetweenScenes::Reset();
    DataBetweenScenes::Mode = GameMode::Story;
    // The test's name is part of the path, so different tests don't share a folder; what an
    // earlier run left there is removed first.
    root_ = std::filesystem::temp_directory_path() /
            ("crankels_spawn_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::filesystem::remove_all(root_);
    std::filesystem::create_directories(root_ / "templates/enemies");
    // The stream is a temporary that closes at the end of the statement, so the file is complete
    // before the library is made. The component's name here must match the one registered below.
    std::ofstream(root_ / "templates/enemies/goo.jsonc") << R"({ "components": { "FakeEnemy": {} } })";
    std::ofstream(root_ / "templates/shot.jsonc") << R"({ "components": { "Shot": {} } })";
    types_.Register<FakeEnemy>("FakeEnemy");
    types_.Register<Shot>("Shot");
    library_ = std::make_unique<ContentLibrary>(root_, types_);
    world_.SetService<ContentLibrary>(library_.get());
  }
  void TearDown() override {
    // The world was given a plain pointer to a library that the fixture owns, so it is taken back
    // while the library still exists.
    world_.SetService<ContentLibrary>(nullptr);
    std::filesystem::remove_all(root_);
    DataBetweenScenes::Reset();
  }

  // An entry of `lanes` is the room its spawn point leads to, and `gooPoints` lists the indices of
  // the points Goo may use. Mole is tied to point 0.
  void Build(std::vector<EnemyWave> waves, std::vector<int> lanes, std::vector<int> gooPoints) {
    auto data = std::make_shared<GameInfoDataContainer>();
    // Both types share one template, so a Mole is a FakeEnemy too.
    for (EnemyTypeID type : {EnemyTypeID::Goo, EnemyTypeID::Mole})
      data->enemiesDict[type].objectTemplate = {"enemies/goo"};
    auto level = std::make_shared<LevelSetup>();
    level->setupInfo.enemyWaves = std::move(waves);
    auto sequence = std::make_shared<LevelSequence>();
    sequence->sequence.push_back({"level", level});
    auto classes = std::make_shared<CharacterClassData>();
    // Goo and Mole belong to one class, so a Goo that has just come can hold back a Mole in the
    // same lane.
    classes->charClassDict[CharacterClass::Basic] = {{EnemyTypeID::Goo, EnemyTypeID::Mole}, 3, 1.0f, 4};
    classes->LinkEnemiesToClass();

    World::Construction construction(world_);
    stage_ = &world_.CreateObject("Stage").AddComponent<testing::FakeStage>();
    stage_->dataContainer.asset = data;
    SceneObject& house = world_.CreateObject("House");
    stage_->house = &house.AddComponent<House>();
    for (int i = 0; i < 2; ++i) world_.CreateObject("Room" + std::to_string(i), &house).AddComponent<Room>();
    SceneObject& registry = world_.CreateObject("SpawnPoints");
    auto& points = registry.AddComponent<SpawnPointsManager>();
    for (std::size_t i = 0; i < lanes.size(); ++i) {
      SceneObject& at = world_.CreateObject("Point" + std::to_string(i), &registry);
      // Points stand at x = 30, 60 and so on, and every second one goes right, so an enemy's
      // position and direction tell which point it came from.
      at.transform().position = {30.0f * static_cast<float>(i + 1), 0, 0};
      auto& point = at.AddComponent<SpawnPoint>();
      point.targetRoomId = lanes[i];
      point.earlySpawnProgress = 0.25f;
      point.goingRight = i % 2 == 1;
      point.area = {1, 1};
    }
    auto& levels = world_.CreateObject("Levels").AddComponent<InGameLevelManager>();
    levels.stageSetup.asset = sequence;
    auto correlation = std::make_shared<SpawnCorrelation>();
    correlation->correlation[EnemyTypeID::Goo] = std::move(gooPoints);
    correlation->correlation[EnemyTypeID::Mole] = {0};
    levels.defaultSpawnCorrelation.asset = correlation;
    spawner_ = &world_.CreateObject("Spawner").AddComponent<EnemyManager>();
    spawner_->enemyContainer = &world_.CreateObject("Enemies");
    spawner_->spawnPointsManager = &points;
    spawner_->charactersData.asset = classes;
    level_ = &levels;
  }
  void Begin() {
    // One frame runs before the level is read and the spawner set up; none runs after
    // StartSpawning, so a test sees the state before the first placement.
    world_.Frame(frame);
    // Switched off by hand so that the tests can see it come on again once the waves are finished.
    stage_->SetEnabled(false);
    stage_->currentLevelSize = level_->GetLevelInfo();
    spawner_->Initialize();
    spawner_->StartSpawning();
  }
  void Run(int frames) {
    for (int i = 0; i < frames; ++i) world_.Frame(frame);
  }
  std::vector<FakeEnemy*> Enemies() const {
    std::vector<FakeEnemy*> found;
    spawner_->enemyContainer->GetComponentsInChildren(found);
    return found;
  }
  int InLane(EnemyTypeID type, int lane) const {
    return level_->levelInfoDict.at(type).infoPerTargetRoom[static_cast<std::size_t>(lane)].quantity;
  }
  // Takes the enemy off the lane's books before destroying it, since the room's id is read from
  // the enemy itself.
  void Kill(FakeEnemy* enemy) {
    spawner_->RemoveEnemy(enemy, enemy->targetRoom->roomId);
    enemy->DestroyObject();
  }

  std::filesystem::path root_;
  ComponentTypes types_;
  std::unique_ptr<ContentLibrary> library_;
  World world_;
  testing::FakeStage* stage_ = nullptr;
  EnemyManager* spawner_ = nullptr;
  InGameLevelManager* level_ = nullptr;
};

TEST_F(SpawnerTest, WavesPlaceOneEntryAFrameAfterTheirDelayAndOnlyTheFirstStartsEarly) {
  Build({{0, 0.15f, 0.15f, {EnemyTypeID::Goo}}, {0.15f, 0.15f, 0.15f, {EnemyTypeID::Goo}}}, {0, 1}, {0, 1});
  Begin();
  EXPECT_TRUE(Enemies().empty());  // a delay of 0 still waits for the wave's second step
  Run(1);
  ASSERT_EQ(Enemies().size(), 1u);
  FakeEnemy* first = Enemies()[0];
  EXPECT_EQ(first->aheadTo, 0.25f);
  EXPECT_EQ(first->offset, glm::vec3(0, 0, 1));
  // Either point may be chosen, so the checks accept both, but position, room and direction must
  // agree: 30, room 0 and left, or 60, room 1 and right.
  EXPECT_EQ(first->object().WorldPosition().x, first->targetRoom->roomId == 0 ? 30.0f : 60.0f);
  EXPECT_EQ(first->goingRight, first->targetRoom->roomId == 1);
  EXPECT_EQ(spawner_->currentSpawnIndex, 1);

  Run(3);
  ASSERT_EQ(Enemies().size(), 2u);
  // Still -1, so MoveAhead was not called: the second wave starts at the beginning of the path.
  EXPECT_EQ(Enemies()[1]->aheadTo, -1.0f);
  EXPECT_FALSE(stage_->enabled());
  Run(1);
  EXPECT_TRUE(stage_->enabled());
  EXPECT_TRUE(spawner_->spawnWaitingRoom.empty());
}

TEST_F(SpawnerTest, ALaneAtItsCapSendsTheTypeToTheWaitingRoomUntilOneLeaves) {
  // Two Goo, two points that both lead to room 0: the cap is 1.
  Build({{0, 0, 0, {EnemyTypeID::Goo, EnemyTypeID::Goo}}}, {0, 0}, {0, 1});
  Begin();
  Run(3);
  ASSERT_EQ(Enemies().size(), 1u);
  EXPECT_EQ(spawner_->spawnWaitingRoom.size(), 1u);
  EXPECT_EQ(InLane(EnemyTypeID::Goo, 0), 1);

  Run(30);
  EXPECT_EQ(Enemies().size(), 1u);  // passes come and go while the lane is full
  Kill(Enemies()[0]);
  Run(1);
  // The place is given back first, and the waiting Goo hasn't taken it yet in this frame; it comes
  // at a later pass.
  EXPECT_EQ(InLane(EnemyTypeID::Goo, 0), 0);
  Run(30);
  ASSERT_EQ(Enemies().size(), 1u);
  EXPECT_EQ(Enemies()[0]->aheadTo, 0.25f);  // from the waiting room, early
  EXPECT_TRUE(spawner_->spawnWaitingRoom.empty());
  EXPECT_TRUE(stage_->enabled());
}

TEST_F(SpawnerTest, AdmissionCapsTheLaneAndHoldsAClassBackForItsWait) {
  Build({{0,
          0,
          0,
          {EnemyTypeID::Goo, EnemyTypeID::Goo, EnemyTypeID::Goo, EnemyTypeID::Goo, EnemyTypeID::Goo, EnemyTypeID::Goo,
           EnemyTypeID::Goo, EnemyTypeID::Goo, EnemyTypeID::Goo, EnemyTypeID::Mole}}},
        {0, 1}, {0, 1});
  // No frame follows, so the waves place nothing and the lane counts are just those written below.
  Begin();
  const auto& correlation = level_->currentSpawnCorrelation;
  // Each entry holds the number alive in that room and the time of the last spawn there. A time of
  // -10 puts that spawn far enough back for the class's wait to be over.
  auto& goo = level_->levelInfoDict.at(EnemyTypeID::Goo).infoPerTargetRoom;
  // T = 9 over n = 2 points: cap ceil((4.5 + 3) / 2) = 4. The class allows 3, so hold it off with an old spawn.
  goo[0] = {2, -10};
  EXPECT_TRUE(spawner_->CheckSpawnAvailability(EnemyTypeID::Goo, 0, correlation));
  // Three is still under the lane's cap of 4, so only the class's own limit can refuse here.
  goo[0] = {3, -10};
  EXPECT_FALSE(spawner_->CheckSpawnAvailability(EnemyTypeID::Goo, 0, correlation));  // the class's 3
  goo[0] = {1, static_cast<float>(world_.clock().time())};
  EXPECT_FALSE(spawner_->CheckSpawnAvailability(EnemyTypeID::Mole, 0, correlation));  // a Basic came just now
  EXPECT_TRUE(spawner_->CheckSpawnAvailability(EnemyTypeID::Mole, 1, correlation));
  goo[0] = {0, static_cast<float>(world_.clock().time())};
  EXPECT_TRUE(spawner_->CheckSpawnAvailability(EnemyTypeID::Mole, 0, correlation));  // none of them lives there

  // An ice wall in the lane never changes the counts; a wave enemy's death does.
  FakeEnemy& wall = world_.CreateObject("Wall").AddComponent<FakeEnemy>();
  spawner_->AddExtraEnemy(&wall, 0);
  // The extra enemy is listed in the lane although it isn't counted in the quantity, which is
  // still 0 after its removal.
  EXPECT_EQ(spawner_->GetEnemiesInLane(0).size(), 1u);
  spawner_->RemoveExtraEnemy(&wall, 0);
  EXPECT_EQ(goo[0].quantity, 0);
  // Only rooms 0 and 1 exist; an unknown lane gives an empty list instead of failing.
  EXPECT_TRUE(spawner_->GetEnemiesInLane(5).empty());
}

TEST_F(SpawnerTest, ModifiersReplaceOnlyFlaggedStatsAtTheirSpawnPoints) {
  Build({{0, 0, 0, {EnemyTypeID::Goo}}}, {0}, {0});
  LevelModifier::EnemyModifier everywhere;
  everywhere.applyAllSpawns = true;
  everywhere.baseModifier.speed = {9.0f};
  everywhere.baseModifier.speed.overrideValue = true;
  // Has a value but not the flag, so health must stay at the enemy's own 25.
  everywhere.baseModifier.maxHealth = {99.0f};
  LevelModifier::EnemyModifier elsewhere;
  // The level has only point 0, so this modifier never applies and the currency value stays 1
  // although its flag is set.
  elsewhere.spawnPointIds = {3};
  elsewhere.baseModifier.currencyValue = {7};
  elsewhere.baseModifier.currencyValue.overrideValue = true;
  level_->currentEnemyLevelModifier[EnemyTypeID::Goo] = {everywhere, elsewhere};
  Begin();
  Run(2);
  ASSERT_EQ(Enemies().size(), 1u);
  EXPECT_EQ(Enemies()[0]->speed, 9);
  EXPECT_EQ(Enemies()[0]->health, 25);
  EXPECT_EQ(Enemies()[0]->currencyValue, 1);
}

TEST_F(SpawnerTest, ARetryLeavesNothingOfTheOldAttempt) {
  Build({{0, 0, 0, {EnemyTypeID::Goo, EnemyTypeID::Goo, EnemyTypeID::Goo}}}, {0, 0}, {0, 1});
  Begin();
  Run(4);
  // The retry proves something only if an enemy is still waiting when the old attempt stops.
  ASSERT_FALSE(spawner_->spawnWaitingRoom.empty());
  spawner_->StopSpawning();
  spawner_->ClearEnemyContainer();
  stage_->currentLevelSize = level_->GetLevelInfo();
  // StartSpawning is left out on purpose: an enemy that appears in the 41 frames below could only
  // come from the old attempt.
  spawner_->Initialize();
  Run(1);
  EXPECT_TRUE(Enemies().empty());
  EXPECT_TRUE(spawner_->spawnWaitingRoom.empty());
  EXPECT_TRUE(spawner_->GetEnemiesInLane(0).empty());
  Run(40);
  EXPECT_TRUE(Enemies().empty());
}

TEST_F(SpawnerTest, PoolsHandOutTheFirstFreeCopyAndGrowWhenAllAreInUse) {
  Build({}, {0}, {0});
  auto& pooler = world_.CreateObject("Pool").AddComponent<ObjectPooler>();
  const TemplateRef shot{"shot"};
  EXPECT_EQ(pooler.GetPooledObject({}), nullptr);
  std::vector<SceneObject*> copies;
  for (int i = 0; i < 3; ++i) {
    copies.push_back(pooler.GetPooledObject(shot));
    ASSERT_NE(copies.back(), nullptr);
    EXPECT_FALSE(copies.back()->activeSelf());
    EXPECT_EQ(copies.back()->GetComponent<Shot>()->created, 0);  // its steps wait for its first activation
    // The copy counts as in use once it is active, so the next request finds none free and the
    // pool grows by one.
    copies.back()->SetActive(true);
  }
  EXPECT_EQ(pooler.poolDict.at("shot").pooledObjects.size(), 3u);
  EXPECT_EQ(copies[0]->GetComponent<Shot>()->created, 1);
  copies[1]->SetActive(false);
  // Switching a copy off is all it takes to return it; the pool hands out this one and doesn't
  // make a fourth.
  EXPECT_EQ(pooler.GetPooledObject(shot), copies[1]);
  // Growth adds copies but leaves the configured amount alone: three are pooled and this still
  // says 1.
  EXPECT_EQ(pooler.poolDict.at("shot").amountToPool, 1);
}

TEST(BezierSplineTest, BakesWhereItStandsAndLooksUpWithoutInterpolating) {
  World world;
  SceneObject& lane = world.CreateObject("Lane");
  lane.transform().position = {10, 0, 0};
  World::Construction construction(world);
  auto& spline = lane.AddComponent<BezierSpline>();
  // Four evenly spaced control points on a line, given relative to the lane at x = 10. The curve
  // is then x = 10 + 3t, and each direction is plain +x.
  spline._points = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}};
  spline.distanceBetweenPoints = 0.7f;
  ASSERT_TRUE(spline.GeneratePath());
  ASSERT_EQ(spline.path.size(), 4u);
  const float xs[] = {10, 10.5625f, 11.116f, 11.6875f};
  for (std::size_t i = 0; i < 4; ++i) {
    EXPECT_NEAR(spline.path[i].x, xs[i], 0.01f);
    EXPECT_NEAR(spline.pathDirections[i].x, 1, 1e-4f);
  }
  EXPECT_EQ(spline.PointAt(1), spline.path[3]);
  // Progress outside 0 to 1 is held to the ends: 7 gives the last point and -1 the first.
  EXPECT_EQ(spline.PointAt(7), spline.path[3]);
  EXPECT_EQ(spline.PointAt(-1), spline.path[0]);
  // Halfway along four points is 0.5 * 3 = 1.5, and the lookup takes the lower index instead of
  // blending 1 and 2.
  EXPECT_EQ(spline.IndexAt(0.5f), 1u);

  // With this spacing the bake still succeeds but yields no walkable path, and a direction asked
  // of it is zero, so callers must check walkable and not just the result.
  spline.distanceBetweenPoints = 2;
  ASSERT_TRUE(spline.GeneratePath());
  EXPECT_FALSE(spline.walkable());
  EXPECT_EQ(spline.DirectionAt(0.5f), glm::vec3(0.0f));
  // A curve needs four control points; with three the bake reports failure.
  spline._points.pop_back();
  EXPECT_FALSE(spline.GeneratePath());
}

}  // namespace
}  // namespace crankels

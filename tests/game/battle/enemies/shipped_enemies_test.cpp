/*
 * Runs each listed enemy type through the shipped content: its data is looked up in the game
 * tables, its template is built, and the result must damage the fixture's room. MakeEnemy is not
 * used, so the template brings its own attack mode and no recording driver is present. The content
 * folder comes from the environment variable CRANKELS_CONTENT, which must be set.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "enemy_fixture.h"
#include "engine/animation/animation_components.h"
#include "engine/content/library.h"
#include "engine/physics/physics_components.h"
#include "game/battle/enemies/enemy_components.h"
#include "game/battle/stage/stage_components.h"
#include "game/data/data_asset.h"
#include "game/data/game_info_data_container.h"

namespace crankels::testing {
namespace {

// Every enemy type of the shipped tables, made from its shipped template, walks a lane to a room it may attack and
// hurts it within half a minute.
class ShippedEnemies : public EnemyTest, public ::testing::WithParamInterface<EnemyTypeID> {
 protected:
  void SetUp() override {
    // The component types are registered before the library is built with them, and the library
    // becomes a service of the world before a template is instantiated there.
    RegisterAnimationComponents(types_);
    RegisterPhysicsComponents(types_);
    RegisterStageComponents(types_);
    RegisterEnemyComponents(types_);
    library_ = std::make_unique<ContentLibrary>(std::getenv("CRANKELS_CONTENT"), types_);
    world_.SetService<ContentLibrary>(library_.get());
    EnemyTest::SetUp();
  }
  // Declared before the library that is built with it, so it is destroyed after it.
  ComponentTypes types_;
  std::unique_ptr<ContentLibrary> library_;
};

TEST_P(ShippedEnemies, WalksToItsRoomAndHurtsIt) {
  std::vector<std::string> errors;
  const auto tables = LoadDataAsset<GameInfoDataContainer>(*library_, "game_info", errors);
  ASSERT_TRUE(tables);
  // Loaded tables are not enough: an error noted on the way must fail the test too.
  EXPECT_EQ(errors, std::vector<std::string>{});
  const CharacterData* data = tables->GetEnemyData(GetParam());
  ASSERT_NE(data, nullptr);
  ASSERT_FALSE(data->objectTemplate.empty());
  SceneObject* made = data->objectTemplate.Instantiate(world_, spawner_->enemyContainer.get());
  ASSERT_NE(made, nullptr);
  Enemy* enemy = made->GetComponent<Enemy>();
  ASSERT_NE(enemy, nullptr);
  ASSERT_TRUE(enemy->attackMode);
  ASSERT_FALSE(enemy->attackMode->targetLayer.empty());
  // The room takes the first layer this enemy may attack, so types that do not attack ground rooms
  // get a target too. On a layer it may not attack, a walker would wait at the lane's start.
  room_->object().SetLayer(enemy->attackMode->targetLayer.front());
  enemy->targetRoom = room_;
  Start();
  PutOnLane(*enemy, 0);
  Run(30);
  EXPECT_GT(stage_->damage, 0) << data->objectTemplate.path;
}

INSTANTIATE_TEST_SUITE_P(Types, ShippedEnemies,
                         ::testing::Values(EnemyTypeID::Girl, EnemyTypeID::Goo, EnemyTypeID::Mole, EnemyTypeID::Nose,
                                           EnemyTypeID::IceCart, EnemyTypeID::Bee, EnemyTypeID::Hooligan,
                                           EnemyTypeID::Rat, EnemyTypeID::Lemur, EnemyTypeID::Avocado,
                                           EnemyTypeID::Clock),
                         [](const auto& info) {
                           // Names each case after its enemy type. Test names must be unique
                           // within a suite, so two values that both fell back to Unknown would
                           // clash.
                           return std::string(boost::describe::enum_to_string(info.param, "Unknown"));
                         });

}  // namespace
}  // namespace crankels::testing

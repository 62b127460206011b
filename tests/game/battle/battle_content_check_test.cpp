/*
 * Writes a small content tree with known faults to a temporary folder and checks that the battle
 * check reports exactly those, then expects none from the shipped content. In both tests the
 * component types are registered first, a ContentLibrary is built over a folder with those types,
 * and CheckBattleContent adds its findings to a list of strings.
 */
#include "game/battle/crankels/battle_content_check.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/physics/physics_components.h"
#include "game/battle/crankels/crankels_components.h"
#include "game/battle/enemies/enemy_components.h"
#include "game/battle/house/house_components.h"
#include "host/app/game_app.h"

namespace crankels {
namespace {

// Covers the component families that the templates below use; the shipped content is checked with
// the full set instead.
void RegisterBattle(ComponentTypes& types) {
  RegisterPhysicsComponents(types);
  RegisterHouseComponents(types);
  RegisterEnemyComponents(types);
  RegisterCrankelComponents(types);
}

// A hooligan whose fireball gives no burn time and names no fire, an electric gun without thresholds, a prop on the
// enemies' layer with a collider but no enemy, and a scene with a room's collider beside a stray one on a room
// layer. The sound ones beside them (an enemy, a room, a gun with thresholds) give no fault.
class BattleContentCheckTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = std::filesystem::temp_directory_path() / "crankels_battle_content_check";
    // Files left by a run that was cut short could add faults of their own, so the folder is
    // cleared before writing.
    std::filesystem::remove_all(root_);
    RegisterBattle(types_);
    // This shot serves twice: it is a fault itself, and both enemies below fire it.
    Write("templates/shots/ball.jsonc", R"({ "components": { "Fireball": {} } })");
    Write("templates/enemies/hot.jsonc", R"({ "layer": "Enemies",
      "components": { "Enemy": { "attackMode": "Attack" }, "BoxCollider": { "isTrigger": true } },
      "children": { "Attack": { "components": { "ProjectileModeSpecial": { "projectile": "shots/ball" } } } } })");
    // Same shot as the hot enemy, but its burn time of 2 is above 0, so it gives no fault.
    Write("templates/enemies/warm.jsonc", R"({ "layer": "Enemies",
      "components": { "Enemy": { "attackMode": "Attack" }, "BoxCollider": { "isTrigger": true } },
      "children": { "Attack": { "components": {
        "ProjectileMode": { "projectile": "shots/ball", "damageOvertimeDuration": 2 } } } } })");
    // Both guns sit in one template, which shows that the fault names the object and not just the
    // file.
    Write("templates/crankels/zap.jsonc",
          R"({ "children": { "Weapon": { "components": { "ElectricGun": {} } },
                            "Spare": { "components": { "ElectricGun": { "generationsThresholds": [
                              { "threshold": 4, "generations": 2 } ] } } } } })");
    Write("templates/props/stray.jsonc", R"({ "children": { "Box": { "layer": "Enemies",
      "components": { "BoxCollider": {} } } } })");
    Write("scenes/Stage.jsonc", R"({ "objects": {
      "Room": { "layer": "GroundRoom", "components": { "Room": {}, "BoxCollider": {} } },
      "Wall": { "layer": "AerialRoom", "components": { "BoxCollider": {} } } } })");
  }
  void TearDown() override { std::filesystem::remove_all(root_); }
  // An output stream does not create folders, so the parents are made first.
  void Write(const std::string& path, const std::string& text) {
    std::filesystem::create_directories((root_ / path).parent_path());
    std::ofstream(root_ / path) << text;
  }

  std::filesystem::path root_;
  ComponentTypes types_;
};

TEST_F(BattleContentCheckTest, NamesEachBattleFaultWithItsFileAndObject) {
  ContentLibrary library(root_, types_);
  std::vector<std::string> faults;
  CheckBattleContent(library, faults);
  // The lists are compared whole, so order counts: templates sorted by path, then scenes. Objects
  // in a template are named from the template's own name down, those in a scene without such a
  // prefix.
  const std::vector<std::string> expected = {
      "templates/crankels/zap: zap/Weapon: ElectricGun.generationsThresholds: the bolt needs at least one threshold",
      "templates/enemies/hot: hot/Attack: damageOvertimeDuration: its shot shots/ball sets the room alight, so the "
      "hit needs a burn time above 0",
      "templates/props/stray: stray/Box: a collider on layer 'Enemies' belongs to no enemy",
      "templates/shots/ball: ball: Fireball.fire: no fire is named",
      "scenes/Stage: Wall: a collider on layer 'AerialRoom' belongs to no room",
  };
  EXPECT_EQ(faults, expected);
}

TEST(BattleContentCheck, ShippedContentIsSound) {
  ComponentTypes types;
  RegisterAllComponents(types);
  // CRANKELS_CONTENT must name the content folder before this test runs, since getenv returns null
  // for an unset variable.
  ContentLibrary library(std::getenv("CRANKELS_CONTENT"), types);
  std::vector<std::string> faults;
  CheckBattleContent(library, faults);
  // Comparing with an empty list makes a failure print the faults themselves.
  EXPECT_EQ(faults, std::vector<std::string>{});
}

}  // namespace
}  // namespace crankels

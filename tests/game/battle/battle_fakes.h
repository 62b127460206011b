/*
 * Keeps what was asked in public fields, as sums, counts or lines of text in call order, which a
 * test reads afterwards. Nothing here resets them.
 */
#pragma once
// Stand-ins for the stage controller, a Crankel and an enemy, recording what the house and spawner ask of them.
#include <string>
#include <vector>

#include "game/battle/house/house_crankel.h"
#include "game/battle/house/house_enemy.h"
#include "game/battle/house/stage_controller.h"

namespace crankels::testing {

class FakeStage : public StageController {
  CRANKELS_COMPONENT(FakeStage)
 public:
  float damage = 0;
  int hits = 0;
  void ReduceHealth(float amount) override {
    damage += amount;
    ++hits;
  }
};

class FakeCrankel : public HouseCrankel {
  CRANKELS_COMPONENT(FakeCrankel)
 public:
  std::vector<std::string> heard;
  int blinded = 0;
  // Both numbers are cut to whole ones: 30 and 2.9 are heard as "slow 30 2".
  void ReduceAttackSpeed(float percent, float seconds) override {
    heard.push_back("slow " + std::to_string(static_cast<int>(percent)) + " " +
                    std::to_string(static_cast<int>(seconds)));
  }
  void SwitchTarget(HouseEnemy* enemy) override { heard.push_back(enemy ? "target wall" : "target none"); }
  // Counted apart, so repeated calls do not fill the heard list.
  void Blinded() override { ++blinded; }
  void Sighted() override { heard.push_back("sighted"); }
};

class FakeWall : public HouseEnemy {
  CRANKELS_COMPONENT(FakeWall)
 public:
  float damage = 0;
  // Normal is also the starting value, so only damage shows that a hit came.
  WeaponType lastType = WeaponType::Normal;
  void TakeDamage(float value, WeaponType type, float) override {
    damage += value;
    lastType = type;
  }
};

}  // namespace crankels::testing

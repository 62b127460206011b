// Every shipped power-up at work in the first stage: bought, slotted, brought in by its knob and used by a touch on
// that knob while a Crankel in a room is selected.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/content/template_ref.h"
#include "engine/physics/physics_components.h"
#include "game/battle/crankels/crankel.h"
#include "game/battle/crankels/crankels_components.h"
#include "game/battle/enemies/enemy.h"
#include "game/battle/enemies/enemy_components.h"
#include "game/battle/house/house.h"
#include "game/battle/house/room.h"
#include "game/battle/motion/motion_components.h"
#include "game/battle/powerups/power_up_panel.h"
#include "game/battle/selection/selection_cards.h"
#include "game/battle/spawn/bezier_spline.h"
#include "game/battle/spawn/enemy_manager.h"
#include "game/battle/spawn/spawn_point.h"
#include "stage_fixture.h"

namespace crankels {
namespace {

using testing::StageRun;

// Handed to StageRun as a function, so that the run's type table also knows the physics, motion,
// Crankel and enemy components of the level.
void WholeBattle(ComponentTypes& types) {
  RegisterPhysicsComponents(types);
  RegisterMotionComponents(types);
  RegisterCrankelComponents(types);
  RegisterEnemyComponents(types);
}

// Puts each parent's name in front until the root is reached: a Knob under a Panel under a Canvas
// gives Canvas/Panel/Knob. The path is made of names alone, so siblings with equal names share
// one.
std::string PathOf(const SceneObject& object) {
  std::string path = object.name();
  for (const SceneObject* up = object.parent(); up; up = up->parent()) path = up->name() + "/" + path;
  return path;
}

// The first stage's level running with its spawner stopped, so that only what a case puts in the lanes is there.
class ShippedPowerUps : public ::testing::Test {
 protected:
  void SetUp() override {
    run_ = std::make_unique<StageRun>(saves_.path(), GameMode::Story, 0, WholeBattle);
    run_->Begin();
    // Stopped first and emptied second; the other way round, a new enemy could arrive after the
    // clearing.
    EnemyManager::Instance()->StopSpawning();
    EnemyManager::Instance()->ClearEnemyContainer();
    run_->Run(0.5f);
  }

  GameManager& stage() { return *run_->stage(); }
  Crankel* First() { return stage().CrankelAt(0); }
  // Needs the first Crankel to exist and to stand at a room's node, because both results are
  // dereferenced.
  Room& RoomOfFirst() { return *stage().house->RoomAtNode(First()->info.currentNode); }

  // A tap on the Crankel (its pointer handler, as the game's world picking calls it) selects it and opens both
  // panels.
  void Select() {
    // An earlier case may have left the Crankel in the middle of a mutation, so this waits up to 5
    // seconds until it can transform again. ASSERT returns from this helper alone, which is why
    // the caller checks the panel for itself.
    ASSERT_TRUE(run_->player().RunUntil([this] { return First() && First()->canTransform; }, 5.0f));
    First()->OnPointerClick(PointerEvent{});
    run_->Run(StageRun::frame);
    ASSERT_EQ(stage().selectedCrankel, 0);
  }

  // The stock the player bought, slotted before the level, as the knob the panel makes of it.
  PowerUpKnob& Bring(PowerUpTypeID type) {
    PlayerDataManager& data = run_->data();
    // The update is a change, not a total, so the present amount is taken off to arrive at exactly
    // 2.
    data.UpdatePowerUpsQuantity(type, 2 - data.CheckPowerUpQuantity(type));
    data.SavePlayerData();
    run_->Run(0.2f);
    auto& pick = run_->world().CreateObject("Pick").AddComponent<PowerUpPick>();
    pick.powerUpType = type;
    auto& slot = run_->world().CreateObject("Slot").AddComponent<PowerUpSlot>();
    slot.powerUpPick = &pick;
    PowerUpPanel& panel = *PowerUpPanel::Instance;
    panel.ClearContainer();
    // Lets the cleared knobs leave the scene before the new one is made. The tap finds its knob by
    // a path of names, which an old knob could share.
    run_->Run(StageRun::frame);
    panel.SetPowerUpKnobs({Handle<PowerUpSlot>(&slot)});
    // Relies on the stock set above: a power-up that is not owned gets no knob, and front() needs
    // one.
    return *panel.powerUpKnobs.front();
  }

  // A visitor of the shipped kind half-way down the lane of the room.
  Enemy& Visitor(const Room& room, const std::string& kind) {
    SpawnPoint* point = nullptr;
    // There is no break, so the last matching point wins if several serve the room. At least one
    // has to match, since the point is used below.
    for (SpawnPoint* each : run_->world().FindComponents<SpawnPoint>())
      if (each->targetRoomId == room.roomId) point = each;
    EnemyManager& spawner = *EnemyManager::Instance();
    SceneObject* made = TemplateRef{"enemies/" + kind}.Instantiate(run_->world(), spawner.enemyContainer.get());
    auto& enemy = *made->GetComponent<Enemy>();
    enemy.OnPlaced(point->position);
    enemy.targetRoom = stage().house->rooms[static_cast<std::size_t>(room.roomId)];
    enemy.SetUpMovement(point->goingRight, point->pathToHouse.get(), glm::vec3(0.0f));
    enemy.MoveAhead(0.6f);
    // Far more health than usual, so that the visitor outlasts the hit and its loss can be read
    // afterwards.
    enemy.health = 5000;
    spawner.AddExtraEnemy(&enemy, room.roomId);
    return enemy;
  }

  // A fire or smoke in the room as the visitors' hazards start them, with their pictures.
  void Hazard(Room& room, bool fire) {
    SceneObject* made = TemplateRef{fire ? "effects/room_fire" : "effects/room_smoke"}.Instantiate(run_->world());
    made->SetWorldPosition(room.object().WorldPosition());
    made->SetActive(true);
    if (fire) {
      room.Burned = made;
      room.DamageOvertime(1, 30);
    } else {
      room.Obscured = made;
      room.ObscureRoom(30);
    }
  }

  // No Crankel shoots while a case looks at what the power-up alone did to a visitor.
  void HoldFire(bool hold) {
    // Turns off the state machine and leaves the object itself active. Entries that are not a full
    // Crankel, or that have no state machine, are skipped.
    for (const auto& held : stage().GetCrankels())
      if (auto* crankel = dynamic_cast<Crankel*>(held.get()); crankel && crankel->stateMachine)
        crankel->stateMachine->SetEnabled(!hold);
  }

  testing::ScratchFolder saves_;
  std::unique_ptr<StageRun> run_;
};

// All cases run one after another in the same level, so each starts from what the last one left.
// Their order matters: the hold on shooting spans two cases, and the later mutation cases build on
// the forms reached before them.
TEST_F(ShippedPowerUps, EachDoesItsWorkThroughItsKnobAndCostsOneOfTheStock) {
  struct Case {
    PowerUpTypeID type;
    std::function<void()> prepare;
    float seconds;
    std::function<void()> check;
  };
  // Written by a case's prepare step and read by its check. The lambdas hold these by reference,
  // so they must stay declared outside the table.
  Handle<Enemy> visitor;  // a beaten one is gone
  float before = 0;
  std::size_t crankels = 0;
  const auto mutate = [this](CrankelTypeID type) {
    stage().TransformCrankel(type, 0, -1);
    ASSERT_TRUE(run_->player().RunUntil(
        [this, type] { return First() && First()->crankelType == type && First()->canTransform; }, 5.0f));
  };
  std::vector<Case> cases = {
      {PowerUpTypeID::IncreaseCrankelAttackSpeed, [] {}, 0.2f,
       [&] { EXPECT_EQ(First()->attackSpeed.type, CharacterModifier::Type::Increase); }},
      {PowerUpTypeID::PutOutFire, [&] { Hazard(RoomOfFirst(), true); }, 2.5f,
       [&] { EXPECT_FALSE(RoomOfFirst().burning()); }},
      {PowerUpTypeID::ClearSmoke, [&] { Hazard(RoomOfFirst(), false); }, 2.5f,
       [&] { EXPECT_FALSE(RoomOfFirst().smoky()); }},
      {PowerUpTypeID::MeltFrozenWall,
       [&] {
         SceneObject* wall = TemplateRef{"enemies/ice_wall"}.Instantiate(run_->world());
         RoomOfFirst().Blocked = wall;
         run_->Run(0.2f);
         // The wall is itself an enemy, so melting shows either as lost health or as a handle that
         // has become empty.
         visitor = wall->GetComponent<Enemy>();
         before = visitor->health;
       },
       2.5f, [&] { EXPECT_TRUE(!visitor || visitor->health < before); }},
      {PowerUpTypeID::FixRoom,
       [&] {
         // Damage comes first, because a repair could not be seen on a house at full health.
         stage().ReduceHealth(400);
         before = stage().currentHealth;
       },
       0.5f, [&] { EXPECT_GT(stage().currentHealth, before); }},
      {PowerUpTypeID::PowerUpMissile,
       [&] {
         // Stays in force through the next case and is lifted in the check of SlowASMov. Keep
         // these two cases together and in this order.
         HoldFire(true);
         visitor = Handle<Enemy>(&Visitor(RoomOfFirst(), "goo"));
         run_->Run(0.2f);
         before = visitor->health;
       },
       3.0f, [&] { EXPECT_TRUE(!visitor || visitor->health < before); }},
      {PowerUpTypeID::SlowASMov,
       [&] {
         visitor = Handle<Enemy>(&Visitor(RoomOfFirst(), "goo"));
         run_->Run(0.2f);
         before = visitor->health;
       },
       0.5f,
       [&] {
         ASSERT_TRUE(visitor);
         EXPECT_LT(visitor->health, before);
         EXPECT_EQ(visitor->movSpeed.type, CharacterModifier::Type::Reduce);
         HoldFire(false);
       }},
      {PowerUpTypeID::CloneCrankel, [&] { crankels = stage().GetCrankels().size(); }, 0.5f,
       [&] { EXPECT_EQ(stage().GetCrankels().size(), crankels + 1); }},
      {PowerUpTypeID::ShieldRoom, [] {}, 0.3f, [&] { EXPECT_TRUE(RoomOfFirst().shielded()); }},
  };
  const struct {
    PowerUpTypeID type;
    CrankelTypeID form;
  } forms[] = {{PowerUpTypeID::TransformToFlameThrower, CrankelTypeID::FlameThrower},
               {PowerUpTypeID::TransformToElectricGun, CrankelTypeID::ElectricGun},
               {PowerUpTypeID::TransformToTeethLauncher, CrankelTypeID::TeethLauncher},
               {PowerUpTypeID::TransformToGolfer, CrankelTypeID::Golfer},
               {PowerUpTypeID::TransformToWaveImpact, CrankelTypeID::WaveImpact},
               {PowerUpTypeID::TransformToDiaperSlingshot, CrankelTypeID::DiaperSlingshot},
               {PowerUpTypeID::TransformToCatMachine, CrankelTypeID::CatMachine},
               {PowerUpTypeID::TransformToIceBeam, CrankelTypeID::IceBeam}};
  // The check runs long after this loop, so it keeps its own copy of the form. Each form differs
  // from the one before it, so no check can pass on an earlier result.
  for (const auto& form : forms)
    cases.push_back({form.type, [] {}, 2.5f, [this, type = form.form] { EXPECT_EQ(First()->crankelType, type); }});
  // Comes after the forms, so the Crankel is already mutated. With the timer put at 12, a value of
  // 2.5 or less so soon afterwards has to come from the power-up.
  cases.push_back({PowerUpTypeID::IncreaseCrankelTransformation, [&] { First()->transformationDurationTimer = 12; },
                   0.3f, [&] { EXPECT_LE(First()->transformationDurationTimer, 2.5f); }});
  cases.push_back({PowerUpTypeID::RevertCrankel,
                   [&] {
                     // Reverting needs a form other than the base one, and an empty purse makes
                     // the refund visible.
                     mutate(CrankelTypeID::Golfer);
                     stage().currentCurrency = 0;
                   },
                   2.5f,
                   [&] {
                     EXPECT_EQ(First()->crankelType, CrankelTypeID::Laser);
                     EXPECT_GT(stage().currentCurrency, 0);
                   }});
  // Nine cases in the table, eight forms and two added by hand make 19. This compares the number
  // alone, so a power-up listed twice could hide a missing one.
  ASSERT_EQ(cases.size(), allPowerUps.size());

  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(PowerUpName(c.type)));
    // The knob has to be there before Select, because selecting opens the panel and a panel
    // without knobs stays closed.
    PowerUpKnob& knob = Bring(c.type);
    c.prepare();
    Select();
    ASSERT_TRUE(stage().canvas->powerUpPanel->Opened());
    ASSERT_TRUE(run_->Tap(PathOf(knob.object()))) << run_->player().error();
    EXPECT_EQ(knob.currentAmount, 1);
    EXPECT_EQ(run_->data().dataCart().powerUps.at(c.type), -1);
    run_->Run(c.seconds);
    c.check();
    // A lost stage would make the remaining cases meaningless, so the test stops here.
    ASSERT_TRUE(stage().IsGameRunning());
  }
}

}  // namespace
}  // namespace crankels

/*
 * Runs the stage's mutation flow on Crankels made from shipped templates instead of the hand-built
 * ones of MakeCrankel. Each test starts with a laser Crankel, number 0, in the right ground room
 * and 10 currency to spend; Clicked selects it, TransformCrankel pays and starts the change, and
 * frames carry it through. The stage's list, the house's room holder and the children of the
 * Crankel container are checked against each other, since a mutation has to update all three. The
 * last test leaves mutation aside and tries each template's weapon on an enemy.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "crankel_fixture.h"
#include "engine/animation/animation_components.h"
#include "engine/audio/audio_components.h"
#include "engine/content/library.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_components.h"
#include "engine/render/shader.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/ui_components.h"
#include "game/battle/crankels/crankels_components.h"
#include "game/battle/house/house_components.h"
#include "game/battle/motion/motion_components.h"
#include "game/battle/spawn/spawn_components.h"
#include "game/battle/stage/object_pooler.h"
#include "game/battle/stage/stage_components.h"
#include "game/data/data_asset.h"
#include "game/shell/shell_components.h"

namespace crankels::testing {
namespace {

using State = CrankelStateMachine::State;

// Both statics are built on the first call and shared by all later tests. The component types come
// first because the library is constructed from them. CRANKELS_CONTENT is read just that once, so
// it has to be set before the first test here runs.
ContentLibrary& ShippedContent() {
  static ComponentTypes types = [] {
    ComponentTypes all;
    RegisterUiComponents(all);
    RegisterAudioComponents(all);
    RegisterAnimationComponents(all);
    RegisterPhysicsComponents(all);
    RegisterShellComponents(all);
    RegisterHouseComponents(all);
    RegisterStageComponents(all);
    RegisterSpawnComponents(all);
    RegisterMotionComponents(all);
    RegisterCrankelComponents(all);
    return all;
  }();
  static ContentLibrary library(std::getenv("CRANKELS_CONTENT"), types);
  return library;
}

// The shipped Crankel templates in the small house: the stage makes the base form and mutations from them.
class CrankelMutation : public CrankelHouse {
 protected:
  // The base SetUp goes first because it creates the stage used below. The library is registered
  // before AddCrankel needs a template.
  void SetUp() override {
    CrankelHouse::SetUp();
    world_.SetService<ContentLibrary>(&ShippedContent());
    std::vector<std::string> faults;
    stage_->dataContainer.asset = LoadDataAsset<GameInfoDataContainer>(ShippedContent(), "game_info", faults);
    // Stops at the first loading fault, so a broken data file is reported by its own message
    // rather than as a failed mutation later.
    ASSERT_TRUE(faults.empty()) << faults.front();
    stage_->initialCrankelTemplate.path = "crankels/laser";
    stage_->gameState = GameManager::GameState::OnCourse;
    // Enough for any single mutation in these tests: a cost of 4 leaves 6, a cost of 6 leaves 4.
    stage_->currentCurrency = 10;
    base_ = stage_->AddCrankel(house_->RoomAtNode(groundRight), 0);
    ASSERT_NE(base_, nullptr);
    world_.Frame(frame);
  }
  // Withdraws the library before the base teardown, in the reverse order of SetUp; the library
  // itself lives on for the next test.
  void TearDown() override {
    world_.SetService<ContentLibrary>(nullptr);
    CrankelHouse::TearDown();
  }
  Crankel* base_ = nullptr;
};

// Tap, pay, mutate: the old form goes, the new one appears in its place and is selected again; when its time is
// up it turns back into the base form, which keeps its number and room.
TEST_F(CrankelMutation, AMutationRunsItsTimeAndReverts) {
  // TransformCrankel takes no Crankel as an argument; it works on the selected one, so the tap has
  // to come first.
  base_->Clicked();
  EXPECT_EQ(stage_->selectedCrankel, 0);
  stage_->TransformCrankel(CrankelTypeID::FlameThrower, 4, 1);
  EXPECT_EQ(stage_->currentCurrency, 6);
  EXPECT_EQ(stage_->shown.currencyText, "6") << "the display shows what is left at once";
  EXPECT_TRUE(stage_->mutatedACrankel);
  EXPECT_EQ(base_->State(), static_cast<int>(State::Transforming));
  // The new form takes over the number and the room at once, though it stays inactive while the
  // old form plays its change.
  Crankel* form = stage_->CrankelAt(0);
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(form->crankelType, CrankelTypeID::FlameThrower);
  EXPECT_FALSE(form->object().activeSelf());
  EXPECT_EQ(house_->GetCrankelInRoom(groundRight), form);

  // The handle turns false when the old form is destroyed. The raw base_ pointer must not be used
  // after that.
  Handle<Crankel> old(base_);
  ASSERT_TRUE(RunUntil([&] { return !old && form->State() == static_cast<int>(State::Searching); }, 3));
  EXPECT_TRUE(form->object().activeSelf());
  EXPECT_EQ(form->RelatedTransfCard, 1);
  EXPECT_EQ(stage_->selectedCrankel, 0) << "the last selected Crankel is selected again";
  // RunUntil may notice the Searching state up to a frame late, hence a tolerance of one frame
  // instead of zero.
  EXPECT_LE(form->transformationDurationTimer, frame) << "its time starts when its appearance ends";

  // Selected, its drawing takes the selected tint; in the last seconds it flashes with its own glow.
  const auto* head = form->object().FindChild("Body/Torso/Head")->GetComponent<SpriteRenderer>();
  ASSERT_NE(head, nullptr);
  ASSERT_NE(head->material, nullptr);
  EXPECT_EQ(head->material->GetColor("_Color"), form->selectedEffect->selectedColors.at(0));
  // The drawing behind head belongs to this form and goes with it, so the handle is tested before
  // each look at head.
  Handle<Crankel> mutated(form);
  float brightest = 0;
  ASSERT_TRUE(RunUntil(
      [&] {
        if (!mutated) return true;
        // The intensity is read only while the glow shader is on. The peak is kept because the
        // flash rises and falls between frames.
        if (head->material && &head->material->shader() == Shader::Find("Glow"))
          brightest = std::max(brightest, head->material->GetFloat("_Intensity"));
        return false;
      },
      form->transformationDuration + 3));
  EXPECT_GT(brightest, 0.5f);
  // Fetched anew from the stage: reverting makes another object, so neither base_ nor form can be
  // used here.
  Crankel* back = stage_->CrankelAt(0);
  ASSERT_NE(back, nullptr);
  ASSERT_TRUE(RunUntil([&] { return back->State() == static_cast<int>(State::Searching); }, 3));
  EXPECT_EQ(back->crankelType, CrankelTypeID::Laser);
  EXPECT_EQ(back->RelatedTransfCard, -1);
  EXPECT_EQ(back->info.currentNode, groundRight);
  EXPECT_EQ(house_->GetCrankelInRoom(groundRight), back);
  // A single child shows that neither the first form nor the mutated one was left behind.
  EXPECT_EQ(crankels_->children().size(), 1u);
}

// With nothing selected, or with the selection gone, a mutation does nothing and costs nothing.
TEST_F(CrankelMutation, NoSelectionNoMutationNoCost) {
  // Nothing has been tapped yet, so this call runs without a selection.
  stage_->TransformCrankel(CrankelTypeID::ElectricGun, 6, 2);
  EXPECT_EQ(stage_->currentCurrency, 10);
  EXPECT_EQ(stage_->CrankelAt(0), base_);
  // Now a number is selected but its Crankel is destroyed; the frame lets the removal take effect
  // before the second attempt.
  base_->Clicked();
  base_->DestroyObject();
  world_.Frame(frame);
  stage_->TransformCrankel(CrankelTypeID::ElectricGun, 6, 2);
  EXPECT_EQ(stage_->currentCurrency, 10);
  EXPECT_TRUE(crankels_->children().empty());
}

// A retry in the middle of a mutation leaves nothing of it: neither form, nor the room's holder.
TEST_F(CrankelMutation, ClearingTheCrankelsMidMutationLeavesNothing) {
  base_->Clicked();
  stage_->TransformCrankel(CrankelTypeID::ElectricGun, 6, 2);
  // One frame in, the old form and its inactive successor both exist, so clearing has to remove
  // two objects for one number.
  world_.Frame(frame);
  stage_->ClearCrankels();
  world_.Frame(frame);
  EXPECT_TRUE(crankels_->children().empty());
  EXPECT_TRUE(stage_->GetCrankels().empty());
  EXPECT_FALSE(house_->IsRoomOccupied(groundRight));
  EXPECT_EQ(stage_->selectedCrankel, -1);
  // Two more seconds give any step still pending from the mutation time to run, and it must not
  // bring a form back.
  Run(2);
  EXPECT_TRUE(crankels_->children().empty());
}

// Touching a second Crankel moves the selection.
TEST_F(CrankelMutation, TouchingAnotherCrankelMovesTheSelection) {
  Crankel* other = stage_->AddCrankel(house_->RoomAtNode(groundLeft), 1);
  ASSERT_NE(other, nullptr);
  world_.Frame(frame);
  base_->Clicked();
  EXPECT_TRUE(base_->selected);
  other->Clicked();
  EXPECT_FALSE(base_->selected);
  EXPECT_TRUE(other->selected);
  // The stage keeps one selected number, so choosing Crankel 1 has to deselect Crankel 0 as well.
  EXPECT_EQ(stage_->selectedCrankel, 1);
}

// Every shipped type, placed by the stage in a ground room, damages a visitor walking its lane within reach, with
// its own weapon, shots and effects from the stage's pools.
TEST_F(CrankelMutation, EveryShippedTypeDamagesAVisitorInItsLane) {
  {
    // The pools are set up before any Crankel of this test fires, since shots and effects are
    // taken from them.
    World::Construction construction(world_);
    stage_->projectilesPooler = &world_.CreateObject("Shots").AddComponent<ObjectPooler>();
    stage_->specialEffectsPooler = &world_.CreateObject("Effects").AddComponent<ObjectPooler>();
  }
  const char* types[] = {"laser",       "flame_thrower",    "electric_gun", "teeth_launcher", "golfer",
                         "wave_impact", "diaper_slingshot", "cat_machine",  "ice_beam"};
  base_->DestroyObject();
  // The room is given back explicitly, here and after each type, so that the next AddCrankel finds
  // it free.
  house_->GiveBackRoom(groundRight);
  world_.Frame(frame);
  for (const char* type : types) {
    SCOPED_TRACE(type);
    stage_->initialCrankelTemplate.path = std::string("crankels/") + type;
    // Empties the number list so that each type can again be placed as number 0.
    stage_->crankels.clear();
    Crankel* crankel = stage_->AddCrankel(house_->RoomAtNode(groundRight), 0);
    ASSERT_NE(crankel, nullptr);
    ASSERT_NE(crankel->weapon.get(), nullptr);
    // Stands at x = 7.6 + 2.5 = 10.1, in the lane of the right ground room.
    FakeTarget& enemy = AddEnemy(1, 2.5f);
    // Plenty of health keeps the enemy alive through the first hits, whatever the type's damage.
    enemy.health = 1000;
    {
      World::Construction construction(world_);
      // Weapons that look for colliders need a body to hit. With its center at 1.2 and a height of
      // 2.4, the box reaches from the enemy's feet upwards.
      auto& body = enemy.object().AddComponent<BoxCollider>();
      body.size = {1.2f, 2.4f, 0.8f};
      body.center = {0, 1.2f, 0};
    }
    ASSERT_TRUE(RunUntil([&] { return enemy.damage > 0; }, 6));
    EXPECT_GT(enemy.hits, 0) << "the hit was counted for the Crankel";
    EXPECT_EQ(enemy.lastCrankel, crankel);
    const auto* table = stage_->dataContainer->GetCrankelData(crankel->crankelType);
    ASSERT_NE(table, nullptr);
    // Looks the type up in the data table and checks that its row names the very template this
    // Crankel was made from, so template and table cannot drift apart.
    EXPECT_EQ(table->objectTemplate.path, stage_->initialCrankelTemplate.path);
    crankel->DestroyObject();
    house_->GiveBackRoom(groundRight);
    enemy.DestroyObject();
    // The lane still lists the destroyed enemy; clearing it leaves the next type with its own
    // target alone.
    spawner_->enemiesPerRoom[1].clear();
    world_.Frame(frame);
  }
}

}  // namespace
}  // namespace crankels::testing

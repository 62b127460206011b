/*
 * Tests the components that choose what an enemy's body shows: drivers that switch between several
 * bodies, a timer that fires a random idle, and skins that exchange sprites. The fixture writes a
 * small content folder and instantiates bodies from it, so the animators have real clips and
 * parameters. Switching is checked through sprite layers: a shown body sits on its normal layer 3,
 * a hidden one on defaultHidingLayer. The skin tests build their objects by hand, and the swap is
 * found by its operation name.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "engine/animation/animation_components.h"
#include "engine/animation/animator.h"
#include "engine/animation/operations.h"
#include "engine/content/library.h"
#include "engine/render/atlas.h"
#include "engine/render/sprite_catalog.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/world.h"
#include "game/battle/enemies/enemy.h"
#include "game/battle/enemies/enemy_anim_controller.h"
#include "game/battle/enemies/enemy_components.h"
#include "game/battle/enemies/sprite_skin.h"
#include "game/battle/enemies/sprite_swapper_helper.h"

namespace crankels {
namespace {

// Bodies with animators of a small controller, for the multi-body drivers.
class AnimDriverTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The test's name keeps the folders of different tests apart; emptying the folder first
    // removes what an interrupted run may have left.
    root_ = std::filesystem::temp_directory_path() /
            ("crankels_drivers_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::filesystem::remove_all(root_);
    std::filesystem::create_directories(root_ / "animation/rigs");
    std::filesystem::create_directories(root_ / "animation/controllers");
    std::filesystem::create_directories(root_ / "templates");
    // The stream is a temporary, closed at the end of the statement, so the file is complete
    // before the library is made. Attack does not loop and lasts 3 s, a length that later tests
    // count on.
    std::ofstream(root_ / "animation/rigs/body.jsonc")
        << R"({ "clips": { "Idle": { "length": 1, "loop": true, "tracks": [] }, "Attack": { "length": 3, "tracks": [] } } })";
    std::ofstream(root_ / "animation/controllers/body.jsonc") << R"({ "rig": "rigs/body",
        "parameters": { "Move": "Bool", "Stun": "Bool", "KeepAttacking": "Bool", "Attack": "Trigger" },
        "states": { "Idle": { "clip": "Idle" }, "Attack": { "clip": "Attack" } },
        "transitions": [{ "from": "Any", "to": "Attack", "when": { "Attack": true } }] })";
    // The picture is given no layer and starts on 0, which differs from the normal layer 3, so a
    // body still on 0 has not been shown by a driver.
    std::ofstream(root_ / "templates/body.jsonc")
        << R"({ "components": { "Animator": { "controller": "controllers/body" }, "BodyReferencesHelper": { "normalLayer": 3, "spriteReferences": ["Picture"] } },
               "children": { "Picture": { "components": { "SpriteRenderer": {} } } } })";
    RegisterAnimationComponents(types_);
    RegisterEnemyComponents(types_);
    types_.Register<SpriteRenderer>("SpriteRenderer");
    library_ = std::make_unique<ContentLibrary>(root_, types_);
    world_.SetService<ContentLibrary>(library_.get());
  }
  void TearDown() override { std::filesystem::remove_all(root_); }

  // Makes a new object at each call. The returned struct only refers to it, so the copies a driver
  // holds and the test's own copy report on the same animator and layers.
  EnemyMultiAnimController::AnimBody Body(EnemyAnimController::AnimTransition label) {
    SceneObject* made = library_->Instantiate(world_, "body");
    EnemyMultiAnimController::AnimBody body;
    body.anim = made->GetComponent<Animator>();
    body.bodyReferences = made->GetComponent<BodyReferencesHelper>();
    body.transition = label;
    return body;
  }
  int LayerOf(const EnemyMultiAnimController::AnimBody& body) const {
    return body.bodyReferences->spriteReferences.front()->object().layer();
  }

  std::filesystem::path root_;
  ComponentTypes types_;
  std::unique_ptr<ContentLibrary> library_;
  World world_;
};

using Transition = EnemyAnimController::AnimTransition;

TEST_F(AnimDriverTest, AMultiBodySwitchHidesTheOldBodyShowsTheNewAtTheRememberedSpeedAndRepeatsNothing) {
  auto& driver = world_.CreateObject("Driver").AddComponent<EnemyMultiAnimController>();
  const auto idle = Body(Transition::Idle);
  const auto move = Body(Transition::Move);
  const auto attack = Body(Transition::Attack);
  const auto stun = Body(Transition::Stunned);
  // The position in the list picks the entry, and the entry's label says what is showing. The
  // attack body stands in two places, which lets KeepAttacking land on an entry labelled Attack.
  driver.animators = {idle, move, attack, stun, attack, idle, idle};
  driver.currentAnimBody = idle;
  driver.ChangeAnimSpeed(2);
  driver.Move();
  EXPECT_EQ(LayerOf(idle), BodyReferencesHelper::defaultHidingLayer);
  EXPECT_EQ(LayerOf(move), 3);
  EXPECT_FLOAT_EQ(move.anim->speed(), 2);
  EXPECT_TRUE(move.anim->GetBool("Move"));
  // Cleared by hand so that a second Move that did any work would show up as true.
  move.anim->SetBool("Move", false);
  driver.Move();  // the same label: nothing at all, the parameter included
  EXPECT_FALSE(move.anim->GetBool("Move"));
  driver.Attack();
  driver.KeepAttacking();  // its entry is labelled Attack, as the current one: nothing
  EXPECT_FALSE(attack.anim->GetBool("KeepAttacking"));
  EXPECT_FLOAT_EQ(driver.ClipLength("Attack"), 3);
}

TEST_F(AnimDriverTest, TheSecondVariantShowsItsSecondBodyOnlyDuringAnAttackAndHidesItOnTheNextSwitch) {
  auto& driver = world_.CreateObject("Driver").AddComponent<EnemyMultiAnimVariantController2>();
  const auto idle = Body(Transition::Idle);
  const auto attack = Body(Transition::Attack);
  // Kept out of the animators list: no transition leads to it, and only the trigger during an
  // attack shows it.
  driver.secondAttackBody = Body(Transition::Attack);
  driver.animators = {idle, idle, attack, idle, idle, idle, idle};
  driver.currentAnimBody = idle;
  driver.TriggerSecondPartAnimation();
  EXPECT_EQ(LayerOf(driver.secondAttackBody), 0);  // not attacking: nothing was shown or hidden
  driver.Attack();
  auto& helper = world_.CreateObject("Event").AddComponent<EnemyMultiAnimVariantHelper>();
  helper.controller = &driver;
  // The helper passes the event on to its driver. This time Attack is current, so the second body
  // takes the first one's place.
  helper.StartTrigger();
  EXPECT_EQ(LayerOf(driver.secondAttackBody), 3);
  EXPECT_EQ(LayerOf(attack), BodyReferencesHelper::defaultHidingLayer);
  driver.Idle();
  EXPECT_EQ(LayerOf(driver.secondAttackBody), BodyReferencesHelper::defaultHidingLayer);
  EXPECT_EQ(LayerOf(idle), 3);
}

TEST_F(AnimDriverTest, ChangeAnimStateCallsOnlyTheSevenTransitions) {
  auto& driver = world_.CreateObject("Driver").AddComponent<EnemyMultiAnimController>();
  const auto idle = Body(Transition::Idle);
  const auto move = Body(Transition::Move);
  driver.animators = {idle, move};
  driver.currentAnimBody = idle;
  // Valid numbers run from 0 to 6. Seven and -1 lie just outside either end and must be turned
  // away before they are used on the list, which here holds two entries.
  driver.ChangeAnimState(7);
  driver.ChangeAnimState(-1);
  EXPECT_EQ(driver.currentAnimBody.transition, Transition::Idle);
  driver.ChangeAnimState(1);
  EXPECT_EQ(driver.currentAnimBody.transition, Transition::Move);
}

TEST_F(AnimDriverTest, ARandomIdleFiresNoSoonerThanItsClipAllows) {
  struct Case {
    float interval;
    float expected;  // seconds between firings
  };
  // With a 2 s interval the 3 s clip decides: 3 s plus one frame of 0.0625 s is 3.0625. With 5 s
  // the interval is the longer and decides.
  for (const Case c : {Case{2, 3.0625f}, Case{5, 5}}) {
    SceneObject* made = library_->Instantiate(world_, "body");
    auto& helper = made->AddComponent<RandomAnimationHelper>();
    helper.animator = made->GetComponent<Animator>();
    helper.triggerToApply = "Attack";
    helper.triggeredAnimation = "Attack";  // a 3 s clip
    // Equal ends take the chance out of the interval.
    helper.applyInterval = {c.interval, c.interval};
    std::vector<float> firings;
    // 256 frames make 16 s, enough for two firings 5 s apart.
    for (int frame = 1; frame <= 16 * 16; ++frame) {
      world_.Frame(0.0625f);
      if (helper.timer == 0) firings.push_back(static_cast<float>(frame) * 0.0625f);
    }
    ASSERT_GE(firings.size(), 2u) << c.interval;
    // Taking the gap between two firings leaves out the wait before the first; 0.07 allows just
    // over one frame.
    EXPECT_NEAR(firings[1] - firings[0], c.expected, 0.07f) << c.interval;
    made->Destroy();
    world_.Frame(0.0625f);
  }
}

// A skin component that offers the swap, as the stage's skin drawing does.
class FakeSkin : public Component {
  CRANKELS_COMPONENT(FakeSkin)
 public:
  std::string label;
  void SwapSprite(std::string to) { label = std::move(to); }
};

TEST_F(AnimDriverTest, TheStageSkinReachesEveryBodyThatOffersASwap) {
  // Publishes the method under a name. The swapper reaches it by that name on the enemy's body, so
  // it needs to know nothing of this component type.
  Operations::Offer("SwapSprite", &FakeSkin::SwapSprite);
  SceneObject& skinned = world_.CreateObject("Enemy");
  auto& enemy = skinned.AddComponent<Enemy>();
  SceneObject& body = world_.CreateObject("Body", &skinned);
  auto& skin = body.AddComponent<FakeSkin>();
  enemy.bodyContainer = &body;
  SceneObject& plain = world_.CreateObject("Plain");
  auto& bare = plain.AddComponent<Enemy>();
  bare.bodyContainer = &world_.CreateObject("Body", &plain);
  auto& swapper = world_.CreateObject("Spawner").AddComponent<SpriteSwapperHelper>();
  swapper.SwapEnemySprite(enemy);
  EXPECT_EQ(skin.label, "");  // None keeps the drawn look
  swapper.stageLabel = SpriteSwapperHelper::StageLabel::Space;
  swapper.SwapEnemySprite(enemy);
  swapper.SwapEnemySprite(bare);  // offers nothing: left as it was
  EXPECT_EQ(skin.label, "Space");
}

// The skin of a body: the parts the skin's atlas draws change to it and back; the rest keep their look.
TEST_F(AnimDriverTest, ASkinSwapsThePartsItDrawsAndPutsTheEverydayOnesBack) {
  // Makes atlases without textures: the swap goes by sprite name, so both can hold a goo/body and
  // the test can tell which atlas a part is drawn from.
  auto atlas = [](const std::string& name, std::initializer_list<const char*> sprites) {
    auto made = std::make_shared<Atlas>(name, std::vector<TexturePtr>{});
    for (const char* sprite : sprites) {
      Sprite part;
      part.name = sprite;
      made->Add(std::move(part));
    }
    SpriteCatalog::Add(made);
    return made;
  };
  const auto everyday = atlas("fixture_drawn", {"goo/body", "goo/eyes"});
  const auto space = atlas("fixture_space", {"goo/body"});
  SceneObject& body = world_.CreateObject("Body");
  auto& skin = body.AddComponent<SetUpSpriteSkin>();
  skin.drawnAtlas = "fixture_drawn";
  skin.skins = {{"Space", "fixture_space"}};
  auto& jelly = world_.CreateObject("Jelly", &body).AddComponent<SpriteRenderer>();
  jelly.sprite = everyday->Find("goo/body");
  auto& eyes = world_.CreateObject("Eyes", &body).AddComponent<SpriteRenderer>();
  eyes.sprite = everyday->Find("goo/eyes");
  ASSERT_EQ(Operations::CallOn(body, "SwapSprite", std::string("Space")), 1);
  EXPECT_EQ(jelly.sprite, space->Find("goo/body"));
  EXPECT_EQ(eyes.sprite, everyday->Find("goo/eyes")) << "not drawn in the skin";
  skin.SwapSprite("Moon");  // no such skin: nothing changes
  EXPECT_EQ(jelly.sprite, space->Find("goo/body"));
  EXPECT_EQ(skin.currentLabel(), "Space");
  skin.SwapSprite("None");
  EXPECT_EQ(jelly.sprite, everyday->Find("goo/body"));
  EXPECT_EQ(skin.currentLabel(), "None");
  // The catalogue is reached through static calls and not owned by the fixture, so the two atlases
  // are taken out again for later tests.
  SpriteCatalog::Clear();
}

}  // namespace
}  // namespace crankels

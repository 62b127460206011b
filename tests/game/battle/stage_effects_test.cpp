// The stage's short effects on small fixtures: the burst of an exploding shot, the ice beam's trail along a lane,
// the mucus splats, the timers that end effects, the sprite flicker and the interface helpers.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/animation/animator.h"
#include "engine/animation/animator_controller.h"
#include "engine/animation/clip.h"
#include "engine/content/component_types.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_components.h"
#include "engine/render/particle_system.h"
#include "engine/render/sprite_catalog.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/effects.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "game/battle/display/effects.h"
#include "game/battle/display/stage_helpers.h"
#include "game/battle/enemies/ice_wall.h"
#include "game/battle/spawn/bezier_spline.h"
#include "game/battle/spawn/spawn_point.h"
#include "game/battle/stage/game_manager.h"
#include "game/battle/stage/object_pooler.h"

namespace crankels {
namespace {

// Runs the effect components on hand-built scenes under a controller whose frame work is empty and
// whose state the fixture sets to OnCourse. Effects that come from a pool are linked to it by
// path: the template path on the component must equal the one handed to Pooled. The scene is wired
// in World::Construction scopes, then frames of 0.05 s run and the objects are read back. A float
// cannot hold 0.05 exactly, so durations are chosen between frame ends or checked with a margin.
// The particle collider and the sprite catalogue are shared beyond a World, so tests that fill
// them must clear them.
constexpr float frame = 0.05f;

// A stage controller that only answers whether the stage runs, and hands out its effects pool.
class QuietStage : public GameManager {
  CRANKELS_COMPONENT(QuietStage)

 protected:
  void OnFirstFrame() override {}
  // Empty, so the base's per-frame work does not run and gameState stays as a test has set it.
  void OnFrame() override {}
};

class StageEffects : public ::testing::Test {
 protected:
  void SetUp() override {
    {
      World::Construction construction(world_);
      stage_ = &world_.CreateObject("Stage").AddComponent<QuietStage>();
      pool_ = &world_.CreateObject("Effects").AddComponent<ObjectPooler>();
      pool_->SetEnabled(false);  // filled by hand below, not from content
      stage_->specialEffectsPooler = pool_;
    }
    // Set once the scope has closed, so nothing that runs while the objects come into play can
    // overwrite it. The ice trail, for one, leaves as soon as the state is no longer OnCourse.
    stage_->gameState = GameManager::GameState::OnCourse;
  }
  // A copy of a pooled template, made by hand and handed to the pool.
  SceneObject& Pooled(const std::string& templatePath) {
    // May open inside the scope of a derived SetUp, so the two scopes nest. The copy is inactive,
    // which marks it as free to be taken, and the look-up by path creates the pool's entry on the
    // first call. The pool's object is the copy's parent.
    World::Construction construction(world_);
    SceneObject& copy = world_.CreateObject(templatePath, &pool_->object());
    copy.SetActive(false);
    pool_->poolDict[templatePath].pooledObjects.emplace_back(&copy);
    return copy;
  }
  // The margin absorbs the error that adding up 0.05 leaves, so that Run(0.5f) gives 10 frames and
  // not an eleventh.
  void Run(float seconds) {
    for (float t = 0; t < seconds - 1e-4f; t += frame) world_.Frame(frame);
  }

  World world_;
  QuietStage* stage_ = nullptr;
  ObjectPooler* pool_ = nullptr;
};

TEST_F(StageEffects, AnExplosionPlaysItsAnimationAndOnlyDestroysItselfWhenItHasOne) {
  Explosion* bare = nullptr;
  Explosion* drawn = nullptr;
  SceneObject* drawing = nullptr;
  ParticleSystem* sparks = nullptr;
  {
    World::Construction construction(world_);
    bare = &world_.CreateObject("Bare").AddComponent<Explosion>();
    bare->selfDestruct = true;
    bare->explosionClip = "";  // no clip: the authored length stays
    bare->explosionLength = 0.2f;
    SceneObject& shot = world_.CreateObject("Shot");
    drawn = &shot.AddComponent<Explosion>();
    drawing = &world_.CreateObject("Drawing", &shot);
    drawing->SetActive(false);
    sparks = &shot.AddComponent<ParticleSystem>();
    sparks->playOnAwake = false;
    // Neither starts by itself nor emits over time, so when the system is playing later, Explode
    // has started it.
    sparks->rateOverTime = 0;
    drawn->animatorContainer = drawing;
    drawn->particles = sparks;
    drawn->explosionLength = 0.2f;
  }
  world_.Frame(frame);
  bare->Explode();
  // More than twice the length of 0.2 s, so a timed removal would have happened by now.
  Run(0.5f);
  ASSERT_FALSE(bare->destroyed()) << "without an animation object it stays, selfDestruct or not";
  EXPECT_FLOAT_EQ(bare->explosionLength, 0.2f);

  drawn->Explode();
  EXPECT_TRUE(drawing->activeSelf());
  EXPECT_TRUE(sparks->isPlaying());
  drawn->ResetAnimator();
  EXPECT_FALSE(drawing->activeSelf()) << "a pooled shot switches its burst off before its next use";
  // With a clip named, the burst lasts as long as the clip of the animation object's animator, known once that
  // has come into play.
  auto clip = std::make_shared<Clip>();
  clip->name = "Pop";
  clip->length = 0.35f;
  auto controller = std::make_shared<AnimatorController>();
  // The state and its clip carry the same name, the one that explosionClip gives below.
  controller->states.push_back({});
  controller->states.back().name = "Pop";
  controller->states.back().clip = clip;
  // The animator joins an object that is switched off, so it comes into play when Explode switches
  // the object on. The clip's length can be read after that step and not before it.
  drawing->AddComponent<Animator>().SetController(controller);
  drawn->explosionClip = "Pop";
  drawn->Explode();
  EXPECT_FLOAT_EQ(drawn->explosionLength, 0.35f);
  drawn->ResetAnimator();
  drawn->explosionLength = 0.2f;
  drawn->selfDestruct = true;
  // A handle turns false when its object is destroyed. The raw pointer drawn would dangle by then
  // and could not be asked.
  Handle<SceneObject> shot(&drawn->object());
  drawn->Explode();
  // Still there 0.1 s after the burst and gone by 0.3 s, which brackets the 0.2 s set above.
  Run(0.1f);
  EXPECT_TRUE(shot);
  Run(0.2f);
  EXPECT_FALSE(shot) << "gone its length after the burst";
}

// A lane of 101 baked points along x from -30 (its start) to -8 (the house end), and the trail of one room on it.
class IceTrail : public StageEffects {
 protected:
  void SetUp() override {
    // Must come first, as it makes the pool that Pooled fills below.
    StageEffects::SetUp();
    World::Construction construction(world_);
    SceneObject& laneObject = world_.CreateObject("Lane");
    lane_ = &laneObject.AddComponent<BezierSpline>();
    lane_->_points = {{-30, 0, 0}, {-22, 0, 0}, {-15, 0, 0}, {-8, 0, 0}};
    auto& point = laneObject.AddComponent<SpawnPoint>();
    point.pathToHouse = lane_;
    sfx_ = &world_.CreateObject("Floors").AddComponent<ScenarioSFXHelper>();
    sfx_->iceFloorTemplate.path = "ice";
    // Room 0, the one entry: its lane is found through the spawn point's pathToHouse, and the
    // offset lifts the trail 1 above it.
    sfx_->iceFloorSpawnPerRoom = {{&point, glm::vec3(0, 1, 0)}};
    SceneObject& copy = Pooled("ice");
    floor_ = &copy.AddComponent<IceFloorEffect>();
    floor_->speed = 100;  // the whole path in a second
    floor_->timeBeforeDisable = 0.6f;
  }
  // Puts point i at x = -30 + 0.22 * i, so an index equals a percentage of the lane: point 95 lies
  // at -9.1, point 30 at -23.4 and point 100 at -8. The tests call it after the first frame and it
  // clears the lists first, so points the spline may have made itself do not mix in.
  void Bake() {
    lane_->path.clear();
    lane_->pathDirections.clear();
    for (int i = 0; i <= 100; ++i) {
      lane_->path.emplace_back(-30 + 0.22f * static_cast<float>(i), 0, 0);
      lane_->pathDirections.emplace_back(1, 0, 0);
    }
  }
  BezierSpline* lane_ = nullptr;
  ScenarioSFXHelper* sfx_ = nullptr;
  IceFloorEffect* floor_ = nullptr;
};

TEST_F(IceTrail, SlidesFromTheHouseToAThirdOfTheLaneRestsAndGoesBackToItsPool) {
  world_.Frame(frame);
  Bake();
  sfx_->DisplayIceEffect(0);
  ASSERT_TRUE(floor_->object().activeSelf());
  // Set up a step of 100 % a second over a 0.05 s frame from the house end, at point 95 of 100 lifted by the
  // offset; the enable starts it from the house end.
  EXPECT_FLOAT_EQ(floor_->currentProgress, 1);
  EXPECT_NEAR(floor_->object().WorldPosition().x, -30 + 0.22f * 95, 0.23f);
  EXPECT_FLOAT_EQ(floor_->object().WorldPosition().y, 1);
  // At 5 % a frame, 10 frames bring the trail from 100 % to about 50 %, or x = -19, which is
  // beyond the -16.8 checked here. Smaller x is farther from the house.
  Run(0.5f);
  EXPECT_LT(floor_->object().WorldPosition().x, -30 + 0.22f * 60) << "sliding out along the lane";
  // The slide ends near 30 % after about 0.7 s, so at 0.8 s the trail has rested for some 0.1 s.
  // The tolerance of 0.3 allows for being one baked point, 0.22, off.
  Run(0.3f);
  const float restingX = floor_->object().WorldPosition().x;
  EXPECT_LE(floor_->currentProgress, IceFloorEffect::stopProgress);
  EXPECT_NEAR(restingX, -30 + 0.22f * 30, 0.3f);
  // About 0.5 s of the 0.6 s rest are over now. The next 0.2 s end it.
  Run(0.4f);
  EXPECT_TRUE(floor_->object().activeSelf()) << "resting";
  EXPECT_FLOAT_EQ(floor_->object().WorldPosition().x, restingX);
  Run(0.2f);
  EXPECT_FALSE(floor_->object().activeSelf()) << "back in its pool";

  sfx_->DisplayIceEffect(7);  // no such room: nothing
  EXPECT_FALSE(floor_->object().activeSelf());
  sfx_->DisplayIceEffect(0);
  ASSERT_TRUE(floor_->object().activeSelf()) << "the same trail again";
  EXPECT_FLOAT_EQ(floor_->currentProgress, 1) << "from the house end again";
  EXPECT_FLOAT_EQ(floor_->timer, 0);
  Run(0.2f);
  // Four frames in, the trail is still sliding out. The end of the stage has to remove it without
  // waiting for the slide or the rest.
  stage_->gameState = GameManager::GameState::Finished;
  world_.Frame(frame);
  EXPECT_FALSE(floor_->object().activeSelf()) << "gone in the frame the stage stops";
}

TEST_F(IceTrail, ABeamFiredWhileItsRoomsTrailIsOutHoldsThatTrail) {
  // A second free copy, so that a second trail could appear if the room did not hold on to its
  // first one.
  SceneObject& spare = Pooled("ice");
  spare.AddComponent<IceFloorEffect>();
  world_.Frame(frame);
  Bake();
  sfx_->DisplayIceEffect(0);
  Run(1.0f);  // resting, 0.3 s into its 0.6 s
  const float restingX = floor_->object().WorldPosition().x;
  sfx_->DisplayIceEffect(0);
  EXPECT_FALSE(spare.activeSelf()) << "one trail a room";
  EXPECT_FLOAT_EQ(floor_->timer, 0) << "its rest starts again";
  // The rest began anew at the second beam, so 0.5 s later it still holds. Counted on from 0.3 s
  // it would have reached 0.8 s and ended. The unchanged x shows that the trail did not slide
  // again either.
  Run(0.5f);
  EXPECT_TRUE(floor_->object().activeSelf());
  EXPECT_FLOAT_EQ(floor_->object().WorldPosition().x, restingX);
  Run(0.2f);
  EXPECT_FALSE(floor_->object().activeSelf());
  sfx_->DisplayIceEffect(0);
  // Either copy may be handed out, so the check asks that exactly one of the two is active.
  EXPECT_TRUE(floor_->object().activeSelf() != spare.activeSelf()) << "a fresh trail once the last has gone";
}

// A wall with two splat places in front of an emitter that throws one drop at it each frame, and a plain box.
class MucusSplats : public StageEffects {
 protected:
  void SetUp() override {
    StageEffects::SetUp();
    // The table itself is dropped at the end of SetUp. The call is made for its effect on
    // ParticleSystem, which TearDown undoes.
    ComponentTypes types;
    RegisterPhysicsComponents(types);  // lets the drops hit colliders
    World::Construction construction(world_);
    wall_ = &world_.CreateObject("Wall");
    wall_->transform().position = {0, 3, 0};
    wall_->AddComponent<BoxCollider>().size = {4, 1, 4};
    auto& spawns = wall_->AddComponent<MucusParticlesSpawns>();
    for (float x : {-1.0f, 1.0f}) {
      SceneObject& place = world_.CreateObject("Place", wall_);
      // Local to the wall at y = 3, so the places lie at x = -1 and 1 on its underside, y = 2.5,
      // where the splats are looked for later.
      place.transform().position = {x, -0.5f, -0.2f};
      spawns.spawnPositions.emplace_back(&place);
    }
    plain_ = &world_.CreateObject("Plain");
    plain_->transform().position = {0, -3, 0};
    plain_->AddComponent<BoxCollider>().size = {4, 1, 4};
    SceneObject& emitter = world_.CreateObject("Drops");
    drops_ = &emitter.AddComponent<ParticleSystem>();
    drops_->shape = ParticleSystem::Shape::Point;
    drops_->rateOverTime = 0;
    // 80 units a second times 0.05 s is 4. A drop from y = 0 passes the wall's underside at 2.5,
    // and one from y = -6 passes the plain box's at -3.5.
    drops_->startSpeed = {80, 80};  // four units a frame: a drop meets its target in the frame it leaves
    drops_->startLifetime = {1, 1};
    drops_->collision = true;
    splats_ = &emitter.AddComponent<MucusParticlesCollision>();
    splats_->mucusParticles.path = "splat";
    splats_->maxHits = 3;
    // Lies between 19 frames (0.95 s) and 20 frames (1.0 s), so rounding cannot shift the frame in
    // which the wait ends. The same time serves as the rest after maxHits.
    splats_->detectionDelay = 0.98f;
    // More copies than the four splats the test reaches, so an empty pool cannot be mistaken for a
    // rest.
    for (int i = 0; i < 8; ++i) Pooled("splat");
  }
  // The collider is static on ParticleSystem and would otherwise stay set for tests that come
  // later.
  void TearDown() override { ParticleSystem::SetCollider(nullptr); }
  int Shown() const {
    int shown = 0;
    for (const Handle<SceneObject>& copy : pool_->poolDict["splat"].pooledObjects)
      if (copy && copy->activeSelf()) ++shown;
    return shown;
  }
  // One drop a frame, straight up: at the wall, or from below the plain box at it.
  void Throw(int frames, bool atWall = true) {
    drops_->object().transform().position = {0, atWall ? 0.0f : -6.0f, 0};
    for (int i = 0; i < frames; ++i) {
      // Emitted before the frame, so the drop flies and hits within that same frame and one call
      // stands for one possible hit.
      drops_->Emit(1);
      world_.Frame(frame);
    }
  }
  SceneObject* wall_ = nullptr;
  SceneObject* plain_ = nullptr;
  ParticleSystem* drops_ = nullptr;
  MucusParticlesCollision* splats_ = nullptr;
};

TEST_F(MucusSplats, DropsSplatOnTheirTargetsPlacesAndRestAfterMaxHits) {
  world_.Frame(frame);
  // With the frame above that makes 16 frames, or 0.8 s, still inside the delay of 0.98 s.
  Throw(15);
  EXPECT_EQ(Shown(), 0) << "nothing within detectionDelay of the start";
  // Brings the count to 20 frames, 1.0 s, so the delay runs out while the drops fly at the plain
  // box. The next throw at the wall can then count from its first drop.
  Throw(4, false);
  EXPECT_EQ(splats_->hits, 0) << "an object without splat places neither splats nor counts";
  Throw(2);
  ASSERT_EQ(Shown(), 2);
  EXPECT_EQ(splats_->hits, 2);
  for (const Handle<SceneObject>& copy : pool_->poolDict["splat"].pooledObjects) {
    if (!copy || !copy->activeSelf()) continue;
    const glm::vec3 at = copy->WorldPosition();
    EXPECT_TRUE(std::abs(std::abs(at.x) - 1) < 1e-4f && std::abs(at.y - 2.5f) < 1e-4f) << "on one of its places";
  }
  Throw(1);
  EXPECT_EQ(Shown(), 3);
  // Reaching maxHits, here 3, sets the count back to 0 as the rest begins, so the next round again
  // has three hits.
  EXPECT_EQ(splats_->hits, 0) << "the third hit starts the rest";
  // 18 frames are 0.9 s of the 0.98 s rest. Of the two drops after them, the first comes at 0.95 s
  // and is still ignored, and the second at 1.0 s splats, so the count grows by one and not by
  // two.
  Throw(18);
  EXPECT_EQ(Shown(), 3) << "no splat while resting";
  Throw(2);
  EXPECT_EQ(Shown(), 4) << "splats again once the rest is over";
}

TEST_F(StageEffects, TimersEndTheirEffectsAfterTheirDuration) {
  SelfDisable* quick = nullptr;
  SelfDestruct* doomed = nullptr;
  {
    World::Construction construction(world_);
    quick = &world_.CreateObject("Quick").AddComponent<SelfDisable>();
    quick->duration = 0;
    doomed = &world_.CreateObject("Doomed").AddComponent<SelfDestruct>();
    // No multiple of the frame, so the end falls clearly between two frames. The checks below come
    // after 5 frames in all, at most 0.25 s, and after 7.
    doomed->duration = 0.28f;
  }
  Handle<SceneObject> gone(&doomed->object());
  world_.Frame(frame);
  EXPECT_TRUE(quick->object().activeSelf()) << "a timer of 0 is not above a duration of 0";
  world_.Frame(frame);
  EXPECT_FALSE(quick->object().activeSelf()) << "off on its second frame";
  // A reused effect gets its full time again, because the timer is set back on enabling and not on
  // switching off.
  quick->object().SetActive(true);
  EXPECT_FLOAT_EQ(quick->timer, 0) << "every enable starts afresh";
  world_.Frame(frame);
  EXPECT_TRUE(quick->object().activeSelf());
  Run(0.1f);
  EXPECT_TRUE(gone);
  Run(0.1f);
  EXPECT_FALSE(gone);
}

TEST_F(StageEffects, ASpriteAnimatorCountsFramesNotSeconds) {
  // The atlas needs no textures, since sprites are found by name alone: the atlas name, a slash
  // and the sprite name make the paths in spriteAssets.
  auto atlas = std::make_shared<Atlas>("fixture_flicker", std::vector<TexturePtr>{});
  for (const char* name : {"a", "b"}) {
    Sprite sprite;
    sprite.name = name;
    atlas->Add(std::move(sprite));
  }
  SpriteCatalog::Add(atlas);
  SpriteAnimator* every3 = nullptr;
  SpriteAnimator* every = nullptr;
  {
    World::Construction construction(world_);
    SceneObject& object = world_.CreateObject("Flicker");
    every3 = &object.AddComponent<SpriteAnimator>();
    every3->frameRate = 3;
    every3->spriteRenderer = &object.AddComponent<SpriteRenderer>();
    every3->spriteAssets = {"fixture_flicker/a", "fixture_flicker/b"};
    SceneObject& other = world_.CreateObject("Fast");
    every = &other.AddComponent<SpriteAnimator>();
    every->frameRate = 0;
    every->spriteRenderer = &other.AddComponent<SpriteRenderer>();
    every->spriteAssets = {"fixture_flicker/a"};
  }
  std::vector<int> changes;
  for (int f = 1; f <= 10; ++f) {
    world_.Frame(f % 2 ? frame : frame * 4);  // the frames' lengths do not matter
    // The count is 1 right after a change, so this notes the frames that changed the sprite. With
    // a rate of 3 these are 1, 4, 7 and 10, although the frames' lengths alternate between 0.05
    // and 0.2 s.
    if (every3->frameCount == 1) changes.push_back(f);
    EXPECT_TRUE(every->spriteRenderer->sprite) << "frameRate 0 changes the sprite every frame";
    // Blanked after the check, so the next frame has to set the sprite again. With a single sprite
    // in the list, a change could not be seen otherwise.
    every->spriteRenderer->sprite = nullptr;
  }
  EXPECT_EQ(changes, (std::vector<int>{1, 4, 7, 10}));
  EXPECT_TRUE(every3->spriteRenderer->sprite);
  // The catalogue is shared, so the fixture's atlas must not stay in it for other tests.
  SpriteCatalog::Clear();
}

TEST_F(StageEffects, AnIceWallPartSinksToItsFootWhileItDissolves) {
  IceWallMelter* block = nullptr;
  IceWallMelter* flat = nullptr;
  SpriteRenderer* ice = nullptr;
  {
    World::Construction construction(world_);
    SceneObject& part = world_.CreateObject("Block");
    part.transform().position.y = 1;
    ice = &world_.CreateObject("Ice", &part).AddComponent<SpriteRenderer>();
    ice->object().transform().position.y = 0.25f;
    block = &part.AddComponent<IceWallMelter>();
    block->positionOffset = 0.5f;
    block->meltingSpeed = 2;
    block->dissolveSpeed = 1;
    flat = &world_.CreateObject("Flat").AddComponent<IceWallMelter>();
    // Already without height, so there is nothing left to sink and its dissolve alone decides when
    // it is done.
    flat->object().transform().scale.y = 0;
    flat->dissolveSpeed = 2;
  }
  world_.Frame(frame);
  ASSERT_TRUE(block->currentMaterial);
  EXPECT_EQ(ice->material, block->currentMaterial) << "its own copy, on its renderers";
  // Dissolving writes into the material. In a shared one, melting this part would fade the others
  // as well.
  EXPECT_NE(block->currentMaterial, Material::Default(block->currentMaterial->shader()));
  EXPECT_EQ(block->currentMaterial->shader().name(), "Dissolve");
  // The part goes down by positionOffset, from 1 to 0.5, and its child goes up by the same 0.5,
  // from 0.25 to 0.75. In the world the ice stays at 1.25, while scaling now shrinks it towards
  // its foot.
  EXPECT_FLOAT_EQ(ice->object().transform().position.y, 0.75f);
  EXPECT_FLOAT_EQ(block->object().transform().position.y, 0.5f) << "the pivot moved to the foot, the ice stays put";
  EXPECT_FLOAT_EQ(ice->object().WorldPosition().y, 1.25f);

  block->MeltWall();
  flat->MeltWall();
  EXPECT_TRUE(block->IsMelting());
  EXPECT_FLOAT_EQ(block->object().transform().scale.y, 1) << "without a delay it starts on the next frame";
  world_.Frame(frame);
  // One frame takes meltingSpeed * 0.05 = 0.1 off the height and adds dissolveSpeed * 0.05 = 0.05
  // to the dissolve.
  EXPECT_FLOAT_EQ(block->object().transform().scale.y, 0.9f);
  EXPECT_FLOAT_EQ(block->currentMaterial->GetFloat("_DissolveIntensity"), 0.05f);
  // 11 frames in all: the block's height reached 0 after 10 and is held there, while its dissolve
  // stands near 0.55. The flat part gains 0.1 a frame, so it is done and held at 1.
  Run(0.5f);
  EXPECT_FLOAT_EQ(block->object().transform().scale.y, 0) << "flat on the floor";
  EXPECT_FLOAT_EQ(block->object().transform().scale.x, 1);
  EXPECT_TRUE(block->IsMelting()) << "still dissolving";
  EXPECT_FALSE(flat->IsMelting()) << "a flat part melts on until its dissolve is done";
  EXPECT_FLOAT_EQ(flat->currentMaterial->GetFloat("_DissolveIntensity"), 1);
  // 21 frames in all, one more than the 20 that the block's dissolve needs at 0.05 a frame.
  Run(0.5f);
  EXPECT_FALSE(block->IsMelting());
  EXPECT_FLOAT_EQ(block->currentMaterial->GetFloat("_DissolveIntensity"), 1);
}

// The interface helpers on a bar 200 wide whose fill runs from its left edge.
TEST(InterfaceEffects, TheEdgeMarkerRidesTheFillAndTheColoursFollowTheirSource) {
  World world;
  Image* fill = nullptr;
  RectTransform* head = nullptr;
  Image* source = nullptr;
  Image* copy = nullptr;
  ParticleBurst* burst = nullptr;
  ParticlesFollowShape* follow = nullptr;
  {
    World::Construction construction(world);
    SceneObject& root = world.CreateObject("Canvas");
    root.AddComponent<Canvas>();
    SceneObject& bar = world.CreateObject("Bar", &root);
    auto& barRect = bar.AddComponent<RectTransform>();
    barRect.sizeDelta = {200, 30};
    barRect.anchoredPosition = {50, 20};
    SceneObject& fillObject = world.CreateObject("Fill", &bar);
    fillObject.AddComponent<RectTransform>().Stretch();
    fill = &fillObject.AddComponent<Image>();
    fill->fillAmount = 0.25f;
    SceneObject& headObject = world.CreateObject("Head", &bar);
    head = &headObject.AddComponent<RectTransform>();
    // Anchored to the bar's right edge, while the fill is measured from the left. The detector has
    // to allow for the anchor, or the marker would sit 200 too far to the right.
    head->anchorMin = head->anchorMax = {1, 0.5f};
    head->sizeDelta = {40, 40};
    auto& edge = bar.AddComponent<FillImageEdgeDetector>();
    edge.fillImage = fill;
    edge.edgeObject = &headObject;
    source = &bar.AddComponent<Image>();
    source->color = Color{0.9f, 0.6f, 0.2f, 1};
    copy = &world.CreateObject("Glow", &root).AddComponent<Image>();
    auto& images = copy->object().AddComponent<ImageColorUpdater>();
    images.baseColor = source;
    images.particleVisual = copy;
    SceneObject& coins = world.CreateObject("Coins", &root);
    burst = &coins.AddComponent<ParticleBurst>();
    auto& particles = coins.AddComponent<ParticlesColorUpdater>();
    particles.baseColor = source;
    particles.particleVisual = burst;
    follow = &coins.AddComponent<ParticlesFollowShape>();
  }
  // Holds before the first frame: the system is looked up as the component comes into play.
  EXPECT_EQ(follow->particleSystem.get(), burst) << "found on its own object";
  world.Frame(frame);
  // Read afresh on each call, because the marker moves with the frames in between.
  auto headCentre = [&] { return head->CanvasRect().center(); };
  // The fill is stretched over the bar and fillAmount does not change its rectangle, so this one
  // reading serves for all three amounts. A quarter of 200 puts the marker 50 from the left edge.
  const Rect bar = fill->GetComponent<RectTransform>()->CanvasRect();
  EXPECT_NEAR(headCentre().x, bar.min.x + 50, 1e-3f);
  EXPECT_NEAR(headCentre().y, bar.center().y, 1e-3f);
  fill->fillAmount = 1;
  world.Frame(frame);
  EXPECT_NEAR(headCentre().x, bar.max.x, 1e-3f);
  fill->fillAmount = 0;
  world.Frame(frame);
  EXPECT_NEAR(headCentre().x, bar.min.x, 1e-3f);
  EXPECT_EQ(copy->color, source->color);
  EXPECT_EQ(burst->color, source->color);
}

}  // namespace
}  // namespace crankels

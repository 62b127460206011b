/*
 * Drives particles, trails and sprite swapping in a World stepped by hand, then reads back counts,
 * draw list vertices or the sprite a renderer holds. The particle and trail tests share one order:
 * create an object, configure its component, step frames, and build a DrawList where geometry
 * matters. The quality level, the particle collider and the sprite catalog are shared by the whole
 * process, so the tests that change them restore or clear them before they end.
 */
#include <gtest/gtest.h>

#include "engine/render/camera.h"
#include "engine/render/fixture_atlas.h"
#include "engine/render/particle_system.h"
#include "engine/render/quality.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite_catalog.h"
#include "engine/render/sprite_library.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/sprite_resolver.h"
#include "engine/render/trail_renderer.h"
#include "engine/scene/world.h"

namespace crankels {
namespace {

constexpr float frame = 0.1f;

// Builds the emitter on an inactive object, so nothing plays until a test has set its own fields
// and activates it. With a zero rate and no looping, particles come just from what the test adds:
// bursts, a rate or Emit. The fixed seed and equal lifetime bounds make runs repeatable.
ParticleSystem& MakeEmitter(World& world) {
  SceneObject& object = world.CreateObject("Sparks");
  object.SetActive(false);
  auto& particles = object.AddComponent<ParticleSystem>();
  particles.randomSeed = 7;
  particles.rateOverTime = 0;
  particles.startLifetime = {1.0f, 1.0f};
  particles.looping = false;
  particles.duration = 1.0f;
  return particles;
}

TEST(Particles, BurstsAndRateFollowTheQualityLevelAndLiveTheirLifetime) {
  // The level outlives this test, so it is read here and put back at the end.
  const int before = Quality::level();
  const struct {
    int level;
    std::size_t afterBursts;
  } cases[] = {{2, 30}, {0, 11}};  // 10 + 20 at full density; rounded shares at the lowest
  for (const auto& c : cases) {
    Quality::SetLevel(c.level);
    World world;
    ParticleSystem& particles = MakeEmitter(world);
    particles.bursts = {{0.0f, 10}, {0.25f, 20}};
    particles.object().SetActive(true);
    EXPECT_TRUE(particles.isPlaying());
    // Three frames reach 0.3 s: past the second burst at 0.25 s and well short of the 1 s
    // lifetime, so both bursts are alive together.
    world.Frame(frame);
    world.Frame(frame);
    world.Frame(frame);
    EXPECT_EQ(particles.particleCount(), c.afterBursts) << c.level;
    // Twelve more frames reach 1.5 s. The later burst, born by 0.3 s, has ended by about 1.3 s,
    // and the 1 s duration has passed too.
    for (int i = 0; i < 12; ++i) world.Frame(frame);
    EXPECT_EQ(particles.particleCount(), 0u);
    EXPECT_FALSE(particles.isPlaying());
  }
  Quality::SetLevel(before);
}

TEST(Particles, StopLetsParticlesFinishPauseFreezesAndDisablingClears) {
  World world;
  ParticleSystem& particles = MakeEmitter(world);
  particles.looping = true;
  particles.rateOverTime = 50;
  particles.object().SetActive(true);
  world.Frame(frame);
  const std::size_t alive = particles.particleCount();
  EXPECT_GT(alive, 0u);
  world.clock().SetTimeScale(0);
  world.Frame(frame);
  EXPECT_EQ(particles.particleCount(), alive);
  world.clock().SetTimeScale(1);
  // A stopped system still counts as playing while its particles live. They are at most 0.2 s old
  // at the next count, so an unchanged number means none were added and none dropped early.
  particles.Stop();
  EXPECT_FALSE(particles.isEmitting());
  EXPECT_TRUE(particles.isPlaying());
  world.Frame(frame);
  EXPECT_EQ(particles.particleCount(), alive);
  particles.Play();
  world.Frame(frame);
  particles.object().SetActive(false);
  EXPECT_EQ(particles.particleCount(), 0u);
}

TEST(Particles, TheSameSeedGivesTheSameEffectAndHitsEndParticles) {
  std::vector<glm::vec3> first;
  for (int run = 0; run < 2; ++run) {
    World world;
    ParticleSystem& particles = MakeEmitter(world);
    particles.shape = ParticleSystem::Shape::Sphere;
    particles.object().SetActive(true);
    particles.Emit(5);
    world.Frame(frame);
    DrawList list;
    SceneObject& eye = world.CreateObject("Camera");
    eye.transform().position = {0, 0, -10};
    Renderer(world).Build(eye.AddComponent<Camera>(), list);
    ASSERT_EQ(list.quadCount(), 5u);
    if (run == 0)
      for (const Vertex& v : list.vertices()) first.push_back(v.position);
    else
      for (std::size_t i = 0; i < first.size(); ++i) EXPECT_EQ(list.vertices()[i].position, first[i]);
  }

  World world;
  ParticleSystem& particles = MakeEmitter(world);
  particles.collision = true;
  particles.object().SetActive(true);
  int asked = 0;
  // The collider gets the steps of the system's particles in one call and answers with the indices
  // of those that hit. Naming index 0 of three ends one particle and leaves two.
  ParticleSystem::SetCollider(
      [&](SceneObject&, const std::vector<ParticleStep>& steps, float, LayerMask, std::vector<int>& hits) {
        ++asked;
        hits.clear();
        if (steps.size() > 1) hits.push_back(0);
      });
  particles.Emit(3);
  world.Frame(frame);
  // The collider captures this test's locals by reference, so it must be gone before they are.
  ParticleSystem::SetCollider(nullptr);
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(particles.particleCount(), 2u);
}

TEST(Trails, RecordPointsAsTheObjectMovesAndFadeThemOut) {
  World world;
  SceneObject& object = world.CreateObject("Shot");
  auto& trail = object.AddComponent<TrailRenderer>();
  // Points last 0.35 s and lie at least 0.5 units apart. The first is laid in the first frame and
  // is about 0.3 s old when they are counted after the fourth, so it has not faded yet.
  trail.time = 0.35f;
  trail.minVertexDistance = 0.5f;
  for (int i = 0; i < 3; ++i) {
    object.transform().position.x += 1;
    world.Frame(frame);
  }
  object.transform().position.x += 0.1f;  // too short a step for a new point
  world.Frame(frame);
  EXPECT_EQ(trail.pointCount(), 3u);
  SceneObject& eye = world.CreateObject("Camera");
  eye.transform().position = {0, 0, -10};
  DrawList list;
  Renderer(world).Build(eye.AddComponent<Camera>(), list);
  ASSERT_EQ(list.quadCount(), 3u);  // between the points, and on to the object itself
  // Each piece is a ribbon of the trail's width across its direction of travel, facing the camera.
  const Vertex* newest = &list.vertices()[8];
  // Vertex 8 opens the third quad, after two quads of four corners; its corners 1 and 2 lie on
  // opposite edges of the ribbon.
  EXPECT_NEAR(glm::distance(newest[1].position, newest[2].position), trail.startWidth, 0.05f);
  EXPECT_NEAR(newest[2].position.z, 0.0f, 1e-5);
  trail.emitting = false;
  for (int i = 0; i < 4; ++i) world.Frame(frame);
  EXPECT_EQ(trail.pointCount(), 0u);
}

TEST(SpriteSkins, ALabelSwapsEveryPartBySpriteName) {
  auto plain = testing::MakeFixtureAtlas("mole", {"head", "body"});
  auto space = testing::MakeFixtureAtlas("mole_space", {"head", "body"});
  auto library = std::make_shared<SpriteLibrary>();
  library->AddAtlas(*plain, "Default");
  library->AddAtlas(*space, "Space");
  World world;
  std::vector<SpriteResolver*> resolvers;
  for (const char* part : {"head", "body"}) {
    SceneObject& object = world.CreateObject(part);
    object.AddComponent<SpriteRenderer>();
    auto& resolver = object.AddComponent<SpriteResolver>();
    resolver.library = library;
    resolver.SetCategoryAndLabel(part, "Default");
    resolver.ResolveSpriteToSpriteRenderer();
    resolvers.push_back(&resolver);
  }
  for (SpriteResolver* resolver : resolvers) {
    // Changing the label does not touch the renderer by itself; the resolve call on the next line
    // puts the sprite there.
    resolver->SetCategoryAndLabel(resolver->category, "Space");
    EXPECT_TRUE(resolver->ResolveSpriteToSpriteRenderer());
    EXPECT_EQ(resolver->GetComponent<SpriteRenderer>()->sprite, space->Find(resolver->category));
  }
  LogCapture log;
  resolvers[0]->SetCategoryAndLabel("head", "Gold");
  EXPECT_FALSE(resolvers[0]->ResolveSpriteToSpriteRenderer());
  EXPECT_EQ(resolvers[0]->GetComponent<SpriteRenderer>()->sprite, space->Find("head"));
  EXPECT_EQ(log.warnings(), 1);
  EXPECT_EQ(library->Labels("head"), (std::vector<std::string>{"Default", "Space"}));
}

}  // namespace
}  // namespace crankels

namespace crankels {
namespace {

TEST(SpriteAnimation, AnAnimatorTintsASpriteAndSwitchesItByName) {
  SpriteCatalog::Clear();
  // Part names within an atlas may have slashes of their own; the name an animator reads back finds the same sprite.
  auto atlas = testing::MakeFixtureAtlas("walk", {"legs/walk_0", "legs/walk_1"});
  SpriteCatalog::Add(atlas);
  World world;
  auto& renderer = world.CreateObject("Legs").AddComponent<SpriteRenderer>();
  AnimatedProperties& animated = renderer;
  animated.SetAnimatedSprite("walk/legs/walk_1");
  animated.SetAnimatedTint({1, 0.5f, 0.5f, 0.25f});
  EXPECT_EQ(renderer.sprite, atlas->Find("legs/walk_1"));
  EXPECT_EQ(animated.AnimatedSprite(), "walk/legs/walk_1");
  EXPECT_EQ(renderer.color, (Color{1, 0.5f, 0.5f, 0.25f}));
  LogCapture log;
  animated.SetAnimatedSprite("fly_0");
  EXPECT_EQ(renderer.sprite, atlas->Find("legs/walk_1"));
  EXPECT_EQ(log.warnings(), 1);
  // The sprite is set directly, then the name read back is applied again. The warning count
  // staying at 1 shows that the name was found, not refused with the old sprite left in place.
  renderer.sprite = atlas->Find("legs/walk_0");
  animated.SetAnimatedSprite(animated.AnimatedSprite());
  EXPECT_EQ(renderer.sprite, atlas->Find("legs/walk_0"));
  EXPECT_EQ(log.warnings(), 1);
  SpriteCatalog::Clear();
}

}  // namespace
}  // namespace crankels

#include <gtest/gtest.h>

#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/world.h"
#include "game/battle/stage/camera_helpers.h"
#include "game/battle/stage/camera_movement.h"
#include "game/battle/stage/camera_particle_effects.h"

namespace crankels {
namespace {

// A stage camera with a narrow and a wide zoom range, on a screen of a given shape, fed pinches by hand.
class StageCamera : public ::testing::Test {
 protected:
  void Make(glm::ivec2 screen) {
    Screen::Set(screen);
    world_.SetService<Input>(&input_);
    SceneObject& eye = world_.CreateObject("Camera");
    eye.transform().position = {0, 2, -20};
    camera_ = &eye.AddComponent<Camera>();
    movement_ = &eye.AddComponent<CameraMovement>();
    movement_->minFOV = 30;
    movement_->maxFOV = 60;
    movement_->edgeCaseMinFOV = 40;
    movement_->edgeCaseMaxFOV = 80;
    movement_->zoomSpeed = 0.5f;
    movement_->maxTimeBeforeResize = 3;
    movement_->resizeSpeed = 10;
    Step();
  }
  void Step(float seconds = 0.1f) {
    input_.BeginFrame();
    world_.Frame(seconds);
  }
  // Two fingers moving apart (positive) or together by this many pixels in one frame.
  void Pinch(float spread) {
    input_.Push({1, PointerInput::Kind::Down, {100, 100}});
    input_.Push({2, PointerInput::Kind::Down, {300, 100}});
    Step();
    input_.Push({2, PointerInput::Kind::Move, {300 + spread, 100}});
    Step();
    input_.Push({1, PointerInput::Kind::Up, {100, 100}});
    input_.Push({2, PointerInput::Kind::Up, {300 + spread, 100}});
    Step();
    Step();
  }
  void TearDown() override { Screen::Set({800, 450}); }

  World world_;
  Input input_;
  Camera* camera_ = nullptr;
  CameraMovement* movement_ = nullptr;
};

TEST_F(StageCamera, FitsItsZoomRangeToTheScreensShape) {
  const struct {
    glm::ivec2 screen;
    float minFOV, maxFOV;
  } cases[] = {
      {{1280, 720}, 30, 60},   // 16:9 keeps the wide range
      {{1450, 1000}, 35, 70},  // 1.45: halfway
      {{1200, 1000}, 40, 80},  // 1.2: the narrow range
      {{2400, 1080}, 30, 60},  // 20:9
  };
  for (const auto& c : cases) {
    World world;
    Screen::Set(c.screen);
    SceneObject& eye = world.CreateObject("Camera");
    Camera& camera = eye.AddComponent<Camera>();
    CameraMovement& movement = eye.AddComponent<CameraMovement>();
    movement.minFOV = 30;
    movement.maxFOV = 60;
    movement.edgeCaseMinFOV = 40;
    movement.edgeCaseMaxFOV = 80;
    world.Frame(0.1f);
    EXPECT_NEAR(movement.minFOV, c.minFOV, 1e-3) << c.screen.x << "x" << c.screen.y;
    EXPECT_NEAR(movement.maxFOV, c.maxFOV, 1e-3) << c.screen.x << "x" << c.screen.y;
    EXPECT_NEAR(camera.fieldOfView, c.maxFOV, 1e-3);
    EXPECT_NEAR(movement.maxFrustumHeight, camera.FrustumHeightAtDistance(camera.farClipPlane), 1e-2);
  }
}

TEST_F(StageCamera, PinchZoomsWithinItsRangeAndNeverShowsMoreThanTheWholeView) {
  Make({1280, 720});
  movement_->resize = false;
  Pinch(-100);  // fingers together: wider than the whole view is refused
  EXPECT_FLOAT_EQ(camera_->fieldOfView, 60);
  Pinch(100);  // apart: 100 px × 0.5 × 0.1 s = 5 degrees in
  EXPECT_NEAR(camera_->fieldOfView, 55, 1e-3);
  Pinch(-40);  // together again, back out by 2 degrees
  EXPECT_NEAR(camera_->fieldOfView, 57, 1e-3);
  Pinch(2000);  // far apart: stops at the narrowest view
  EXPECT_FLOAT_EQ(camera_->fieldOfView, 30);
  // The desktop's wheel zooms like a spread of that share of the screen's height.
  Pinch(-20);
  const float before = camera_->fieldOfView;
  input_.PushPinch(-0.1f);
  Step();
  EXPECT_NEAR(camera_->fieldOfView, before + 72 * 0.5f * 0.1f, 1e-3);
}

TEST_F(StageCamera, WidensAgainAfterAPauseWhenAllowedAndIgnoresPinchesMeanwhile) {
  Make({1280, 720});
  Pinch(200);
  ASSERT_NEAR(camera_->fieldOfView, 50, 1e-3);
  // Three seconds after the last frame of the pinch the view starts to widen (two of them have passed).
  for (int i = 0; i < 26; ++i) Step();
  EXPECT_NEAR(camera_->fieldOfView, 50, 1e-3);
  EXPECT_FALSE(movement_->resizingZoom);
  for (int i = 0; i < 5; ++i) Step();
  EXPECT_TRUE(movement_->resizingZoom);
  EXPECT_LT(camera_->fieldOfView, 60);
  EXPECT_GT(camera_->fieldOfView, 50);
  const float widening = camera_->fieldOfView;
  Pinch(200);  // ignored while widening by itself
  EXPECT_GT(camera_->fieldOfView, widening);
  for (int i = 0; i < 200; ++i) Step();
  EXPECT_FLOAT_EQ(camera_->fieldOfView, 60);
  EXPECT_FALSE(movement_->resizingZoom);

  // Paused, a pinch changes nothing.
  world_.clock().SetTimeScale(0);
  Pinch(200);
  EXPECT_FLOAT_EQ(camera_->fieldOfView, 60);
}

TEST_F(StageCamera, AShakeRunsInRealTimeOnceAndPutsTheCameraBack) {
  Make({1280, 720});
  movement_->shakeDuration = 0.5f;
  movement_->shakeAmount = 0.3f;
  world_.clock().SetTimeScale(0);  // also while paused
  const glm::vec3 rest = camera_->object().transform().position;
  movement_->Shake();
  EXPECT_TRUE(movement_->shaking());
  bool moved = false;
  for (int i = 0; i < 3; ++i) {
    movement_->Shake();  // a second shake meanwhile does nothing
    Step();
    const glm::vec3 at = camera_->object().transform().position;
    moved = moved || at != rest;
    EXPECT_LE(glm::length(at - rest), 0.3f + 1e-4f);
  }
  EXPECT_TRUE(moved);
  for (int i = 0; i < 5; ++i) Step();
  EXPECT_FALSE(movement_->shaking());
  EXPECT_EQ(camera_->object().transform().position, rest);
}

// The screen splashes: a sneeze's splash shows for its time while a second one waits its turn; a splash that the
// roll refuses or of another kind shows nothing.
TEST(StageSplash, ASplashShowsForItsTimeOneAtATime) {
  World world;
  CameraParticleEffects* splash = nullptr;
  SpriteRenderer* glob = nullptr;
  {
    World::Construction construction(world);
    SceneObject& eye = world.CreateObject("Camera");
    splash = &eye.AddComponent<CameraParticleEffects>();
    SceneObject& mucus = world.CreateObject("Mucus", &eye);
    SceneObject& splat = world.CreateObject("Splat", &mucus);
    splat.transform().position = {1, 2, 10};
    glob = &splat.AddComponent<SpriteRenderer>();
    splash->mucusParticles = &mucus;
    splash->diaperParticles = &world.CreateObject("Diaper", &eye);
    splash->displayEffect = 1;
  }
  const float frame = 0.0625f;
  world.Frame(frame);
  EXPECT_FALSE(splash->mucusParticles->activeSelf());
  splash->CreateParticles("Mucus");
  EXPECT_TRUE(splash->showing());
  world.Frame(frame);
  EXPECT_TRUE(splash->mucusParticles->activeSelf());
  splash->CreateParticles("Diaper");  // one at a time
  for (int i = 0; i < 12; ++i) world.Frame(frame);
  EXPECT_FALSE(splash->diaperParticles->activeSelf());
  EXPECT_LT(glob->color.a, 1.0f) << "fading out";
  EXPECT_LT(glob->object().transform().position.y, 2.0f) << "running down";
  for (int i = 0; i < 6; ++i) world.Frame(frame);
  EXPECT_FALSE(splash->showing());
  EXPECT_FALSE(splash->mucusParticles->activeSelf());
  EXPECT_FLOAT_EQ(glob->object().transform().position.y, 2.0f) << "back where it was drawn, for the next one";
  EXPECT_FLOAT_EQ(glob->color.a, 1.0f);

  splash->CreateParticles("Confetti");
  EXPECT_FALSE(splash->showing());
  splash->displayChance = 0;
  for (int i = 0; i < 20; ++i) splash->CreateParticles("Mucus");
  EXPECT_FALSE(splash->showing());
}

// A backdrop layer slides against the camera's sideways moves, scaled and signed by its settings; the camera's
// other moves leave it be, and without a camera of its own it follows the main one.
TEST(Parallax, SlidesALayerAgainstTheCamerasSidewaysMoves) {
  const struct {
    float scrollSpeed;
    std::int32_t direction;
    bool ownCamera;
    float layerX;  // after the camera went 1 right, then 0.5 up and 2 deep
  } cases[] = {
      {0.5f, 1, true, 9.5f},  // the defaults: half a unit the other way
      {0.25f, -1, true, 10.25f},
      {0.5f, 1, false, 9.5f},
      {0, 1, true, 10},
  };
  for (const auto& c : cases) {
    World world;
    SceneObject& eye = world.CreateObject("Camera");
    eye.transform().position = {2, 1, -20};
    eye.AddComponent<Camera>();
    SceneObject& layer = world.CreateObject("Hills");
    layer.transform().position = {10, 3, 5};
    auto& parallax = layer.AddComponent<ParallaxOffset>();
    parallax.scrollSpeed = c.scrollSpeed;
    parallax.direction = c.direction;
    if (c.ownCamera) parallax.mainCamera = &eye;
    world.Frame(0.1f);
    world.Frame(0.1f);
    EXPECT_FLOAT_EQ(layer.transform().position.x, 10) << "a still camera leaves the layer";
    eye.transform().position.x += 1;
    world.Frame(0.1f);
    eye.transform().position += glm::vec3(0, 0.5f, 2);
    world.Frame(0.1f);
    EXPECT_FLOAT_EQ(layer.transform().position.x, c.layerX) << c.scrollSpeed << " " << c.direction;
    EXPECT_EQ(layer.transform().position.y, 3);
    EXPECT_EQ(layer.transform().position.z, 5);
  }
}

TEST(FollowCamera, TakesItsFieldOfViewAndStandsOffItsTarget) {
  World world;
  SceneObject& eye = world.CreateObject("Camera");
  eye.transform().position = {1, 2, 3};
  Camera& camera = eye.AddComponent<Camera>();
  auto& focus = eye.AddComponent<CameraFocus>();
  focus.fov = 40;
  focus.zOffset = -12;
  world.Frame(0.1f);
  EXPECT_FLOAT_EQ(camera.fieldOfView, 40);
  EXPECT_EQ(eye.transform().position, glm::vec3(1, 2, 3)) << "without a target it stays";

  SceneObject& parent = world.CreateObject("Cart");
  parent.transform().position = {5, 0, 0};
  SceneObject& target = world.CreateObject("Rider", &parent);
  target.transform().position = {1, 2, 4};
  focus.target = &target;
  world.Frame(0.1f);
  EXPECT_EQ(eye.WorldPosition(), glm::vec3(6, 2, -8));
  parent.transform().position.x = 9;
  world.Frame(0.1f);
  EXPECT_EQ(eye.WorldPosition(), glm::vec3(10, 2, -8)) << "it follows";
  target.Destroy();
  world.Frame(0.1f);
  world.Frame(0.1f);
  EXPECT_EQ(eye.WorldPosition(), glm::vec3(10, 2, -8)) << "a target gone leaves it where it was";
}

}  // namespace
}  // namespace crankels

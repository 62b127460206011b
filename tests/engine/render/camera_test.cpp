/*
 * Checks that a camera's projections to and from the screen undo each other, and which camera
 * counts as the main one. The fixture sets the shared screen size and puts a tagged camera at z =
 * -20 looking along +z.
 */
#include "engine/render/camera.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/screen.h"
#include "engine/scene/world.h"

namespace crankels {
namespace {

class CameraView : public ::testing::Test {
 protected:
  void SetUp() override {
    Screen::Set({1600, 900});
    SceneObject& eye = world_.CreateObject("Camera");
    eye.transform().position = {2, 1, -20};
    eye.AddTag("MainCamera");
    camera_ = &eye.AddComponent<Camera>();
    // Degrees, measured vertically: half the view's height at distance 20 is 20 * tan(20°), about
    // 7.28.
    camera_->fieldOfView = 40;
  }
  World world_;
  Camera* camera_ = nullptr;
};

TEST_F(CameraView, ScreenPointsAndRaysAgreeBothWays) {
  // The point straight ahead is the screen's centre; +x is to the right and +y up.
  const glm::vec3 centre = camera_->WorldToScreenPoint({2, 1, 0});
  EXPECT_NEAR(centre.x, 800, 1e-3);
  EXPECT_NEAR(centre.y, 450, 1e-3);
  EXPECT_NEAR(centre.z, 20, 1e-4);
  const glm::vec3 right = camera_->WorldToScreenPoint({3, 2, 0});
  EXPECT_GT(right.x, 800);
  EXPECT_GT(right.y, 450);
  // The top edge of the view at a distance is half the frustum height above the axis.
  const float half = camera_->FrustumHeightAtDistance(20) / 2;
  EXPECT_NEAR(half, 20 * std::tan(glm::radians(20.0f)), 1e-4);
  EXPECT_NEAR(camera_->WorldToScreenPoint({2, 1 + half, 0}).y, 900, 1e-2);

  for (const glm::vec2 pixel : {glm::vec2(0, 0), glm::vec2(1600, 900), glm::vec2(123, 777)}) {
    const Ray ray = camera_->ScreenPointToRay(pixel);
    // Follows the ray to the plane z = 0, 20 units ahead of the camera.
    const glm::vec3 hit = ray.At((0 - ray.origin.z) / ray.direction.z);
    const glm::vec3 back = camera_->WorldToScreenPoint(hit);
    EXPECT_NEAR(back.x, pixel.x, 1e-2);
    EXPECT_NEAR(back.y, pixel.y, 1e-2);
    // The 20 is depth along the view axis, not length along the ray, so even the corner pixels
    // land on z = 0.
    const glm::vec3 placed = camera_->ScreenToWorldPoint({pixel, 20});
    EXPECT_NEAR(placed.z, 0, 1e-3);
    EXPECT_NEAR(placed.x, hit.x, 1e-3);
  }
}

TEST_F(CameraView, MainIsTheTaggedEnabledCamera) {
  SceneObject& other = world_.CreateObject("Other");
  Camera& second = other.AddComponent<Camera>();
  // A lower depth puts this camera first in AllOf, yet the tag still decides Main until the tagged
  // camera is disabled.
  second.depth = -1;
  EXPECT_EQ(Camera::Main(world_), camera_);
  EXPECT_EQ(Camera::AllOf(world_).front(), &second);
  camera_->SetEnabled(false);
  EXPECT_EQ(Camera::Main(world_), &second);
  World empty;
  EXPECT_EQ(Camera::Main(empty), nullptr);
}

}  // namespace
}  // namespace crankels

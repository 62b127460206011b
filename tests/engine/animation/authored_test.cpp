/*
 * Writes a small content folder to disk, loads it through ContentLibrary and checks that templates
 * bring their animator and colliders with them. The fixture registers the component types and
 * writes a rig and a controller that both tests use. Each test adds its templates before it makes
 * the library, then either instantiates one and plays it or asks the library to check everything.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "engine/animation/animation_components.h"
#include "engine/animation/animator.h"
#include "engine/content/library.h"
#include "engine/core/log.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_components.h"

namespace crankels {
namespace {

// A content folder of its own, with one rig, one controller and the templates that name them.
class AuthoredTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The seed and the test's name keep tests that run side by side out of each other's folder.
    // The folder is removed first in case an earlier run stopped before its TearDown.
    root_ = std::filesystem::temp_directory_path() /
            ("crankels_authored_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(root_);
    RegisterAnimationComponents(types_);
    RegisterPhysicsComponents(types_);
    Write("animation/rigs/bee.json", R"({ "clips": { "Fly": { "length": 1, "loop": true,
      "tracks": [{ "path": "Wings", "property": "Scale", "keys": [[0, 1], [0.5, 0.5], [1, 1]] }] } } })");
    Write("animation/controllers/bee.json", R"({ "rig": "rigs/bee", "states": { "Fly": { "clip": "Fly" } } })");
  }
  void TearDown() override { std::filesystem::remove_all(root_); }

  void Write(const std::string& path, const std::string& text) {
    // A file stream does not create folders, so they must exist before it opens. The stream is a
    // temporary and closes at the end of its statement, so the text is on disk when the library
    // reads it.
    std::filesystem::create_directories((root_ / path).parent_path());
    std::ofstream(root_ / path) << text;
  }

  std::filesystem::path root_;
  ComponentTypes types_;
};

TEST_F(AuthoredTest, ATemplateNamesItsControllerAndColliders) {
  Write("templates/bee.jsonc", R"({
    "layer": "Flyer",
    "components": {
      "Animator": { "controller": "controllers/bee" },
      "CapsuleCollider": { "isTrigger": true, "radius": 0.4, "height": 2, "direction": "X", "center": [0, 0.5, 0] }
    },
    "children": { "Wings": {} }
  })");
  ContentLibrary library(root_, types_);
  World world;
  LogCapture log;
  SceneObject* bee = library.Instantiate(world, "bee");
  ASSERT_NE(bee, nullptr);
  EXPECT_EQ(log.errors(), 0) << log.text();
  world.Frame(0.1f);
  world.Frame(0.1f);
  world.Frame(0.1f);
  EXPECT_EQ(bee->GetComponent<Animator>()->currentState(), "Fly");
  // At 0.3 s the scale is on its way from 1 to 0.5: 1 - 0.5 * 0.3 / 0.5 = 0.7.
  EXPECT_NEAR(bee->FindChild("Wings")->transform().scale.x, 0.7f, 1e-4f);

  const auto* capsule = bee->GetComponent<CapsuleCollider>();
  ASSERT_NE(capsule, nullptr);
  EXPECT_TRUE(capsule->isTrigger);
  EXPECT_EQ(capsule->direction, CapsuleCollider::Axis::X);
  // Lying along x, the capsule reaches from -1 to 1, and the sphere at 1.1 just touches its end.
  // Upright it would reach only 0.4. A trigger is found only because the query includes them.
  EXPECT_EQ(Physics::Of(world).OverlapSphere({1.1f, 0.5f, 0}, 0.1f, Layers::Mask("Flyer"), Triggers::Include).size(),
            1u);
}

TEST_F(AuthoredTest, AControllerThatCannotBeLoadedIsTheTemplatesError) {
  Write("templates/broken_bee.jsonc", R"({ "components": { "Animator": { "controller": "controllers/wasp" } } })");
  // This controller exists but asks for a clip its rig lacks, while the wasp above has no file.
  // The first is reported against its own file, the second against the template's field.
  Write("animation/controllers/bad.json", R"({ "rig": "rigs/bee", "states": { "Fly": { "clip": "Sting" } } })");
  Write("templates/bad_bee.jsonc", R"({ "components": { "Animator": { "controller": "controllers/bad" } } })");
  ContentLibrary library(root_, types_);
  std::string all;
  // The lines are joined so that the order and number of reports do not matter.
  for (const std::string& line : library.Check()) all += line + "\n";
  EXPECT_NE(all.find("broken_bee.components.Animator.controller: controller 'controllers/wasp' cannot be loaded"),
            std::string::npos)
      << all;
  EXPECT_NE(all.find("controllers/bad.json: states.Fly.clip: rig 'rigs/bee' has no clip 'Sting'"), std::string::npos)
      << all;
}

}  // namespace
}  // namespace crankels

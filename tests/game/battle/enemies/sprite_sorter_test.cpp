/*
 * Checks how a character's sprites are ordered by depth: the sorter shifts the drawing order of
 * all its parts by one offset, which keeps their order among themselves. The tests sort by a given
 * z or by the object's own, then read the result back through Orders.
 */
#include "game/battle/enemies/sprite_sorter.h"

#include <gtest/gtest.h>

#include "engine/render/sprite_renderer.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"

namespace crankels::testing {
namespace {

// A character of three parts drawn at orders 10, 11 and 14.
class SpriteSorterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Ends with SetUp, so the character is in play when a test starts.
    World::Construction construction(world_);
    root_ = &world_.CreateObject("Character");
    sorter_ = &root_->AddComponent<SpriteSorter>();
    SceneObject* parent = root_;
    for (int order : {10, 11, 14}) {
      SceneObject& part = world_.CreateObject("Part", parent);
      part.AddComponent<SpriteRenderer>().sortingOrder = order;
      // Each part hangs under the one before, so the sorter has to reach deeper than the direct
      // children.
      parent = &part;
    }
  }
  std::vector<int> Orders() const {
    std::vector<SpriteRenderer*> parts;
    root_->GetComponentsInChildren(parts, true);
    std::vector<int> orders;
    for (const SpriteRenderer* part : parts) orders.push_back(part->sortingOrder);
    return orders;
  }

  World world_;
  SceneObject* root_ = nullptr;
  SpriteSorter* sorter_ = nullptr;
};

TEST_F(SpriteSorterTest, OrdersDropByAThousandTimesTheDepthFromTheAuthoredOnes) {
  struct Case {
    float z;
    std::vector<int> orders;
  };
  // The offset is z * 1000 cut towards zero: 0.0157 gives 15, so 10 becomes -5, and 0.0009 of
  // either sign gives 0. A negative z raises the orders, -0.5 by 500.
  const Case cases[] = {{0.0157f, {-5, -4, -1}},
                        {-0.5f, {510, 511, 514}},
                        {0.0009f, {10, 11, 14}},
                        {-0.0009f, {10, 11, 14}},
                        {0.012f, {-2, -1, 2}}};
  for (const Case& c : cases) {
    sorter_->Sort({3, 1, c.z});
    EXPECT_EQ(Orders(), c.orders) << "z " << c.z << ": each sort starts from the authored orders";
  }
  EXPECT_EQ(sorter_->originalSortingOrder, (std::vector<int>{10, 11, 14}));
}

TEST_F(SpriteSorterTest, SortsByItsOwnDepthAndOneFrameAfterAnEnable) {
  root_->transform().position.z = 0.02f;
  sorter_->Sort();
  EXPECT_EQ(Orders(), (std::vector<int>{-10, -9, -6}));

  sorter_->runOnEnable = true;
  root_->SetActive(false);
  root_->transform().position.z = -0.003f;
  root_->SetActive(true);
  EXPECT_EQ(Orders(), (std::vector<int>{-10, -9, -6})) << "a pooled object is placed after its enable";
  world_.Frame(0.02f);
  world_.Frame(0.02f);
  // A z of -0.003 raises the orders by 3, counted from the authored 10 and not from the -10 of the
  // sort before.
  EXPECT_EQ(Orders(), (std::vector<int>{13, 14, 17}));
}

TEST_F(SpriteSorterTest, ListedRenderersAloneAreSorted) {
  SceneObject& extra = world_.CreateObject("Listed", root_);
  auto& listed = extra.AddComponent<SpriteRenderer>();
  listed.sortingOrder = 40;
  // A filled list replaces the search through the children: the listed 40 drops by 10, and the
  // other parts keep their orders.
  sorter_->renderers = {Handle<SpriteRenderer>(&listed)};
  sorter_->Sort({0, 0, 0.01f});
  EXPECT_EQ(listed.sortingOrder, 30);
  EXPECT_EQ(Orders(), (std::vector<int>{10, 11, 14, 30}));
}

}  // namespace
}  // namespace crankels::testing

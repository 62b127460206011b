#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>
#include <string>
#include <vector>

#include "engine/scene/world.h"

// The world keeps some answers from call to call (world matrices, activity, the lists the frame walks); these
// change what lies under them after it was read, and expect the answer to follow.
namespace crankels {
namespace {

constexpr float frame = 1.0f / 60.0f;

class Recorder : public Component {
  CRANKELS_COMPONENT(Recorder)
 public:
  explicit Recorder(std::vector<std::string>& log) : log_(log) {}

 protected:
  void OnFrame() override { log_.push_back(object().name()); }

 private:
  std::vector<std::string>& log_;
};

void ExpectNear(const glm::vec3& actual, const glm::vec3& expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-5f);
  EXPECT_NEAR(actual.y, expected.y, 1e-5f);
  EXPECT_NEAR(actual.z, expected.z, 1e-5f);
}

TEST(KeptStateTest, WorldMatrixFollowsAChangeAboveItAfterItWasRead) {
  World world;
  SceneObject& top = world.CreateObject("Top");
  SceneObject& middle = world.CreateObject("Middle", &top);
  SceneObject& leaf = world.CreateObject("Leaf", &middle);
  middle.transform().position = {1, 0, 0};
  leaf.transform().position = {0, 2, 0};
  ExpectNear(leaf.WorldPosition(), {1, 2, 0});
  ExpectNear(glm::vec3(leaf.WorldMatrix()[3]), {1, 2, 0});

  top.transform().position = {10, 0, 0};
  ExpectNear(glm::vec3(leaf.WorldMatrix()[3]), {11, 2, 0});
  top.transform().scale = {2, 2, 2};
  ExpectNear(glm::vec3(leaf.WorldMatrix()[3]), {12, 4, 0});
  top.transform().rotation = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 0, 1));
  ExpectNear(leaf.WorldPosition(), {6, 2, 0});
  leaf.transform().position = {0, 0, 0};
  ExpectNear(glm::vec3(leaf.WorldMatrix()[3]), {10, 2, 0});

  // Moved under another parent, it follows that one; its old parent's changes no longer reach it.
  SceneObject& other = world.CreateObject("Other");
  other.transform().position = {0, 0, 5};
  leaf.SetParent(&other);
  ExpectNear(leaf.WorldPosition(), {0, 0, 5});
  middle.transform().position = {3, 3, 3};
  other.transform().position = {0, 0, 7};
  ExpectNear(glm::vec3(leaf.WorldMatrix()[3]), {0, 0, 7});
  leaf.SetParent(nullptr);
  ExpectNear(glm::vec3(leaf.WorldMatrix()[3]), {0, 0, 0});

  // Placing by world position reads the parent's matrix as it is now.
  top.transform() = Transform{};
  middle.SetWorldPosition({4, 5, 6});
  ExpectNear(middle.transform().position, {4, 5, 6});
}

TEST(KeptStateTest, ActivityFollowsAParentDeactivatedOrChangedAfterItWasRead) {
  World world;
  SceneObject& top = world.CreateObject("Top");
  SceneObject& middle = world.CreateObject("Middle", &top);
  SceneObject& leaf = world.CreateObject("Leaf", &middle);
  SceneObject& shelf = world.CreateObject("Shelf");
  shelf.SetActive(false);
  ASSERT_TRUE(leaf.activeInHierarchy());
  top.SetActive(false);
  EXPECT_FALSE(leaf.activeInHierarchy());
  EXPECT_FALSE(middle.activeInHierarchy());
  top.SetActive(true);
  EXPECT_TRUE(leaf.activeInHierarchy());
  leaf.SetParent(&shelf);
  EXPECT_FALSE(leaf.activeInHierarchy());
  EXPECT_TRUE(middle.activeInHierarchy());
  shelf.SetActive(true);
  EXPECT_TRUE(leaf.activeInHierarchy());
  leaf.Destroy();
  world.Frame(frame);
  EXPECT_EQ(world.Find("Shelf/Leaf"), nullptr);
}

TEST(KeptStateTest, FrameStepKeepsTheOrderOfComingIntoPlayAcrossDisableAndEnable) {
  std::vector<std::string> log;
  World world;
  auto& a = world.CreateObject("A").AddComponent<Recorder>(log);
  SceneObject& b = world.CreateObject("B");
  b.AddComponent<Recorder>(log);
  world.CreateObject("C").AddComponent<Recorder>(log);
  world.Frame(frame);
  EXPECT_EQ(log, (std::vector<std::string>{"A", "B", "C"}));

  a.SetEnabled(false);
  b.SetActive(false);
  log.clear();
  world.Frame(frame);
  EXPECT_EQ(log, (std::vector<std::string>{"C"}));

  // Back in the order they first came into play, not the order they came back.
  b.SetActive(true);
  a.SetEnabled(true);
  log.clear();
  world.Frame(frame);
  EXPECT_EQ(log, (std::vector<std::string>{"A", "B", "C"}));

  a.Destroy();
  world.Frame(frame);
  log.clear();
  world.Frame(frame);
  EXPECT_EQ(log, (std::vector<std::string>{"B", "C"}));
}

TEST(KeptStateTest, ComponentEnabledDuringTheFrameStepStartsItsFramesAtTheNext) {
  std::vector<std::string> log;
  World world;
  class Switcher : public Component {
    CRANKELS_COMPONENT(Switcher)
   public:
    Component* target = nullptr;
    bool enable = false;

   protected:
    void OnFrame() override {
      if (target) target->SetEnabled(enable);
      target = nullptr;
    }
  };
  auto& early = world.CreateObject("Early").AddComponent<Recorder>(log);
  auto& switcher = world.CreateObject("Switch").AddComponent<Switcher>();
  auto& late = world.CreateObject("Late").AddComponent<Recorder>(log);
  world.Frame(frame);
  early.SetEnabled(false);
  late.SetEnabled(false);
  log.clear();
  world.Frame(frame);
  EXPECT_TRUE(log.empty());

  for (Recorder* recorder : {&late, &early}) {
    switcher.target = recorder;
    switcher.enable = true;
    world.Frame(frame);
    world.Frame(frame);
  }
  EXPECT_EQ(log, (std::vector<std::string>{"Late", "Late", "Early", "Late"}));

  // One disabled during the step and enabled again before the next keeps its place.
  log.clear();
  switcher.target = &late;
  switcher.enable = false;
  world.Frame(frame);
  EXPECT_EQ(log, (std::vector<std::string>{"Early"}));
  late.SetEnabled(true);
  log.clear();
  world.Frame(frame);
  EXPECT_EQ(log, (std::vector<std::string>{"Early", "Late"}));
}

TEST(KeptStateTest, RoutineStartedOnAComponentThatHadNoneRuns) {
  class Holder : public Component {
    CRANKELS_COMPONENT(Holder)
   public:
    int steps = 0;
    Holder* next = nullptr;
    Routine Count(int frames) {
      for (int i = 0; i < frames; ++i) {
        co_await NextFrame();
        ++steps;
        if (next) next->StartRoutine(next->Count(2));
        next = nullptr;
      }
    }
  };
  World world;
  auto& first = world.CreateObject("First").AddComponent<Holder>();
  auto& second = world.CreateObject("Second").AddComponent<Holder>();
  auto& third = world.CreateObject("Third").AddComponent<Holder>();
  world.Frame(frame);
  second.StartRoutine(second.Count(1));
  second.next = &first;  // started from a routine, on a component walked before it
  for (int i = 0; i < 4; ++i) world.Frame(frame);
  EXPECT_EQ(second.steps, 1);
  EXPECT_EQ(first.steps, 2);
  EXPECT_FALSE(first.hasRoutines());

  // Both ended; one started again runs again, and one whose object goes away mid-way is let go.
  first.StartRoutine(first.Count(3));
  third.StartRoutine(third.Count(3));
  world.Frame(frame);
  third.object().Destroy();
  world.Frame(frame);
  world.Frame(frame);
  world.Frame(frame);
  EXPECT_EQ(first.steps, 5);
}

}  // namespace
}  // namespace crankels

// What a scene's leaving costs: a single load replaces a scene of many objects (a tree under each root, three
// components on each object: one with an OnFrame, one holding a routine, one plain) with an empty one, after every
// component type has been asked for as the interface and the tools ask. It prints the time per component that left
// for a small scene and for one eight times its size: the two lie close when a leaving costs the same whatever is
// in play.
#include <time.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/scene/world.h"

namespace {

using namespace crankels;

class Plain : public Component {
  CRANKELS_COMPONENT(Plain)
};

class Stepper : public Component {
  CRANKELS_COMPONENT(Stepper)
 protected:
  void OnFrame() override { ++steps_; }

 private:
  int steps_ = 0;
};

class Waiter : public Component {
  CRANKELS_COMPONENT(Waiter)
 protected:
  void OnFirstFrame() override { StartRoutine(Wait()); }

 private:
  static Routine Wait() {
    for (;;) co_await NextFrame();
  }
};

double Seconds() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// Microseconds per component for a scene of the given number of objects, the best of a few runs.
double LeavingMicroseconds(int objects) {
  constexpr int perTree = 8;
  double best = 1e30;
  for (int run = 0; run < 3; ++run) {
    World world;
    world.SetSceneFactory([objects](std::string_view name, std::string&) -> std::function<void(World&, Scene&)> {
      if (name == "Empty") return [](World&, Scene&) {};
      return [objects](World& w, Scene& into) {
        SceneObject* root = nullptr;
        for (int i = 0; i < objects; ++i) {
          if (i % perTree == 0) root = nullptr;
          SceneObject& object = w.CreateObject("O", root, &into);
          if (!root) root = &object;
          object.AddComponent<Stepper>();
          object.AddComponent<Waiter>();
          object.AddComponent<Plain>();
        }
      };
    });
    world.LoadScene("Big");
    world.Frame(1.0f / 60.0f);
    world.Frame(1.0f / 60.0f);
    (void)world.FindComponents<Component>();
    (void)world.FindComponents<Stepper>();
    (void)world.FindComponents<Waiter>();
    (void)world.FindComponents<Plain>();
    const std::size_t components = world.componentCount();
    world.LoadScene("Empty");
    const double start = Seconds();
    world.Frame(1.0f / 60.0f);
    const double took = Seconds() - start;
    if (world.componentCount() != 0 || world.objectCount() != 0) std::fprintf(stderr, "the scene did not leave\n");
    best = std::min(best, took * 1e6 / static_cast<double>(components));
  }
  return best;
}

}  // namespace

int main() {
  const double small = LeavingMicroseconds(2000);
  const double large = LeavingMicroseconds(16000);
  std::printf("scene_leave_small_us %.3f us\n", small);
  std::printf("scene_leave_large_us %.3f us\n", large);
  return 0;
}

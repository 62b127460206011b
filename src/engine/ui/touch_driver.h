#pragma once
#include <functional>
#include <glm/glm.hpp>
#include <string>
#include <string_view>

#include "engine/input/input.h"
#include "engine/scene/world.h"
#include "engine/ui/ui_system.h"

namespace crankels {

// Plays the game as a person would, for tests and playtest: real touches at the screen position of named
// objects, one frame at a time on the world's clock. A tap on something covered, out of sight or missing fails
// and says why, instead of reaching the object behind the glass.
class Player {
 public:
  Player(World& world, UiSystem& ui, float frameSeconds = 1.0f / 60.0f);

  void Frame(int count = 1);
  // Taps the object at this path ("Canvas/Menu/Play"). False, with error() saying why, when no touch can reach it.
  bool Tap(std::string_view path);
  bool TapAt(glm::vec2 screen);
  // Drags from an object's centre to a screen point, in steps of one frame.
  bool Drag(std::string_view fromPath, glm::vec2 toScreen, int steps = 12);
  void DragAt(glm::vec2 fromScreen, glm::vec2 toScreen, int steps = 12);
  void Pinch(float amount);
  void Type(const std::string& utf8);
  void Press(Key key);
  // Runs frames until the condition holds; false when it has not after maxSeconds of game time.
  bool RunUntil(const std::function<bool()>& condition, float maxSeconds = 10.0f);

  const std::string& error() const { return error_; }
  World& world() { return *world_; }

 private:
  SceneObject* FindReachable(std::string_view path);

  World* world_;
  UiSystem* ui_;
  float frameSeconds_;
  int nextFinger_ = 1;
  std::string error_;
};

}  // namespace crankels

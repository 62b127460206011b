/*
 * Feeds touches, pinches, text and keys into the UiSystem's Input and runs World frames so that
 * they take effect. Methods that take a path go through FindReachable first, which fills error_ on
 * failure; a later success does not clear it. Each tap or drag takes a new id from nextFinger_, so
 * it shares no pointer state with an earlier one.
 */
#include "engine/ui/touch_driver.h"

#include "engine/scene/scene_object.h"

namespace crankels {

Player::Player(World& world, UiSystem& ui, float frameSeconds)
    : world_(&world), ui_(&ui), frameSeconds_(frameSeconds) {}

void Player::Frame(int count) {
  for (int i = 0; i < count; ++i) world_->Frame(frameSeconds_);
}

SceneObject* Player::FindReachable(std::string_view path) {
  SceneObject* object = world_->Find(path);
  if (!object) {
    error_ = "no object '" + std::string(path) + "'";
    return nullptr;
  }
  if (!object->activeInHierarchy()) {
    error_ = "'" + std::string(path) + "' is not shown";
    return nullptr;
  }
  if (!ui_->Reachable(*object)) {
    error_ = "'" + std::string(path) + "' is covered or off the screen";
    return nullptr;
  }
  return object;
}

bool Player::Tap(std::string_view path) {
  SceneObject* object = FindReachable(path);
  if (!object) return false;
  // ScreenCenter has a value here, since Reachable fails without one.
  return TapAt(*ui_->ScreenCenter(*object));
}

bool Player::TapAt(glm::vec2 screen) {
  const int finger = nextFinger_++;
  // Down and Up get a frame each, so the press is handled, and its look can be drawn, before the
  // release.
  ui_->input().Push({finger, PointerInput::Kind::Down, screen});
  Frame();
  ui_->input().Push({finger, PointerInput::Kind::Up, screen});
  Frame();
  return true;
}

bool Player::Drag(std::string_view fromPath, glm::vec2 toScreen, int steps) {
  SceneObject* object = FindReachable(fromPath);
  if (!object) return false;
  DragAt(*ui_->ScreenCenter(*object), toScreen, steps);
  return true;
}

void Player::DragAt(glm::vec2 fromScreen, glm::vec2 toScreen, int steps) {
  const int finger = nextFinger_++;
  Input& input = ui_->input();
  input.Push({finger, PointerInput::Kind::Down, fromScreen});
  Frame();
  for (int i = 1; i <= steps; ++i) {
    // Runs from 1/steps to 1, so the last move lands on toScreen: 12 steps over 120 pixels move 10
    // a frame.
    const float t = static_cast<float>(i) / static_cast<float>(steps);
    input.Push({finger, PointerInput::Kind::Move, fromScreen + (toScreen - fromScreen) * t});
    Frame();
  }
  input.Push({finger, PointerInput::Kind::Up, toScreen});
  Frame();
}

void Player::Pinch(float amount) {
  ui_->input().PushPinch(amount);
  Frame();
}

void Player::Type(const std::string& utf8) {
  ui_->input().PushText(utf8);
  Frame();
}

void Player::Press(Key key) {
  ui_->input().PushKey({key, 0});
  Frame();
}

bool Player::RunUntil(const std::function<bool()>& condition, float maxSeconds) {
  float elapsed = 0;
  // The condition is tested before the time limit, so one that holds at the start costs no frame,
  // and one that comes true on the last frame still counts.
  while (!condition()) {
    if (elapsed >= maxSeconds) {
      error_ = "the condition did not hold within " + std::to_string(maxSeconds) + " s";
      return false;
    }
    Frame();
    elapsed += frameSeconds_;
  }
  return true;
}

}  // namespace crankels

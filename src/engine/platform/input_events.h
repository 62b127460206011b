#pragma once
#include <glm/vec2.hpp>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace crankels {

enum class PointerPhase { Began, Moved, Ended, Canceled };

// One finger, or the mouse acting as one, in pixels of the surface with the origin at the bottom left and y
// upward. `delta` is the movement since this pointer's previous event. Ids are unique among the pointers down.
struct PointerSample {
  int id = 0;
  PointerPhase phase = PointerPhase::Began;
  glm::vec2 position{0.0f};
  glm::vec2 delta{0.0f};
};

// The keys the game reads by name; any other key arrives as Other with the host's own code.
enum class Key {
  Other,
  Escape,
  Enter,
  Space,
  Backspace,
  Delete,
  Tab,
  Left,
  Right,
  Up,
  Down,
  Home,
  End,
  Digit0,
  Digit1,
  Digit2,
  Digit3,
  Digit4,
  Digit5,
  Digit6,
  Digit7,
  Digit8,
  Digit9,
  A,
  B,
  C,
  D,
  E,
  F,
  G,
  H,
  I,
  J,
  K,
  L,
  M,
  N,
  O,
  P,
  Q,
  R,
  S,
  T,
  U,
  V,
  W,
  X,
  Y,
  Z,
};

struct KeyEvent {
  Key key = Key::Other;
  bool down = true;
  bool repeat = false;
  int hostCode = 0;
};

// Text typed by the player, already composed by the system's input method, in UTF-8.
struct TextEvent {
  std::string text;
};

// A mouse button other than the one that acts as a finger; the desktop host reports it so that a shortcut can
// tell a click from a key.
struct MouseButtonEvent {
  int button = 0;
  bool down = true;
};

using InputEvent = std::variant<PointerSample, KeyEvent, TextEvent, MouseButtonEvent>;

// What a host gathered since the previous frame, in the order it happened. The host fills it; the engine's input
// takes it at the start of a frame.
class InputQueue {
 public:
  void Push(InputEvent event) { events_.push_back(std::move(event)); }
  std::vector<InputEvent> Take() { return std::exchange(events_, {}); }
  bool empty() const { return events_.empty(); }

 private:
  std::vector<InputEvent> events_;
};

}  // namespace crankels

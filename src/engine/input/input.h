#pragma once
#include <glm/glm.hpp>
#include <string>
#include <vector>

namespace crankels {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

// One finger during one frame, in screen pixels with the origin at the top left.
struct Touch {
  int id = 0;
  TouchPhase phase = TouchPhase::Began;
  glm::vec2 position{0.0f};
  glm::vec2 delta{0.0f};
};

// What a host reports of a finger, mouse button or wheel, as it happens.
struct PointerInput {
  enum class Kind { Down, Move, Up, Cancel };
  int id = 0;
  Kind kind = Kind::Down;
  glm::vec2 position{0.0f};
};

enum class Key { None, Escape, Back, Enter, Backspace, Delete, Left, Right, Home, End, Tab, Space, Digit };

struct KeyInput {
  Key key = Key::None;
  char digit = 0;  // for Key::Digit
};

// The touches, pinch, keys and typed text of the current frame. The host pushes what happens between frames; at
// the start of the pointer step the world turns it into this frame's touches. A finger's press and its release never
// fall in one frame: a release that comes in the frame of its press waits for the next one.
class Input {
 public:
  void Push(const PointerInput& input) { queued_.push_back(input); }
  // A wheel step or a two-finger spread: positive zooms in. Units are the fraction of the screen height.
  void PushPinch(float amount) { queuedPinch_ += amount; }
  void PushKey(KeyInput key) { queuedKeys_.push_back(key); }
  void PushText(const std::string& utf8) { queuedText_ += utf8; }

  // Called by the world's pointer step once a frame.
  void BeginFrame();

  const std::vector<Touch>& touches() const { return touches_; }
  const Touch* FindTouch(int id) const;
  float pinch() const { return pinch_; }
  const std::vector<KeyInput>& keys() const { return keys_; }
  bool KeyPressed(Key key) const;
  const std::string& text() const { return text_; }

  // Screen size in pixels and the safe area inside it (left, top, right, bottom insets).
  glm::vec2 screenSize{800.0f, 450.0f};
  glm::vec4 safeInsets{0.0f};
  // Set while a text field has the focus; the host shows the on-screen keyboard for it.
  bool textInputActive = false;

 private:
  std::vector<PointerInput> queued_;
  float queuedPinch_ = 0;
  std::vector<KeyInput> queuedKeys_;
  std::string queuedText_;

  std::vector<Touch> touches_;
  float pinch_ = 0;
  std::vector<KeyInput> keys_;
  std::string text_;
};

}  // namespace crankels

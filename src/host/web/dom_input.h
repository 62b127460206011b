#pragma once
#include <glm/vec2.hpp>
#include <map>
#include <string>
#include <string_view>

#include "engine/platform/input_events.h"

namespace crankels {

// The engine's name for a key as the page reports it: `key` is what the key types in the current layout
// ("a", "Enter"), `code` where it lies ("KeyA"). Letters follow the layout, the rest the key's place.
Key KeyFromDom(std::string_view key, std::string_view code);

// The game's name for the language of a browser language tag ("es-ES" is Spanish); English for any it has no
// name for.
std::string LanguageFromTag(std::string_view tag);

enum class DomPointerPhase { Began, Moved, Ended, Canceled };

// Turns the page's touches and mouse into the engine's pointers. The page gives positions in CSS pixels from
// the canvas's top left; the engine wants drawable pixels from the bottom left. Touch identifiers can be any
// number and are reused, so each finger down gets a small id of its own; the mouse is pointer 0. A finger that
// was never seen going down is ignored, and one that goes down twice is first ended, so the engine never sees a
// pointer it does not know.
class DomPointers {
 public:
  static constexpr int mouseId = 0;

  void Touch(long identifier, DomPointerPhase phase, glm::vec2 cssAt, float pixelRatio, glm::ivec2 pixelSize,
             InputQueue& queue);
  void Mouse(DomPointerPhase phase, glm::vec2 cssAt, float pixelRatio, glm::ivec2 pixelSize, InputQueue& queue);
  // Cancels every finger and the mouse, as when the page goes to the background: drags end without a click.
  void CancelAll(InputQueue& queue);
  int down() const { return static_cast<int>(pointers_.size()); }

 private:
  struct Pointer {
    int id;
    glm::vec2 at;
  };
  void Apply(long key, DomPointerPhase phase, glm::vec2 at, InputQueue& queue, bool mouse);

  // Keyed by the touch identifier; the mouse under a key no touch uses.
  std::map<long, Pointer> pointers_;
  int next_ = 1;
};

}  // namespace crankels

/*
 * Translates the browser's keys, language tags and pointer positions into the engine's values.
 * Touch and Mouse convert positions to drawable pixels and meet in Apply, which keeps a map of the
 * pointers now down and pushes samples to the caller's queue. The map decides what gets through: a
 * press adds an entry, moves and ends need one, and an end, a cancel or CancelAll removes it.
 */
#include "host/web/dom_input.h"

#include <algorithm>
#include <limits>
#include <utility>

namespace crankels {
namespace {

// The lowest long marks the mouse's entry in the pointer map; Touch shifts a finger that has this
// very identifier, so the two never share an entry.
constexpr long mouseKey = std::numeric_limits<long>::min();

// Scales first, then flips y: on a canvas 600 pixels high at ratio 2, a CSS y of 100 becomes 600 -
// 200 = 400.
glm::vec2 ToPixels(glm::vec2 cssAt, float pixelRatio, glm::ivec2 pixelSize) {
  return {cssAt.x * pixelRatio, static_cast<float>(pixelSize.y) - cssAt.y * pixelRatio};
}

PointerPhase ToPhase(DomPointerPhase phase) {
  switch (phase) {
    case DomPointerPhase::Began:
      return PointerPhase::Began;
    case DomPointerPhase::Moved:
      return PointerPhase::Moved;
    case DomPointerPhase::Ended:
      return PointerPhase::Ended;
    case DomPointerPhase::Canceled:
      break;
  }
  return PointerPhase::Canceled;
}

}  // namespace

// The typed letter is tried before the place, so a key with code "KeyQ" that types "a" gives
// Key::A. The sums rely on the letters and the digits each being consecutive in Key: "Digit7" and
// "Numpad7" both give Digit0 + 7.
Key KeyFromDom(std::string_view key, std::string_view code) {
  if (key.size() == 1) {
    const char c = key[0];
    if (c >= 'a' && c <= 'z') return static_cast<Key>(static_cast<int>(Key::A) + (c - 'a'));
    if (c >= 'A' && c <= 'Z') return static_cast<Key>(static_cast<int>(Key::A) + (c - 'A'));
  }
  if (code.size() == 6 && code.substr(0, 5) == "Digit" && code[5] >= '0' && code[5] <= '9')
    return static_cast<Key>(static_cast<int>(Key::Digit0) + (code[5] - '0'));
  if (code.size() == 7 && code.substr(0, 6) == "Numpad" && code[6] >= '0' && code[6] <= '9')
    return static_cast<Key>(static_cast<int>(Key::Digit0) + (code[6] - '0'));
  static const std::pair<std::string_view, Key> named[] = {
      {"Escape", Key::Escape}, {"Enter", Key::Enter},         {"NumpadEnter", Key::Enter},
      {"Space", Key::Space},   {"Backspace", Key::Backspace}, {"Delete", Key::Delete},
      {"Tab", Key::Tab},       {"ArrowLeft", Key::Left},      {"ArrowRight", Key::Right},
      {"ArrowUp", Key::Up},    {"ArrowDown", Key::Down},      {"Home", Key::Home},
      {"End", Key::End}};
  for (const auto& [name, value] : named)
    if (code == name) return value;
  // An on-screen keyboard often gives no code; its few named keys still say what they are.
  if (code.empty())
    for (const auto& [name, value] : named)
      if (key == name) return value;
  return Key::Other;
}

// Compares just the part before the first "-" or "_", so "pt-BR" is looked up as "pt"; a tag with
// neither is used whole. Setting bit 0x20 lowers ASCII capitals, so "EN" matches too.
std::string LanguageFromTag(std::string_view tag) {
  const std::string_view code = tag.substr(0, tag.find_first_of("-_"));
  static const std::pair<std::string_view, const char*> names[] = {{"en", "English"}, {"es", "Spanish"},
                                                                   {"fr", "French"},  {"de", "German"},
                                                                   {"it", "Italian"}, {"pt", "Portuguese"}};
  for (const auto& [prefix, name] : names)
    if (code.size() == prefix.size() &&
        std::equal(code.begin(), code.end(), prefix.begin(), [](char a, char b) { return (a | 0x20) == b; }))
      return name;
  return "English";
}

void DomPointers::Apply(long key, DomPointerPhase phase, glm::vec2 at, InputQueue& queue, bool mouse) {
  auto found = pointers_.find(key);
  if (phase == DomPointerPhase::Began) {
    if (found != pointers_.end()) {
      queue.Push(PointerSample{found->second.id, PointerPhase::Ended, found->second.at, {0, 0}});
      pointers_.erase(found);
    }
    const int id = mouse ? mouseId : next_++;
    pointers_.emplace(key, Pointer{id, at});
    queue.Push(PointerSample{id, PointerPhase::Began, at, {0, 0}});
    return;
  }
  // Mouse moves with no button held end here as well, because the mouse has an entry only between
  // its press and its release.
  if (found == pointers_.end()) return;
  Pointer& pointer = found->second;
  const glm::vec2 delta = at - pointer.at;
  // A move that goes nowhere is dropped, but an end or a cancel at the same spot must still pass,
  // or the pointer would stay down.
  if (phase == DomPointerPhase::Moved && delta == glm::vec2(0.0f)) return;
  pointer.at = at;
  queue.Push(PointerSample{pointer.id, ToPhase(phase), at, delta});
  if (phase != DomPointerPhase::Moved) pointers_.erase(found);
  // Ids start again once every finger is up, so they stay small.
  if (pointers_.empty()) next_ = 1;
}

void DomPointers::Touch(long identifier, DomPointerPhase phase, glm::vec2 cssAt, float pixelRatio, glm::ivec2 pixelSize,
                        InputQueue& queue) {
  if (identifier == mouseKey) identifier = mouseKey + 1;
  Apply(identifier, phase, ToPixels(cssAt, pixelRatio, pixelSize), queue, false);
}

void DomPointers::Mouse(DomPointerPhase phase, glm::vec2 cssAt, float pixelRatio, glm::ivec2 pixelSize,
                        InputQueue& queue) {
  Apply(mouseKey, phase, ToPixels(cssAt, pixelRatio, pixelSize), queue, true);
}

// Each cancel repeats the last known position with no movement. With the map empty, a later move
// or end from those fingers is ignored until they press again.
void DomPointers::CancelAll(InputQueue& queue) {
  for (const auto& [key, pointer] : pointers_)
    queue.Push(PointerSample{pointer.id, PointerPhase::Canceled, pointer.at, {0, 0}});
  pointers_.clear();
  next_ = 1;
}

}  // namespace crankels

#include "engine/render/screen.h"

namespace crankels {
namespace {

struct State {
  glm::ivec2 size{1280, 720};
  SafeArea safeArea;
};

State& TheState() {
  static State state;
  return state;
}

}  // namespace

glm::ivec2 Screen::size() { return TheState().size; }
SafeArea Screen::safeArea() { return TheState().safeArea; }

void Screen::Set(glm::ivec2 size, SafeArea safeArea) {
  // A minimised window reports nothing; keep a size that divides.
  TheState().size = {size.x > 0 ? size.x : 1, size.y > 0 ? size.y : 1};
  TheState().safeArea = safeArea;
}

}  // namespace crankels

#include "screen_checks.h"

#include <cstdio>

#include "engine/scene/scene_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "game/sudoku/sudoku_cell.h"

namespace crankels {

namespace {

// Rounding in the layout leaves a control that touches the edge a hair outside it.
constexpr float edgeTolerance = 0.5f;

std::string Units(glm::vec2 size) {
  char text[48];
  std::snprintf(text, sizeof text, "%.0f x %.0f", size.x, size.y);
  return text;
}

void CheckLabel(const Label& label, const UiResources& resources, std::vector<std::string>& faults) {
  if (label.text.empty()) return;
  const TextLayoutResult layout = label.Layout(resources);
  const std::string where = ObjectPath(label.object());
  if (layout.overflows) faults.push_back(where + ": the text \"" + label.text + "\" overflows its box");
  if (layout.missingGlyphs > 0)
    faults.push_back(where + ": " + std::to_string(layout.missingGlyphs) + " characters of \"" + label.text +
                     "\" have no glyph in the font");
}

// A control that a mask above it clips (a card scrolled out of its list) is reached by scrolling, not where it
// lies now.
bool ClippedByMask(const SceneObject& object, const Rect& box) {
  for (const SceneObject* at = object.parent(); at; at = at->parent()) {
    if (!at->GetComponent<RectMask>()) continue;
    const auto* maskRect = at->GetComponent<RectTransform>();
    if (!maskRect) continue;
    const Rect mask = maskRect->CanvasRect();
    if (box.min.x < mask.min.x - edgeTolerance || box.min.y < mask.min.y - edgeTolerance ||
        box.max.x > mask.max.x + edgeTolerance || box.max.y > mask.max.y + edgeTolerance)
      return true;
  }
  return false;
}

void CheckControl(const Selectable& control, std::vector<std::string>& faults) {
  const SceneObject& object = control.object();
  const auto* rect = object.GetComponent<RectTransform>();
  const Canvas* canvas = RootCanvasOf(object);
  if (!rect || !canvas) return;
  const std::string where = ObjectPath(object);
  const Rect box = rect->CanvasRect();
  if (ClippedByMask(object, box)) return;
  const glm::vec2 size = box.size();
  // The Sudoku's 81 cells share the screen's height; they are the one control allowed below a finger's size.
  const bool sudokuCell =
      object.GetComponent<SudokuCell>() || (object.parent() && object.parent()->GetComponent<SudokuCell>());
  if (!sudokuCell && (size.x < minimumControlSide || size.y < minimumControlSide))
    faults.push_back(where + ": the control is " + Units(size) + " units, smaller than " +
                     Units(glm::vec2(minimumControlSide)));
  // Within a scrolled list only the part inside its mask can be touched; a row scrolled away is not on screen.
  Rect reach = box;
  for (const SceneObject* up = object.parent(); up; up = up->parent()) {
    const auto* masked = up->GetComponent<RectMask>() ? up->GetComponent<RectTransform>() : nullptr;
    if (!masked) continue;
    const Rect mask = masked->CanvasRect();
    reach.min = glm::max(reach.min, mask.min);
    reach.max = glm::min(reach.max, mask.max);
  }
  if (reach.max.x <= reach.min.x || reach.max.y <= reach.min.y) return;
  const glm::vec2 safe = canvas->size();
  if (reach.min.x < -edgeTolerance || reach.min.y < -edgeTolerance || reach.max.x > safe.x + edgeTolerance ||
      reach.max.y > safe.y + edgeTolerance)
    faults.push_back(where + ": the control reaches outside the safe area of " + Units(safe) + " units");
}

}  // namespace

std::string ObjectPath(const SceneObject& object) {
  std::string path = object.name();
  for (const SceneObject* up = object.parent(); up; up = up->parent()) path = up->name() + "/" + path;
  return path;
}

std::vector<std::string> CheckScreen(const World& world, const UiResources& resources) {
  std::vector<std::string> faults;
  for (const Label* label : world.FindComponents<Label>()) CheckLabel(*label, resources, faults);
  for (const Selectable* control : world.FindComponents<Selectable>()) CheckControl(*control, faults);
  return faults;
}

}  // namespace crankels

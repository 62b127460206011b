#include "screen_checks.h"

#include <algorithm>
#include <cstdio>
#include <set>
#include <utility>

#include "engine/scene/scene_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/controls.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "engine/ui/ui_system.h"
#include "game/sudoku/sudoku_cell.h"

namespace crankels {

namespace {

// Rounding in the layout leaves a control that touches the edge a hair outside
// it.
constexpr float edgeTolerance = 0.5f;

// A text as a fault line quotes it: on one line.
std::string Quoted(const std::string& text) {
  std::string quoted = "\"";
  for (const char letter : text) quoted += letter == '\n' ? std::string("\\n") : std::string(1, letter);
  return quoted + "\"";
}

std::string Units(glm::vec2 size) {
  char text[48];
  std::snprintf(text, sizeof text, "%.0f x %.0f", size.x, size.y);
  return text;
}

// A control that a mask above it clips (a card scrolled out of its list) is
// reached by scrolling, not where it lies now.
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

// The part of a control a finger can reach: within a scrolled list only the
// part inside its mask, since a row scrolled away is not on the screen.
Rect Reach(const SceneObject& object, Rect box) {
  for (const SceneObject* up = object.parent(); up; up = up->parent()) {
    const auto* masked = up->GetComponent<RectMask>() ? up->GetComponent<RectTransform>() : nullptr;
    if (!masked) continue;
    const Rect mask = masked->CanvasRect();
    box.min = glm::max(box.min, mask.min);
    box.max = glm::min(box.max, mask.max);
  }
  return box;
}

bool Within(const SceneObject& object, const SceneObject& outer) {
  for (const SceneObject* at = &object; at; at = at->parent())
    if (at == &outer) return true;
  return false;
}

// The control a touch at this canvas point of the object's canvas reaches, if
// any.
const Selectable* ControlAt(const UiSystem& ui, const SceneObject& object, glm::vec2 canvasPoint) {
  const Graphic* hit = ui.Raycast(ui.ToScreen(object, canvasPoint));
  for (const SceneObject* at = hit ? &hit->object() : nullptr; at; at = at->parent())
    if (const Selectable* control = at->GetComponent<Selectable>()) return control;
  return nullptr;
}

// An open drop-down's list lies over the rows below it while a finger picks
// from it.
bool InOpenList(const Selectable& control) {
  for (const SceneObject* up = control.object().parent(); up; up = up->parent())
    if (up->GetComponent<Dropdown>()) return true;
  return false;
}

// The nearest object above both, or none.
const SceneObject* CommonAncestor(const SceneObject& one, const SceneObject& other) {
  for (const SceneObject* up = &one; up; up = up->parent())
    if (Within(other, *up)) return up;
  return nullptr;
}

// Whether the control stands on a panel of its own that covers the point too, as a pop-up within a screen does:
// the panel hides the text, which is what it is for.
bool OnOverlay(const Selectable& control, const SceneObject& shared, glm::vec2 point) {
  for (const SceneObject* up = control.object().parent(); up && up != &shared; up = up->parent()) {
    const auto* graphic = up->GetComponent<Graphic>();
    const auto* rect = up->GetComponent<RectTransform>();
    if (!graphic || !graphic->raycastTarget || !rect) continue;
    const Rect box = rect->CanvasRect();
    if (point.x >= box.min.x && point.y >= box.min.y && point.x <= box.max.x && point.y <= box.max.y) return true;
  }
  return false;
}

// A control of the same panel drawn over a label's letters hides them; a pop-up
// over a whole screen does not count, as its controls share no panel with the
// screen below.
const Selectable* ControlOverText(const UiSystem& ui, const Label& label, const TextLayoutResult& layout) {
  const SceneObject& object = label.object();
  const auto* rect = object.GetComponent<RectTransform>();
  const Canvas* canvas = RootCanvasOf(object);
  if (!rect || !canvas) return nullptr;
  const Rect box = rect->CanvasRect();
  const Rect reach = Reach(object, box);
  // Every glyph up to a few dozen, spread over the text.
  const std::size_t step = std::max<std::size_t>(1, layout.glyphs.size() / 48);
  for (std::size_t i = 0; i < layout.glyphs.size(); i += step) {
    const PlacedGlyph& glyph = layout.glyphs[i];
    const glm::vec2 at = box.min + (glyph.min + glyph.max) * 0.5f;
    if (at.x < reach.min.x || at.y < reach.min.y || at.x > reach.max.x || at.y > reach.max.y) continue;
    const Selectable* over = ControlAt(ui, object, at);
    if (!over || Within(object, over->object()) || RootCanvasOf(over->object()) != canvas || InOpenList(*over))
      continue;
    const SceneObject* shared = CommonAncestor(object, over->object());
    if (!shared || shared == &canvas->object() || OnOverlay(*over, *shared, at)) continue;
    return over;
  }
  return nullptr;
}

void CheckLabel(const UiSystem& ui, const Label& label, std::vector<std::string>& faults) {
  if (label.text.empty()) return;
  const TextLayoutResult layout = label.Layout(ui.resources());
  const std::string where = ObjectPath(label.object());
  if (layout.overflows) faults.push_back(where + ": the text " + Quoted(label.text) + " overflows its box");
  if (layout.missingGlyphs > 0)
    faults.push_back(where + ": " + std::to_string(layout.missingGlyphs) + " characters of " + Quoted(label.text) +
                     " have no glyph in the font");
  if (const Selectable* over = ControlOverText(ui, label, layout))
    faults.push_back(where + ": the text " + Quoted(label.text) + " lies partly under " + ObjectPath(over->object()));
}

// A control that a finger can reach at its centre but that another control
// covers in part: touches near its edge go to the other one. Each pair is named
// once.
void CheckCover(const UiSystem& ui, const Selectable& control, const Rect& reach,
                std::set<std::pair<const Selectable*, const Selectable*>>& named, std::vector<std::string>& faults) {
  const SceneObject& object = control.object();
  if (!ui.Reachable(object)) return;
  const glm::vec2 size = reach.size();
  for (const float x : {0.15f, 0.5f, 0.85f})
    for (const float y : {0.15f, 0.5f, 0.85f}) {
      const Selectable* over = ControlAt(ui, object, reach.min + size * glm::vec2(x, y));
      if (!over || over == &control || Within(over->object(), object) || Within(object, over->object()) ||
          InOpenList(*over) || !named.insert({&control, over}).second)
        continue;
      faults.push_back(ObjectPath(object) + ": the control lies partly under " + ObjectPath(over->object()));
    }
}

void CheckControl(const UiSystem& ui, const Selectable& control,
                  std::set<std::pair<const Selectable*, const Selectable*>>& named, std::vector<std::string>& faults) {
  const SceneObject& object = control.object();
  const auto* rect = object.GetComponent<RectTransform>();
  const Canvas* canvas = RootCanvasOf(object);
  if (!rect || !canvas) return;
  const std::string where = ObjectPath(object);
  const Rect box = rect->CanvasRect();
  if (ClippedByMask(object, box)) return;
  const glm::vec2 size = box.size();
  // The Sudoku's 81 cells share the screen's height; they are the one control
  // allowed below a finger's size.
  const bool sudokuCell =
      object.GetComponent<SudokuCell>() || (object.parent() && object.parent()->GetComponent<SudokuCell>());
  if (!sudokuCell && (size.x < minimumControlSide || size.y < minimumControlSide))
    faults.push_back(where + ": the control is " + Units(size) + " units, smaller than " +
                     Units(glm::vec2(minimumControlSide)));
  const Rect reach = Reach(object, box);
  if (reach.max.x <= reach.min.x || reach.max.y <= reach.min.y) return;
  const glm::vec2 safe = canvas->size();
  if (reach.min.x < -edgeTolerance || reach.min.y < -edgeTolerance || reach.max.x > safe.x + edgeTolerance ||
      reach.max.y > safe.y + edgeTolerance)
    faults.push_back(where + ": the control reaches outside the safe area of " + Units(safe) + " units");
  CheckCover(ui, control, reach, named, faults);
}

}  // namespace

std::string ObjectPath(const SceneObject& object) {
  std::string path = object.name();
  for (const SceneObject* up = object.parent(); up; up = up->parent()) path = up->name() + "/" + path;
  return path;
}

std::vector<std::string> CheckScreen(const World& world, const UiSystem& ui) {
  std::vector<std::string> faults;
  for (const Label* label : world.FindComponents<Label>()) CheckLabel(ui, *label, faults);
  std::set<std::pair<const Selectable*, const Selectable*>> named;
  for (const Selectable* control : world.FindComponents<Selectable>()) CheckControl(ui, *control, named, faults);
  return faults;
}

}  // namespace crankels

#include "game/battle/tutorial/tutorial_ui_highlight.h"

#include "engine/scene/scene_object.h"

namespace crankels {

void TutorialUIHighlight::SetupTutorialMode() {
  if (Canvas* own = tutorialCanvas.get(); own && own->overrideSorting) return;
  Canvas& lifted = object().AddComponent<Canvas>();
  lifted.overrideSorting = true;
  lifted.sortingOrder = liftedOrder;
  tutorialCanvas = Handle<Canvas>(&lifted);
}

void TutorialUIHighlight::CleanupTutorialMode() {
  Canvas* own = tutorialCanvas.get();
  if (!own) return;
  // At once: the element draws in its parent's order from this frame on; the canvas itself goes with the frame.
  own->overrideSorting = false;
  own->Destroy();
  tutorialCanvas = nullptr;
}

bool TutorialUIHighlight::lifted() const {
  const Canvas* own = tutorialCanvas.get();
  return own && own->overrideSorting;
}

void TutorialUIHighlight::OnDestroy() { CleanupTutorialMode(); }

}  // namespace crankels

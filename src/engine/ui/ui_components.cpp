/*
 * Hands the interface component classes to ComponentTypes, each with the name it is registered
 * under.
 */
#include "engine/ui/ui_components.h"

#include "engine/ui/canvas.h"
#include "engine/ui/controls.h"
#include "engine/ui/effects.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/selectable.h"

namespace crankels {

void RegisterUiComponents(ComponentTypes& types) {
  // The name is a string apart from the class, so renaming a class does not change the name it is
  // registered under. Selectable has no entry of its own, while Button, built on it, has one.
  types.Register<RectTransform>("RectTransform");
  types.Register<Canvas>("Canvas");
  types.Register<CanvasGroup>("CanvasGroup");
  types.Register<RectMask>("RectMask");
  types.Register<Image>("Image");
  types.Register<Label>("Label");
  types.Register<Button>("Button");
  types.Register<Toggle>("Toggle");
  types.Register<Slider>("Slider");
  types.Register<Dropdown>("Dropdown");
  types.Register<TextField>("TextField");
  types.Register<ScrollView>("ScrollView");
  types.Register<GridLayout>("GridLayout");
  types.Register<RowLayout>("RowLayout");
  types.Register<Shine>("Shine");
  types.Register<Spinner>("Spinner");
  types.Register<ParticleBurst>("ParticleBurst");
}

}  // namespace crankels

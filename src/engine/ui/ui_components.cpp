#include "engine/ui/ui_components.h"

#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"

namespace crankels {

void RegisterUiComponents(ComponentTypes& types) {
  types.Register<RectTransform>("RectTransform");
  types.Register<Canvas>("Canvas");
  types.Register<CanvasGroup>("CanvasGroup");
  types.Register<RectMask>("RectMask");
  types.Register<Image>("Image");
  types.Register<Label>("Label");
  types.Register<Button>("Button");
}

}  // namespace crankels

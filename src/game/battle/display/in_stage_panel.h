#pragma once
#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "engine/ui/canvas.h"

namespace crankels {

// A panel of the in-stage display that opens over the stage and closes to a dimmed strip: the mutation cards and
// the power-up knobs. A closed panel stays visible at CLOSED_ALPHA and takes no touches.
class InStagePanel : public Component {
 public:
  static constexpr float CLOSED_ALPHA = 0.25f;

  Handle<CanvasGroup> panelCanvasGroup;
  Handle<SceneObject> cardContainer;

  bool Opened() const { return opened_; }
  // Opens only when the panel holds something.
  virtual void Open();
  virtual void Close();
  // The same as Close; pause and the stage's set-up use it.
  void ForceClose() { Close(); }
  // Destroys every object under the container.
  virtual void ClearContainer();
  // The panel's opacity without opening or closing it (the countdown shows both panels whole).
  void SetAlpha(float alpha);

 protected:
  void OnCreate() override;
  // The shine of the panel's items, on while it is open.
  virtual void ActivateEffects(bool) {}

  bool opened_ = false;
};

}  // namespace crankels

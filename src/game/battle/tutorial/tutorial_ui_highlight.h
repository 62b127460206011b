#pragma once
#include <boost/describe.hpp>

#include "engine/content/fields.h"
#include "engine/scene/component.h"
#include "engine/ui/canvas.h"

namespace crankels {

// Lifts an interface element above the tutorial's dimmer: a canvas of its own that draws by its own order, above
// the dimmer and below the pop-ups. The element still takes touches, since the interface hands a touch to what is
// drawn on top. The tutorial adds one to an element when it points at it, and takes the lift away again with
// CleanupTutorialMode; the component itself stays on the element.
class TutorialUIHighlight : public Component {
  CRANKELS_COMPONENT(TutorialUIHighlight)
 public:
  // Above the tutorial's dimmer (40) and below the pop-ups (50).
  static constexpr int liftedOrder = 45;

  Handle<Canvas> tutorialCanvas;

  void SetupTutorialMode();
  void CleanupTutorialMode();
  bool lifted() const;

 protected:
  void OnDestroy() override;

 private:
  BOOST_DESCRIBE_CLASS(TutorialUIHighlight, (), (), (), ())
};

}  // namespace crankels

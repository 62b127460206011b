#pragma once
#include "engine/content/fields.h"
#include "engine/content/template_ref.h"
#include "engine/scene/component.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"

namespace crankels {

class SpotAdProvider;

// Shows the game's own advertisement while it runs: a copy of spotTemplate over the scene's canvas, with the
// seconds left until the reward and a button that closes it (early, without the reward). A scene that can
// show advertisements has one (the kept system object holds one for every scene); it finds the provider on the
// services' object.
class AdSpotView : public Component {
  CRANKELS_COMPONENT(AdSpotView)
 public:
  TemplateRef spotTemplate;
  Handle<SceneObject> canvas;

  // Whether a spot is on the screen, and the copy of the template that shows it.
  bool shown() const { return static_cast<bool>(spot_); }
  SceneObject* spot() const { return spot_.get(); }

 protected:
  void OnFirstFrame() override;
  void OnFrame() override;

 private:
  SpotAdProvider* Provider() const;
  void Show();
  void Hide();

  Handle<SceneObject> spot_;
  Handle<Label> countdown_;
  int shownSeconds_ = -1;
  BOOST_DESCRIBE_CLASS(AdSpotView, (), (spotTemplate, canvas), (), ())
};

}  // namespace crankels

#pragma once
#include <string>

#include "engine/audio/clip_ref.h"
#include "engine/content/fields.h"
#include "engine/scene/component.h"

namespace crankels {

// The credits scene, loaded over another: it plays the credits music while open and, on Exit, brings back the
// music that played before and unloads itself.
class CreditsManager : public Component {
  CRANKELS_COMPONENT(CreditsManager)
 public:
  ClipRef creditsMusic;
  std::string previousMusic;  // the clip that played before

  void Exit();

 protected:
  void OnFirstFrame() override;

 private:
  bool left_ = false;
  BOOST_DESCRIBE_CLASS(CreditsManager, (), (creditsMusic, Exit), (), ())
};

}  // namespace crankels

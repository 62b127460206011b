#pragma once
#include <boost/describe.hpp>

#include "engine/content/fields.h"
#include "engine/scene/component.h"

namespace crankels {

// A pooled effect that goes back to its pool on its own: it deactivates its object `lifetime` seconds of game time
// after each activation.
class EffectLifetime : public Component {
  CRANKELS_COMPONENT(EffectLifetime)
 public:
  float lifetime = 1;

 protected:
  void OnEnable() override;

 private:
  Routine Expire();
  BOOST_DESCRIBE_CLASS(EffectLifetime, (), (lifetime), (), ())
};

}  // namespace crankels

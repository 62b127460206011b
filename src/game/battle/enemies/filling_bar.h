#pragma once
#include <boost/describe.hpp>
#include <cstdint>

#include "engine/content/fields.h"
#include "engine/core/color.h"
#include "engine/scene/component.h"

namespace crankels {

class SpriteRenderer;

// How a hit related to an enemy's weaknesses and strengths: doubled (Weak), as dealt (Normal) or halved (Strong).
// None is a change that the health bar does not show.
enum class DamageIndicator : std::int32_t { None = 0, Weak = 1, Normal = 2, Strong = 3 };
BOOST_DESCRIBE_ENUM(DamageIndicator, None, Weak, Normal, Strong)

// The health bar over an enemy: the fill is the health left; behind it the damage part keeps the health before the
// latest hits, coloured by how the last one struck, until damageDelay seconds pass without a hit.
class FillingBar : public Component {
  CRANKELS_COMPONENT(FillingBar)
 public:
  Handle<SceneObject> bar;
  Handle<SceneObject> damageBar;
  Handle<SpriteRenderer> damageSprite;
  Color weakColor{0.914f, 0.31f, 0.361f, 1};
  Color strongColor{0.6f, 0.6f, 0.66f, 1};
  Color normalColor{1, 0.957f, 0.863f, 1};
  float damageDelay = 0.5f;
  float damageTaken = 1;
  float timer = 0;

  void ChangeValue(float current, float max, DamageIndicator strength);
  bool damageRunning() const { return running_; }

 private:
  Routine ShowDamage();
  static void SetFill(SceneObject* part, float fill);

  bool running_ = false;
  BOOST_DESCRIBE_CLASS(FillingBar, (), (bar, damageBar, damageSprite, weakColor, strongColor, normalColor, damageDelay),
                       (), ())
};

}  // namespace crankels

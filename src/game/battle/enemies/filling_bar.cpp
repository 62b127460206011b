/*
 * Scales a health bar at once on each change and lets the damage part behind it catch up through a
 * routine after a quiet delay.
 */
#include "game/battle/enemies/filling_bar.h"

#include <algorithm>

#include "engine/render/sprite_renderer.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"

namespace crankels {

void FillingBar::SetFill(SceneObject* part, float fill) {
  if (!part) return;
  glm::vec3& scale = part->transform().scale;
  scale = {std::clamp(fill, 0.0f, 1.0f), scale.y, 1};
}

void FillingBar::ChangeValue(float current, float max, DamageIndicator strength) {
  if (!object().activeSelf()) object().SetActive(true);
  const float previous = damageTaken;
  // Despite its name this holds the share of health left: 30 of 120 gives 0.25. A max of 0 gives
  // an empty bar instead of a division by zero.
  damageTaken = max > 0 ? current / max : 0;
  SetFill(bar.get(), damageTaken);
  if (SpriteRenderer* sprite = damageSprite.get())
    sprite->color = strength == DamageIndicator::Weak     ? weakColor
                    : strength == DamageIndicator::Strong ? strongColor
                                                          : normalColor;
  // Also prolongs a wait already running, so no second routine is needed.
  timer = 0;
  if (running_) {
    SetFill(damageBar.get(), previous);
    return;
  }
  StartRoutine(ShowDamage());
}

Routine FillingBar::ShowDamage() {
  running_ = true;
  // The destructor lowers the flag however the routine ends, even if it is destroyed while
  // waiting.
  struct Clear {
    bool& flag;
    ~Clear() { flag = false; }
  } clear{running_};
  while (timer < damageDelay) {
    timer += world().clock().delta();
    co_await NextFrame();
  }
  SetFill(damageBar.get(), damageTaken);
}

}  // namespace crankels

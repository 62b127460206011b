#include "game/battle/enemies/enemy_status_badges.h"

#include <array>

#include "engine/scene/scene_object.h"
#include "game/battle/enemies/enemy.h"

namespace crankels {

void EnemyStatusBadges::OnFirstFrame() {
  if (!enemy) enemy = object().GetComponentInParent<Enemy>();
}

void EnemyStatusBadges::OnFrame() {
  const Enemy* own = enemy.get();
  if (!own) return;
  using Type = CharacterModifier::ModifierType;
  const std::array<std::pair<SceneObject*, bool>, 4> badges{{
      {stun.get(), own->stunApplied.has_value()},
      {fear.get(), own->fearApplied.has_value()},
      {slow.get(), own->movSpeed.type == Type::Reduce || own->attackSpeed.type == Type::Reduce},
      {haste.get(), own->attackSpeed.type == Type::Increase},
  }};
  int shown = 0;
  for (const auto& [badge, on] : badges) shown += badge && on ? 1 : 0;
  float x = -spacing * static_cast<float>(shown - 1) / 2;
  for (const auto& [badge, on] : badges) {
    if (!badge) continue;
    if (badge->activeSelf() != on) badge->SetActive(on);
    if (!on) continue;
    badge->transform().position.x = x;
    x += spacing;
  }
}

}  // namespace crankels

/*
 * Turns an enemy's current stun, fear and speed modifiers into a centred row of badges, read
 * afresh each frame but laid out only when the combination differs from the last one.
 */
#include "game/battle/enemies/enemy_status_badges.h"

#include <array>

#include "engine/scene/scene_object.h"
#include "game/battle/enemies/enemy.h"

namespace crankels {

void EnemyStatusBadges::OnFirstFrame() {
  if (!enemy) enemy = object().GetComponentInParent<Enemy>();
  // No combination of bits equals -1, so the next frame lays out the row even when no status holds
  // and switches off badges left active.
  shownStatuses_ = -1;
}

void EnemyStatusBadges::OnFrame() {
  const Enemy* own = enemy.get();
  if (!own) return;
  using Type = CharacterModifier::ModifierType;
  const bool stunned = own->stunApplied.has_value();
  const bool scared = own->fearApplied.has_value();
  const bool slowed = own->movSpeed.type == Type::Reduce || own->attackSpeed.type == Type::Reduce;
  const bool hastened = own->attackSpeed.type == Type::Increase;
  // Stunned and slowed together give 1 + 4 = 5.
  const int statuses = (stunned ? 1 : 0) | (scared ? 2 : 0) | (slowed ? 4 : 0) | (hastened ? 8 : 0);
  if (statuses == shownStatuses_) return;
  shownStatuses_ = statuses;
  const std::array<std::pair<SceneObject*, bool>, 4> badges{{
      {stun.get(), stunned},
      {fear.get(), scared},
      {slow.get(), slowed},
      {haste.get(), hastened},
  }};
  int shown = 0;
  for (const auto& [badge, on] : badges) shown += badge && on ? 1 : 0;
  // Three badges 0.75 apart start at -0.75 and then stand at 0 and 0.75; a single one stands at 0.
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

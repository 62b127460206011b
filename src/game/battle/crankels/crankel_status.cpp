/*
 * Switches the status icon above a Crankel. A request passes through CheckCurrent, which asks
 * Accepts whether the current status may give way, hides its icon where needed and lets CheckNext
 * show the new one. A refused request changes nothing, so the icon shown and `current` stay as
 * they were.
 */
#include "game/battle/crankels/crankel_status.h"

#include <cmath>

#include "engine/scene/scene_object.h"
#include "game/battle/crankels/crankel.h"

namespace crankels {

using S = CrankelStatus::Status;

bool CrankelStatus::Accepts(Status now, Status next) {
  switch (now) {
    case S::Sleeping:
      return next == S::None || next == S::Attack || next == S::Blinded || next == S::OutOfRange || next == S::InRange;
    case S::CantAttack:
      return next == S::None;
    case S::Blinded:
      return next == S::Sighted || next == S::None;
    case S::AttackSpeedReduced:
    case S::AttackSpeedIncreased:
      // A changed attack speed outlasts the Attack status, which would otherwise replace its icon
      // at the next shot.
      return next != S::Attack;
    case S::OutOfRange:
      return next == S::None || next == S::Sleeping || next == S::Attack || next == S::Blinded || next == S::InRange;
    default:
      return true;
  }
}

void CrankelStatus::CheckCurrent(Status next) {
  if (!Accepts(current, next)) return;
  switch (current) {
    case S::Sleeping:
    case S::CantAttack:
    case S::Blinded:
    case S::OutOfRange:
      Hide(current);
      break;
    case S::AttackSpeedReduced:
    case S::AttackSpeedIncreased:
      // Both speed icons go, whichever of the two was current, so a slow that follows a boost
      // leaves one icon.
      Hide(S::AttackSpeedReduced);
      Hide(S::AttackSpeedIncreased);
      break;
    default:
      break;
  }
  CheckNext(next);
}

void CrankelStatus::SetCrankel(Crankel* owner) { crankel = owner; }

void CrankelStatus::Hide(Status status) {
  const auto index = static_cast<std::size_t>(status);
  if (index < statusList.size() && statusList[index]) statusList[index]->SetActive(false);
}

void CrankelStatus::CheckNext(Status status) {
  current = status;
  const auto index = static_cast<std::size_t>(status);
  SceneObject* icon = index < statusList.size() ? statusList[index].get() : nullptr;
  if (!icon) {
    // Without an icon the status falls back to None, which Accepts lets any status follow, so an
    // empty entry can't block later requests.
    current = S::None;
    return;
  }
  icon->SetActive(true);
  glm::vec3& scale = icon->transform().scale;
  const bool right = !crankel || crankel->info.facingSide >= 1;
  // Taking the magnitude first makes repeated calls harmless to the size: with facingSide -1 a
  // scale of 0.8 becomes -0.8 and stays there.
  scale.x = right ? std::fabs(scale.x) : -std::fabs(scale.x);
}

}  // namespace crankels

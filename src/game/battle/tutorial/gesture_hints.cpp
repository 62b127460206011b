/*
 * Both hints are pure functions of elapsed time. Each frame adds the clock's delta to time_, folds
 * the sum into a phase from 0 up to 1 and turns that, through one shared easing curve, into
 * positions and scales. These are written whole rather than added to, so no drift builds up.
 */
#include "game/battle/tutorial/gesture_hints.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"

namespace crankels {
namespace {

float Smooth(float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  return t * t * (3 - 2 * t);
}

}  // namespace

void TutorialDragHint::SetTarget(glm::vec3 world) { target = world; }

void TutorialDragHint::OnFrame() {
  time_ += world().clock().delta();
  // The guard keeps fmod and the division away from a zero period. With period 2.2 and time_ 3.3
  // the phase is 0.5, so carried becomes Smooth(0.5) = 0.5, half the way.
  const float phase = period > 0 ? std::fmod(time_, period) / period : 0.0f;
  // A fifth pressing down, three fifths carrying, the rest letting go above the room.
  const glm::vec3 start = object().WorldPosition();
  const glm::vec3 way = target - start;
  float carried = 0;
  float pressed = 1;
  if (phase < 0.2f) {
    pressed = 1 - 0.15f * Smooth(phase / 0.2f);
  } else if (phase < 0.8f) {
    carried = Smooth((phase - 0.2f) / 0.6f);
    pressed = 0.85f;
  } else {
    carried = 1;
    pressed = 0.85f + 0.15f * Smooth((phase - 0.8f) / 0.2f);
  }
  if (SceneObject* moving = hand.get()) {
    moving->transform().position = way * carried;
    moving->transform().scale = glm::vec3(pressed);
  }
  if (SceneObject* mark = drop.get()) {
    mark->transform().position = way;
    const float pulse = 0.9f + 0.2f * std::sin(time_ * 6.0f);
    mark->transform().scale = glm::vec3(pulse);
  }
}

void TutorialPinchHint::OnFrame() {
  time_ += world().clock().delta();
  const float phase = period > 0 ? std::fmod(time_, period) / period : 0.0f;
  // Out over the first two thirds, a short rest, then back together.
  float open = 0;
  if (phase < 0.6f)
    open = Smooth(phase / 0.6f);
  else if (phase < 0.75f)
    open = 1;
  else
    open = 1 - Smooth((phase - 0.75f) / 0.25f);
  const float reach = closest + (spread - closest) * open;
  // The direction has length 1, so reach is the distance from the middle: half open gives 18 + 52
  // * 0.5 = 44, about 31 on each axis.
  const glm::vec2 diagonal = glm::normalize(glm::vec2(1.0f, 1.0f)) * reach;
  if (RectTransform* a = fingerA.get()) a->anchoredPosition = diagonal;
  if (RectTransform* b = fingerB.get()) b->anchoredPosition = -diagonal;
}

}  // namespace crankels

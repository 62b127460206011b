/*
 * One state holds the levels and the index in use, and both setters keep that index inside a list
 * that is never empty, so Current reads it unchecked.
 */
#include "engine/render/quality.h"

#include <algorithm>

namespace crankels {
namespace {

struct State {
  std::vector<QualityLevel> levels{{"Low", 0.35f, false}, {"Medium", 0.7f, true}, {"High", 1.0f, true}};
  int level = 2;
  Event<int> changed;
};

State& TheState() {
  static State state;
  return state;
}

}  // namespace

const std::vector<QualityLevel>& Quality::Levels() { return TheState().levels; }

void Quality::SetLevels(std::vector<QualityLevel> levels) {
  State& state = TheState();
  // With no levels, the upper bound in SetLevel would be -1, below its lower bound of 0.
  if (levels.empty()) return;
  state.levels = std::move(levels);
  // Level 2 with a new list of two becomes 1.
  state.level = std::min(state.level, static_cast<int>(state.levels.size()) - 1);
}

int Quality::level() { return TheState().level; }

void Quality::SetLevel(int level) {
  State& state = TheState();
  const int clamped = std::clamp(level, 0, static_cast<int>(state.levels.size()) - 1);
  if (clamped == state.level) return;
  // Stored before the announcement, so a listener that asks for Current gets the new level.
  state.level = clamped;
  state.changed.Raise(clamped);
}

const QualityLevel& Quality::Current() { return TheState().levels[TheState().level]; }
Event<int>& Quality::changed() { return TheState().changed; }

}  // namespace crankels

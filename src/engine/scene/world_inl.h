/*
 * Runs a callable for a component and logs any std::exception it throws instead of passing it on;
 * other thrown types still propagate.
 */
#pragma once
#include <exception>

#include "engine/core/log.h"

namespace crankels {

template <typename F>
void World::Guard(Component& component, const char* step, F&& call) {
  try {
    call();
  } catch (const std::exception& error) {
    Log::Error("{} of {} on '{}' failed: {}", step, component.typeName(), component.object().name(), error.what());
  }
}

}  // namespace crankels

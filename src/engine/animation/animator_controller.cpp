/*
 * Looks up parameters and states by comparing names in list order; the first match gives the
 * index, and -1 means none.
 */
#include "engine/animation/animator_controller.h"

namespace crankels {

int AnimatorController::FindParameter(std::string_view parameter) const {
  for (std::size_t i = 0; i < parameters.size(); ++i)
    if (parameters[i].name == parameter) return static_cast<int>(i);
  return -1;
}

int AnimatorController::FindState(std::string_view state) const {
  for (std::size_t i = 0; i < states.size(); ++i)
    if (states[i].name == state) return static_cast<int>(i);
  // The same value as Transition::anyState, so test it before storing it as a `from`.
  return -1;
}

}  // namespace crankels

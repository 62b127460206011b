#pragma once
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/clip.h"

namespace crankels {

// A state machine of clips, shared by every animator that plays it. Content defines it; it never changes
// once loaded.
struct AnimatorController {
  enum class ParameterKind { Bool, Trigger };
  struct Parameter {
    std::string name;
    ParameterKind kind = ParameterKind::Bool;
    bool initial = false;  // a bool's value at the start and after a reset
  };
  // Holds when the parameter is set (a trigger) or equals `value` (a bool).
  struct Condition {
    int parameter = 0;
    bool value = true;
  };
  struct State {
    std::string name;
    std::shared_ptr<const Clip> clip;  // none: the state holds the rest pose
    float speed = 1;
  };
  // Taken when every condition holds and, with an exit time, once the state has played that many lengths of
  // its clip (1 is the end of its first play). A transition from any state has `from` = anyState; it never
  // leads back into the state it would leave.
  struct Transition {
    static constexpr int anyState = -1;
    int from = anyState;
    int to = 0;
    std::vector<Condition> conditions;
    std::optional<float> exitTime;
    float blend = 0;  // seconds over which the new state's pose replaces the old one
  };

  std::string name;
  std::vector<Parameter> parameters;
  std::vector<State> states;
  std::vector<Transition> transitions;  // tried in this order
  int initialState = 0;

  int FindParameter(std::string_view parameter) const;
  int FindState(std::string_view state) const;
};

}  // namespace crankels

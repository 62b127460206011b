#pragma once
#include <memory>
#include <string>

#include "engine/animation/animator_controller.h"

namespace crankels {

class Value;
struct ReadContext;
template <typename T>
struct FieldReader;

// A state machine named in content by its file below the animation folder ("controllers/walker"). It is loaded
// while the file that names it is read, so a controller that cannot be loaded is that file's error.
struct ControllerRef {
  std::string name;
  std::shared_ptr<const AnimatorController> asset;
};

template <>
struct FieldReader<ControllerRef> {
  static void Read(const Value& value, ControllerRef& out, const ReadContext& context);
};

}  // namespace crankels

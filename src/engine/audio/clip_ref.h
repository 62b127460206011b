#pragma once
#include <string>

#include "engine/content/fields.h"

namespace crankels {

// A sound clip named in content. The loader checks the name against the sound manifest, so a clip that does not
// exist is a load error naming the file and the field. An empty name is no clip.
struct ClipRef {
  std::string name;

  bool empty() const { return name.empty(); }
  bool operator==(const ClipRef&) const = default;
};

// Whether the content's sound manifest names the clip; fills error when it does not.
bool ClipExists(ContentLibrary& content, const std::string& clip, std::string& error);

template <>
struct FieldReader<ClipRef> {
  static void Read(const Value& value, ClipRef& out, const ReadContext& context) {
    if (!detail::Expect(value, Value::Kind::String, context)) return;
    out.name = value.asString();
    std::string error;
    if (!out.empty() && context.library && !ClipExists(*context.library, out.name, error)) context.Error(error);
  }
};

}  // namespace crankels

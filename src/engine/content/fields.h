#pragma once
// Reading authored fields from content values. A class lists its authored fields and bindable operations once,
// with BOOST_DESCRIBE_CLASS; reading, checking and binding all come from that list.
#include <array>
#include <boost/describe.hpp>
#include <boost/mp11.hpp>
#include <glm/glm.hpp>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/content/operation.h"
#include "engine/content/read_context.h"
#include "engine/content/template_ref.h"
#include "engine/content/value.h"
#include "engine/scene/handle.h"
#include "engine/scene/scene_object.h"

namespace crankels {

// A colour written as "#rrggbb", "#rrggbbaa" or [r, g, b(, a)] in 0..1.
struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  glm::vec4 vec() const { return {r, g, b, a}; }
  bool operator==(const Color&) const = default;
};

bool ReadColor(const Value& value, Color& out, const ReadContext& context);
// An operation: "Name" on the object itself, or {"target": path, "call": "Name" or "Type.Name", "arg": value}.
void ReadOperation(const Value& value, Operation& out, const ReadContext& context);
bool ReadTemplateRef(const Value& value, TemplateRef& out, const ReadContext& context);

template <typename T>
struct FieldReader;

template <typename T>
void ReadField(const Value& value, T& out, const ReadContext& context) {
  FieldReader<T>::Read(value, out, context);
}

namespace detail {
inline bool Expect(const Value& value, Value::Kind kind, const ReadContext& context) {
  if (value.kind() == kind) return true;
  context.Error(std::string("expected ") + Value::KindName(kind) + ", found " + Value::KindName(value.kind()));
  return false;
}
template <typename T>
using DescribedFields =
    boost::describe::describe_members<T, boost::describe::mod_public | boost::describe::mod_inherited>;
}  // namespace detail

// Reads every key of an object into the described fields of a record; an unknown key is an error.
template <typename T>
void ReadDescribed(const Value& value, T& out, const ReadContext& context) {
  if (!detail::Expect(value, Value::Kind::Object, context)) return;
  for (const auto& entry : value.asObject()) {
    // Named, not bound: a lambda may not capture a structured binding before C++20's fix reached every compiler.
    const std::string& key = entry.first;
    const Value& member = entry.second;
    bool found = false;
    boost::mp11::mp_for_each<detail::DescribedFields<T>>([&](auto descriptor) {
      if (found || key != descriptor.name) return;
      found = true;
      ReadField(member, out.*descriptor.pointer, context.At(key));
    });
    if (!found) context.Error("unknown field '" + key + "'");
  }
}

template <typename T>
struct FieldReader {
  static void Read(const Value& value, T& out, const ReadContext& context) {
    if constexpr (std::is_same_v<T, bool>) {
      if (detail::Expect(value, Value::Kind::Bool, context)) out = value.asBool();
    } else if constexpr (std::is_arithmetic_v<T>) {
      if (!detail::Expect(value, Value::Kind::Number, context)) return;
      if constexpr (std::is_integral_v<T>) {
        const double number = value.asNumber();
        if (number != static_cast<double>(static_cast<long long>(number))) {
          context.Error("expected a whole number");
          return;
        }
      }
      out = static_cast<T>(value.asNumber());
    } else if constexpr (std::is_enum_v<T>) {
      if (!detail::Expect(value, Value::Kind::String, context)) return;
      if (!boost::describe::enum_from_string(value.asString().c_str(), out))
        context.Error("unknown value '" + value.asString() + "'");
    } else if constexpr (boost::describe::has_describe_members<T>::value) {
      ReadDescribed(value, out, context);
    } else {
      static_assert(sizeof(T) == 0, "this field type cannot be read from content");
    }
  }
};

template <>
struct FieldReader<std::string> {
  static void Read(const Value& value, std::string& out, const ReadContext& context) {
    if (detail::Expect(value, Value::Kind::String, context)) out = value.asString();
  }
};

template <>
struct FieldReader<Color> {
  static void Read(const Value& value, Color& out, const ReadContext& context) { ReadColor(value, out, context); }
};

template <>
struct FieldReader<Operation> {
  static void Read(const Value& value, Operation& out, const ReadContext& context) {
    ReadOperation(value, out, context);
  }
};

template <>
struct FieldReader<TemplateRef> {
  static void Read(const Value& value, TemplateRef& out, const ReadContext& context) {
    ReadTemplateRef(value, out, context);
  }
};

template <int N, typename T, glm::qualifier Q>
struct FieldReader<glm::vec<N, T, Q>> {
  static void Read(const Value& value, glm::vec<N, T, Q>& out, const ReadContext& context) {
    if (value.isNumber()) {  // one number fills every component
      out = glm::vec<N, T, Q>(static_cast<T>(value.asNumber()));
      return;
    }
    if (!detail::Expect(value, Value::Kind::Array, context)) return;
    const auto& items = value.asArray();
    if (items.size() != static_cast<std::size_t>(N)) {
      context.Error("expected " + std::to_string(N) + " numbers");
      return;
    }
    for (int i = 0; i < N; ++i) ReadField(items[i], out[i], context.At(std::to_string(i)));
  }
};

template <typename T>
struct FieldReader<std::vector<T>> {
  static void Read(const Value& value, std::vector<T>& out, const ReadContext& context) {
    if (!detail::Expect(value, Value::Kind::Array, context)) return;
    const auto& items = value.asArray();
    out.clear();
    out.resize(items.size());
    for (std::size_t i = 0; i < items.size(); ++i) ReadField(items[i], out[i], context.At(std::to_string(i)));
  }
};

template <typename T, std::size_t N>
struct FieldReader<std::array<T, N>> {
  static void Read(const Value& value, std::array<T, N>& out, const ReadContext& context) {
    if (!detail::Expect(value, Value::Kind::Array, context)) return;
    const auto& items = value.asArray();
    if (items.size() != N) {
      context.Error("expected " + std::to_string(N) + " items");
      return;
    }
    for (std::size_t i = 0; i < N; ++i) ReadField(items[i], out[i], context.At(std::to_string(i)));
  }
};

// A reference to an object of the same file, by path, or to a component on it. It is set once every object of the
// file exists, before any OnCreate; a path that leads nowhere is an error.
template <typename T>
struct FieldReader<Handle<T>> {
  static void Read(const Value& value, Handle<T>& out, const ReadContext& context) {
    if (value.isNull()) {
      out = nullptr;
      return;
    }
    if (!detail::Expect(value, Value::Kind::String, context) || !context.deferred) return;
    Handle<T>* target = &out;
    context.deferred->push_back([target, path = value.asString(), context] {
      SceneObject* object = context.ResolvePath(path);
      if (!object) {
        context.Error("no object at '" + path + "'");
        return;
      }
      if constexpr (std::is_same_v<T, SceneObject>) {
        *target = Handle<T>(object);
      } else {
        T* component = object->GetComponent<T>();
        if (!component) {
          context.Error("'" + path + "' has no component of the needed type");
          return;
        }
        *target = Handle<T>(component);
      }
    });
  }
};

}  // namespace crankels

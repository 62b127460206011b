#pragma once
// Tables keyed by an enumeration, written in content as an object whose keys are the enumerators' names:
//   "crankelsDict": { "Laser": { ... }, "FlameThrower": { ... } }
// An unknown name or a key written twice is an error at that key.
#include <boost/describe/enum_from_string.hpp>
#include <map>
#include <type_traits>

#include "engine/content/fields.h"

namespace crankels {

template <typename K, typename V>
requires std::is_enum_v<K>
struct FieldReader<std::map<K, V>> {
  static void Read(const Value& value, std::map<K, V>& out, const ReadContext& context) {
    if (!detail::Expect(value, Value::Kind::Object, context)) return;
    out.clear();
    for (const auto& entry : value.asObject()) {
      const std::string& name = entry.first;
      K key{};
      if (!boost::describe::enum_from_string(name.c_str(), key)) {
        context.At(name).Error("unknown value '" + name + "'");
        continue;
      }
      if (out.count(key)) {
        context.At(name).Error("written twice");
        continue;
      }
      ReadField(entry.second, out[key], context.At(name));
    }
  }
};

}  // namespace crankels

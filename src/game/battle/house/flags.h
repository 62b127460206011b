#pragma once
// A set of flags of an enumeration whose values are powers of two, written in content as one enumerator's name
// or a list of them: "Portal" or ["Portal", "VerticalMovement"].
#include <boost/describe/enum_from_string.hpp>
#include <type_traits>

#include "engine/content/fields.h"

namespace crankels {

template <typename E>
struct Flags {
  int bits = 0;

  Flags() = default;
  Flags(E flag) : bits(static_cast<int>(flag)) {}
  static Flags FromBits(int bits) {
    Flags flags;
    flags.bits = bits;
    return flags;
  }
  bool Has(E flag) const { return (bits & static_cast<int>(flag)) != 0; }
  bool SharesAnyWith(Flags other) const { return (bits & other.bits) != 0; }
  Flags operator|(Flags other) const { return FromBits(bits | other.bits); }
  bool operator==(const Flags&) const = default;
};

template <typename E>
struct FieldReader<Flags<E>> {
  static void Read(const Value& value, Flags<E>& out, const ReadContext& context) {
    out = {};
    auto readOne = [&](const Value& item, const ReadContext& at) {
      E flag{};
      ReadField(item, flag, at);
      out.bits |= static_cast<int>(flag);
    };
    if (value.isArray()) {
      for (std::size_t i = 0; i < value.asArray().size(); ++i)
        readOne(value.asArray()[i], context.At(std::to_string(i)));
    } else {
      readOne(value, context);
    }
  }
};

}  // namespace crankels

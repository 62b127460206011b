#pragma once
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace crankels {

// A parsed content value: null, a boolean, a number, a string, an array or an object whose keys keep the order
// they were written in. Game code reads content through this type, so no JSON library reaches its headers.
class Value {
 public:
  using Array = std::vector<Value>;
  using Object = std::vector<std::pair<std::string, Value>>;
  enum class Kind { Null, Bool, Number, String, Array, Object };

  Value() = default;
  Value(std::nullptr_t) {}
  Value(bool value) : data_(value) {}
  Value(double value) : data_(value) {}
  Value(int value) : data_(static_cast<double>(value)) {}
  Value(const char* value) : data_(std::string(value)) {}
  Value(std::string value) : data_(std::move(value)) {}
  Value(Array value) : data_(std::move(value)) {}
  Value(Object value) : data_(std::move(value)) {}

  Kind kind() const { return static_cast<Kind>(data_.index()); }
  bool isNull() const { return kind() == Kind::Null; }
  bool isBool() const { return kind() == Kind::Bool; }
  bool isNumber() const { return kind() == Kind::Number; }
  bool isString() const { return kind() == Kind::String; }
  bool isArray() const { return kind() == Kind::Array; }
  bool isObject() const { return kind() == Kind::Object; }

  bool asBool() const { return std::get<bool>(data_); }
  double asNumber() const { return std::get<double>(data_); }
  const std::string& asString() const { return std::get<std::string>(data_); }
  const Array& asArray() const { return std::get<Array>(data_); }
  Array& asArray() { return std::get<Array>(data_); }
  const Object& asObject() const { return std::get<Object>(data_); }
  Object& asObject() { return std::get<Object>(data_); }

  // The member of an object with this key, or none (also for a value that is no object).
  const Value* Find(std::string_view key) const;
  Value* Find(std::string_view key);
  // Sets or adds a member, keeping the order of those already there.
  void Set(std::string key, Value value);
  void Erase(std::string_view key);

  static const char* KindName(Kind kind);

 private:
  std::variant<std::nullptr_t, bool, double, std::string, Array, Object> data_;
};

// Parses JSON with comments. On failure returns none and fills error with the line and what was wrong.
std::optional<Value> ParseJsonc(std::string_view text, std::string& error);

// Writes a value as JSON; used for save files and the wire.
std::string WriteJson(const Value& value, bool pretty = false);

// Overlays derived on top of base: object members merge key by key, depth first; anything else is replaced.
Value MergeValues(const Value& base, const Value& derived);

}  // namespace crankels

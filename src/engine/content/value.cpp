/*
 * Turns text into Value trees and back, and searches, edits and overlays them. Both directions
 * pass through ordered_json, which keeps keys in written order: ParseJsonc parses the text and
 * FromJson copies the result node by node, while WriteJson has ToJson rebuild the library's tree
 * and then dumps it. MergeValues works through Find and Set, so an overlaid key keeps its place
 * and a new one goes last.
 */
#include "engine/content/value.h"

#include <nlohmann/json.hpp>

namespace crankels {
namespace {

using Json = nlohmann::ordered_json;

Value FromJson(const Json& json) {
  switch (json.type()) {
    case Json::value_t::null:
    case Json::value_t::discarded:
      return {};
    case Json::value_t::boolean:
      return Value(json.get<bool>());
    // Integers become doubles too, so whole numbers beyond 2^53 may lose their last digits.
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned:
    case Json::value_t::number_float:
      return Value(json.get<double>());
    case Json::value_t::string:
      return Value(json.get<std::string>());
    case Json::value_t::array: {
      Value::Array array;
      array.reserve(json.size());
      for (const auto& item : json) array.push_back(FromJson(item));
      return Value(std::move(array));
    }
    case Json::value_t::object: {
      Value::Object object;
      object.reserve(json.size());
      for (auto it = json.begin(); it != json.end(); ++it) object.emplace_back(it.key(), FromJson(it.value()));
      return Value(std::move(object));
    }
    case Json::value_t::binary:
      return {};
  }
  return {};
}

Json ToJson(const Value& value) {
  switch (value.kind()) {
    case Value::Kind::Null:
      return nullptr;
    case Value::Kind::Bool:
      return value.asBool();
    case Value::Kind::Number: {
      const double number = value.asNumber();
      const auto whole = static_cast<long long>(number);
      // A whole number is written without a fraction: 3.0 equals its cast and gives 3, while 2.5
      // casts to 2, differs and stays 2.5.
      if (static_cast<double>(whole) == number && number > -9.0e15 && number < 9.0e15) return whole;
      return number;
    }
    case Value::Kind::String:
      return value.asString();
    case Value::Kind::Array: {
      // Starting from an explicit array, as the object case does too, makes an empty one come out
      // as [] and not null.
      Json array = Json::array();
      for (const auto& item : value.asArray()) array.push_back(ToJson(item));
      return array;
    }
    case Value::Kind::Object: {
      Json object = Json::object();
      for (const auto& [key, item] : value.asObject()) object[key] = ToJson(item);
      return object;
    }
  }
  return nullptr;
}

}  // namespace

// The pointer leads into the object's own vector, so adding or erasing a member may invalidate it.
const Value* Value::Find(std::string_view key) const {
  if (!isObject()) return nullptr;
  for (const auto& [name, member] : asObject())
    if (name == key) return &member;
  return nullptr;
}

Value* Value::Find(std::string_view key) {
  if (!isObject()) return nullptr;
  for (auto& [name, member] : asObject())
    if (name == key) return &member;
  return nullptr;
}

void Value::Set(std::string key, Value value) {
  // Any other kind of value is discarded here and becomes an empty object.
  if (!isObject()) data_ = Object{};
  if (Value* existing = Find(key)) {
    *existing = std::move(value);
    return;
  }
  asObject().emplace_back(std::move(key), std::move(value));
}

void Value::Erase(std::string_view key) {
  if (!isObject()) return;
  std::erase_if(asObject(), [key](const auto& member) { return member.first == key; });
}

const char* Value::KindName(Kind kind) {
  switch (kind) {
    case Kind::Null:
      return "null";
    case Kind::Bool:
      return "a boolean";
    case Kind::Number:
      return "a number";
    case Kind::String:
      return "a string";
    case Kind::Array:
      return "an array";
    case Kind::Object:
      return "an object";
  }
  return "";
}

std::optional<Value> ParseJsonc(std::string_view text, std::string& error) {
  try {
    Json json = Json::parse(text.begin(), text.end(), nullptr, true, true);
    return FromJson(json);
  } catch (const Json::parse_error& failure) {
    // Turn the byte offset into a line number, which is what an author can find.
    const std::size_t offset = std::min<std::size_t>(failure.byte, text.size());
    const auto line = 1 + std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(offset), '\n');
    std::string what = failure.what();
    // Without the separator the whole message is kept; npos + 2 would wrap to 1 and cut off its
    // first character.
    const std::size_t colon = what.rfind(": ");
    error = "line " + std::to_string(line) + ": " + (colon == std::string::npos ? what : what.substr(colon + 2));
    return std::nullopt;
  }
}

// Strings must be valid UTF-8, or dump throws. An indent of -1 puts everything on one line.
std::string WriteJson(const Value& value, bool pretty) { return ToJson(value).dump(pretty ? 2 : -1); }

// {a: 1, b: {c: 2, d: 3}} overlaid with {b: {c: 5}} gives {a: 1, b: {c: 5, d: 3}}. A null in
// derived replaces the member; it does not remove it.
Value MergeValues(const Value& base, const Value& derived) {
  if (!base.isObject() || !derived.isObject()) return derived;
  Value merged = base;
  for (const auto& [key, member] : derived.asObject()) {
    const Value* existing = merged.Find(key);
    merged.Set(key, existing ? MergeValues(*existing, member) : member);
  }
  return merged;
}

}  // namespace crankels

/*
 * Turns members of a JSON request body into checked C++ values, or throws an ApiError with the
 * invalid status whose text names the member. The three readers look the member up through Member,
 * and both text readers share CheckedText, so wording and limits agree. No state is kept between
 * calls.
 */
#include "backend/request_fields.h"

#include "backend/api_error.h"
#include "online/wire_json.h"

namespace crankels::backend {

using nlohmann::json;

namespace {

const json& Member(const json& body, const char* name) {
  // On a body that is not an object, find gives end(), so an array or a bare string is reported as
  // a missing member too.
  auto found = body.find(name);
  if (found == body.end()) throw ApiError(online::status::kInvalid, std::string("missing ") + name);
  return *found;
}

std::string CheckedText(const json& value, const std::string& name, std::size_t maxBytes) {
  if (!value.is_string()) throw ApiError(online::status::kInvalid, name + " must be text");
  // Borrowed by reference, so an overlong text is refused before it is copied. The limit counts
  // UTF-8 bytes, not characters.
  const auto& text = value.get_ref<const std::string&>();
  if (text.size() > maxBytes) {
    throw ApiError(online::status::kInvalid, name + " is longer than " + std::to_string(maxBytes) + " bytes");
  }
  return text;
}

}  // namespace

std::string TextField(const json& body, const char* name, std::size_t maxBytes) {
  return CheckedText(Member(body, name), name, maxBytes);
}

std::int64_t WholeField(const json& body, const char* name, std::int64_t low, std::int64_t high) {
  const json& value = Member(body, name);
  std::int64_t number = 0;
  // The parser stores 5 as unsigned and -5 as signed, so both kinds are handled. Unsigned values
  // are compared with high before the cast, since 2^63 would not fit an int64.
  if (value.is_number_integer() && !value.is_number_unsigned()) {
    number = value.get<std::int64_t>();
  } else if (value.is_number_unsigned() && value.get<std::uint64_t>() <= static_cast<std::uint64_t>(high) &&
             high >= 0) {
    number = static_cast<std::int64_t>(value.get<std::uint64_t>());
  } else {
    throw ApiError(online::status::kInvalid, std::string(name) + " must be a whole number in range");
  }
  if (number < low || number > high) {
    throw ApiError(online::status::kInvalid, std::string(name) + " is out of range");
  }
  return number;
}

std::vector<std::string> TextListField(const json& body, const char* name, std::size_t maxItems, std::size_t maxBytes) {
  const json& value = Member(body, name);
  if (!value.is_array()) throw ApiError(online::status::kInvalid, std::string(name) + " must be a list");
  if (value.size() > maxItems) throw ApiError(online::status::kInvalid, std::string(name) + " has too many entries");
  std::vector<std::string> out;
  for (const json& entry : value) out.push_back(CheckedText(entry, name, maxBytes));
  return out;
}

bool LooksLikeEmail(const std::string& text) {
  if (text.size() < 3 || text.size() > 254) return false;
  const auto at = text.find('@');
  if (at == std::string::npos || at == 0 || text.find('@', at + 1) != std::string::npos) return false;
  const auto dot = text.find('.', at + 2);
  if (dot == std::string::npos || dot + 1 >= text.size()) return false;
  // Unsigned, so that UTF-8 bytes above 0x7f do not count as controls.
  for (unsigned char c : text) {
    if (c <= ' ' || c == 0x7f || c == '<' || c == '>' || c == ',' || c == ';') return false;
  }
  return true;
}

}  // namespace crankels::backend

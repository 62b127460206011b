#pragma once
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace crankels::backend {

// Reads the members of a request body strictly: a missing member, a wrong type or a value out of range is an
// ApiError 400 that names the member.
std::string TextField(const nlohmann::json& body, const char* name, std::size_t maxBytes);
std::int64_t WholeField(const nlohmann::json& body, const char* name, std::int64_t low, std::int64_t high);
std::vector<std::string> TextListField(const nlohmann::json& body, const char* name, std::size_t maxItems,
                                       std::size_t maxBytes);

// A plausible e-mail address: one '@' with text on both sides and a dot after it, no spaces or controls, at
// most 254 bytes.
bool LooksLikeEmail(const std::string& text);

}  // namespace crankels::backend

#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace crankels {

// The signed-in player's public name and picture as last seen on this device, kept in "userinfocache.json"
// so that the menu can tell when the backend reports another player than the one cached. The file is one
// JSON object of three strings; anything else in it makes it undecodable, and a damaged cache counts as
// missing.
struct UserInfoCache {
  static constexpr std::string_view fileName = "userinfocache.json";

  std::string id;
  std::string alias;
  std::string avatar = "0";

  std::string Encode() const;
  // None when the text is not such an object, or a member is not a string.
  static std::optional<UserInfoCache> Decode(std::string_view text);

  bool operator==(const UserInfoCache&) const = default;
};

}  // namespace crankels

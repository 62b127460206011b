#pragma once
#include <cstdint>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "backend/caller.h"
#include "backend/database.h"
#include "backend/inventory.h"
#include "online/records.h"

namespace crankels::backend {

// Announcements to every player, some with a reward of currencies. Each player marks them read and claims a
// reward once. A new database holds one welcome announcement with a small reward.
class Announcements {
 public:
  using Now = std::function<std::int64_t()>;

  Announcements(Database& database, Inventory& inventory, Now now);

  nlohmann::json Read(const Caller& caller);
  nlohmann::json Mark(const Caller& caller, const nlohmann::json& body);
  nlohmann::json Claim(const Caller& caller, const nlohmann::json& body);

  // Posts an announcement; the reward's currencies must be the game's. Returns its id.
  std::int64_t Post(const std::string& body, const std::vector<online::CurrencyAmount>& reward);

 private:
  std::vector<std::int64_t> Ids(const nlohmann::json& body);

  Database& db_;
  Inventory& inventory_;
  Now now_;
};

}  // namespace crankels::backend

#pragma once
#include <cstdint>
#include <functional>
#include <nlohmann/json.hpp>

#include "backend/caller.h"
#include "backend/database.h"
#include "online/records.h"

namespace crankels::backend {

// The players' inventories: currencies and item instances, under the game's identifiers only.
//
// An update is one transaction: all of it or, on any refusal, none. It is applied once per update id. Currency
// sums saturate and never fall below 0, so spending more than the balance leaves 0 rather than refusing the
// batch. Progress items keep one instance whose "level"/"stage" pair never goes backwards, and a slot item
// keeps at most one instance.
class Inventory {
 public:
  using Now = std::function<std::int64_t()>;

  Inventory(Database& database, Now now);

  nlohmann::json Read(const Caller& caller);
  nlohmann::json Update(const Caller& caller, const nlohmann::json& body);

  // Inside a transaction, for the other services.
  online::Inventory Load(std::int64_t playerId);
  void AddCurrency(std::int64_t playerId, const std::string& currencyId, std::int64_t amount);
  // The progress pair of a progress item, (0, 0) when the player has none.
  std::pair<std::int32_t, std::int32_t> Progress(std::int64_t playerId, const std::string& itemId);
  void Apply(std::int64_t playerId, const online::InventoryUpdate& update);

 private:
  Database& db_;
  Now now_;
};

// a + b, held to [0, INT64_MAX].
std::int64_t SaturatingBalance(std::int64_t a, std::int64_t b);

}  // namespace crankels::backend

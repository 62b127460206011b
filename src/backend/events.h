#pragma once
#include <cstdint>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "backend/caller.h"
#include "backend/database.h"
#include "backend/inventory.h"
#include "online/records.h"

namespace crankels::backend {

// The weekly events "Survival", "NormalInfinite" and "TapInfinite", their boards and rank rewards.
//
// Each event runs for one week from Monday 00:00 UTC and is followed by the next one of the same name, so the
// events renew themselves; an event's id is its name and its week ("Survival-w2920"). A player who first
// scores in an event joins the newest group of 50 that has room; their board is "event_<event id>" and its
// group "event_<event id>.<n>". Ranks count from 1 by score, then by who reached it first. When an event has
// finished, each of its five reward tiers that the player's final rank earned can be claimed once, into the
// inventory.
class Events {
 public:
  using Now = std::function<std::int64_t()>;

  static constexpr std::int64_t kWeekSeconds = 7 * 24 * 3600;
  static constexpr std::int64_t kGroupSize = 50;

  Events(Database& database, Inventory& inventory, Now now);

  nlohmann::json Read(const Caller& caller);
  nlohmann::json ReadBoard(const Caller& caller, const nlohmann::json& body);
  nlohmann::json ReadAssignedBoard(const Caller& caller, const nlohmann::json& body);
  nlohmann::json Claim(const Caller& caller, const nlohmann::json& body);

  // Inside a transaction: records the player's score on the running event `name` (one of the three names).
  void RecordScore(std::int64_t playerId, const std::string& name, double score, const std::string& alias,
                   const std::string& avatar);

  static std::int64_t WeekOf(std::int64_t time);
  static std::string EventId(const std::string& name, std::int64_t week);

 private:
  struct Place {
    std::int64_t group = 0;
    std::int64_t rank = 0;
  };

  online::EventInfo Describe(std::int64_t playerId, const std::string& name, std::int64_t week);
  std::optional<Place> PlaceOf(std::int64_t playerId, const std::string& eventId);
  online::Board Group(const std::string& eventId, std::int64_t group, std::int64_t start, std::int64_t max);

  Database& db_;
  Inventory& inventory_;
  Now now_;
};

}  // namespace crankels::backend

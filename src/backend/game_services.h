#pragma once
#include <cstdint>
#include <functional>
#include <nlohmann/json.hpp>

#include "backend/caller.h"
#include "backend/database.h"
#include "backend/events.h"
#include "backend/inventory.h"

namespace crankels::backend {

// The game's own services on the backend, each answering yes or no:
//
// - "GeneralInfoMS" "CanGetRewardedForPlaying" ("item", "coins", "itemAmount"): grants the proposed reward at
//   most once per UTC day, and only a proposal that the game's reward table can make: one power-up with 10, 25
//   or 50 coins, or two with 25.
// - "LeaderboardsMS" "SetLeaderboardScore" ("boardId", "alias", "avatar", "isUserRegistered"): puts the player
//   on the running event's board with the score of their progress in that mode, taken from the inventory
//   (level * 1000 + stage), so a client cannot claim a score it has not played.
class GameServices {
 public:
  using Now = std::function<std::int64_t()>;

  GameServices(Database& database, Inventory& inventory, Events& events, Now now);

  nlohmann::json Call(const Caller& caller, const nlohmann::json& body);

  static double ScoreOf(std::pair<std::int32_t, std::int32_t> progress);

 private:
  bool RewardForPlaying(const Caller& caller, const nlohmann::json& arguments);
  bool SetLeaderboardScore(const Caller& caller, const nlohmann::json& arguments);

  Database& db_;
  Inventory& inventory_;
  Events& events_;
  Now now_;
};

}  // namespace crankels::backend

/*
 * Routes a named service and endpoint to one of two handlers and wraps the yes or no they return.
 * Both handlers check what the client sent first, then do their work in one transaction through
 * Inventory and Events. A well-formed request that is not granted answers false, while an unknown
 * service or board raises an ApiError.
 */
#include "backend/game_services.h"

#include <algorithm>

#include "backend/api_error.h"
#include "backend/game_identifiers.h"
#include "backend/request_fields.h"
#include "engine/core/log.h"
#include "online/wire_json.h"

namespace crankels::backend {

using nlohmann::json;
namespace status = online::status;

GameServices::GameServices(Database& database, Inventory& inventory, Events& events, Now now)
    : db_(database), inventory_(inventory), events_(events), now_(std::move(now)) {}

double GameServices::ScoreOf(std::pair<std::int32_t, std::int32_t> progress) {
  const double level = std::max(progress.first, 0);
  // Capping the stage at 999 keeps it from spilling into the next level: (12, 34) scores 12034,
  // and (12, 1500) scores 12999, still below level 13. Negative parts count as 0. The largest
  // result is far below 2^53, so the double holds it exactly.
  const double stage = std::clamp(progress.second, 0, 999);
  return level * 1000 + stage;
}

json GameServices::Call(const Caller& caller, const json& body) {
  const std::string service = TextField(body, "service", 64);
  const std::string endpoint = TextField(body, "endpoint", 64);
  const auto arguments = body.find("arguments");
  if (arguments == body.end() || !arguments->is_object()) {
    throw ApiError(status::kInvalid, "arguments must be an object");
  }
  bool answer = false;
  if (service == "GeneralInfoMS" && endpoint == "CanGetRewardedForPlaying") {
    answer = RewardForPlaying(caller, *arguments);
  } else if (service == "LeaderboardsMS" && endpoint == "SetLeaderboardScore") {
    answer = SetLeaderboardScore(caller, *arguments);
  } else {
    throw ApiError(status::kNotFound, "no such service");
  }
  return json{{"answer", answer}};
}

bool GameServices::RewardForPlaying(const Caller& caller, const json& arguments) {
  const std::string item = TextField(arguments, "item", 64);
  const std::int64_t coins = WholeField(arguments, "coins", INT32_MIN, INT32_MAX);
  const std::int64_t amount = WholeField(arguments, "itemAmount", INT32_MIN, INT32_MAX);
  // The item must be a power-up, so coins cannot be passed as the item. One power-up with 25 coins
  // passes; two with 50 do not.
  const bool producible =
      identifiers::IsPowerUpCurrency(item) &&
      ((amount == 1 && (coins == 10 || coins == 25 || coins == 50)) || (amount == 2 && coins == 25));
  if (!producible) {
    Log::Info("backend: player {} proposed a reward for playing that the table cannot make", caller.playerId);
    return false;
  }
  return db_.InTransaction([&] {
    // The insert doubles as the test: when the player already has a row for the day it is ignored,
    // exec reports 0 changed rows, and nothing is paid.
    SQLite::Statement claim(db_.sql(), "INSERT OR IGNORE INTO daily_rewards (player_id, day) VALUES (?, ?)");
    claim.bind(1, caller.playerId);
    // Whole days since 1970 in UTC, so the day changes at midnight: second 86399 is day 0 and
    // 86400 is day 1.
    claim.bind(2, now_() / 86400);
    if (claim.exec() == 0) return false;
    inventory_.AddCurrency(caller.playerId, std::string(identifiers::kCoins), coins);
    inventory_.AddCurrency(caller.playerId, item, amount);
    return true;
  });
}

bool GameServices::SetLeaderboardScore(const Caller& caller, const json& arguments) {
  const std::string board = TextField(arguments, "boardId", 64);
  const std::string alias = arguments.contains("alias") ? TextField(arguments, "alias", 64) : "";
  const std::string avatar = arguments.contains("avatar") ? TextField(arguments, "avatar", 16) : "";
  const auto item = identifiers::ProgressItemOfBoard(board);
  if (!item) throw ApiError(status::kNotFound, "no such board");
  // RecordScore expects an open transaction, and sharing it with the progress read means the score
  // matches the stored inventory.
  return db_.InTransaction([&] {
    const auto progress = inventory_.Progress(caller.playerId, *item);
    // A player without progress in this mode gets no row, and so takes up no seat in a group. A
    // pair such as (0, 5) does count and scores 5.
    if (progress.first <= 0 && progress.second <= 0) return false;
    events_.RecordScore(caller.playerId, board, ScoreOf(progress), alias, avatar);
    return true;
  });
}

}  // namespace crankels::backend

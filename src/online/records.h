#pragma once
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace crankels::online {

// The records that travel between the game and the backend. The backend speaks them as JSON (wire_json.h); the
// game sees only these types. Identifiers are the game's own: "currency.crankelCoins", "currency.<PowerUp>",
// "items.StoryData" and the like.

// The player the client is signed in as. A guest has an id but no e-mail and no credentials.
struct UserInfo {
  std::int64_t playerId = 0;  // 0 while unknown (not started, or started offline before any sign-in)
  std::string email;          // empty for a guest
  bool registered = false;    // has log-in credentials
};

// A sign-in handed out by a log-in, applied with OnlineClient::ApplyToken. It is a secret: never log it.
struct SessionToken {
  std::string value;
};

using Properties = std::map<std::string, std::string>;

struct ItemInstance {
  std::string instanceId;
  Properties properties;
};

// The player's whole inventory as the backend holds it.
struct Inventory {
  std::map<std::string, std::int64_t> currencies;
  std::map<std::string, std::vector<ItemInstance>> items;
};

struct NewItem {
  std::string itemId;
  std::optional<Properties> properties;
};

struct ItemChange {
  std::string itemId;
  std::string instanceId;
  Properties properties;
};

// A batch of inventory changes, applied by the backend as one transaction or not at all.
//
// `updateId` makes the batch idempotent: the backend applies a batch with a given id once per player, and a
// batch sent again with the same id (because its answer was lost, or after a restart) is answered as the first
// one was without being applied again. The caller chooses it (16 to 64 characters of [A-Za-z0-9_-]) and keeps
// it with the changes until they are known to be applied. An empty id gives no such protection.
//
// Currency changes add up, saturating; spending more than the balance leaves 0. Progress items
// ("items.StoryData", "items.SurvivalData", "items.InfiniteData", "items.TapInfiniteData") never go backwards:
// a "level"/"stage" pair lower than the stored one is kept as stored.
struct InventoryUpdate {
  std::string updateId;
  std::map<std::string, std::int64_t> currencyChanges;
  std::vector<NewItem> newItems;
  std::vector<ItemChange> itemChanges;

  bool empty() const { return currencyChanges.empty() && newItems.empty() && itemChanges.empty(); }
};

// Public or private named values of a player, such as "alias" and "avatar".
using Stats = std::map<std::string, std::string>;

struct StatsQuery {
  std::string domain = "client";
  std::string visibility = "public";
  std::string type = "player";
  std::int64_t playerId = 0;
};

struct CurrencyAmount {
  std::string currencyId;
  std::int64_t amount = 0;
};

// One tier of an event's rank rewards: earned by a final rank in [minRank, maxRank], claimable once.
struct RankReward {
  std::int64_t minRank = 0;
  std::int64_t maxRank = 0;
  bool earned = false;
  bool claimed = false;
  std::vector<CurrencyAmount> currencies;
};

// A timed event and the player's place in it.
struct EventInfo {
  std::string id;
  std::string name;     // "Survival", "NormalInfinite" or "TapInfinite"
  std::string boardId;  // the board the player competes on; empty when the player has no place yet
  std::int64_t secondsRemaining = 0;
  std::int64_t rank = 0;  // the player's rank on their board, 0 when unranked
  std::vector<RankReward> rankRewards;
};

// The events that run now and those that finished, each list absent when the backend has none to tell.
struct Events {
  std::optional<std::vector<EventInfo>> running;
  std::optional<std::vector<EventInfo>> finished;
};

struct BoardRow {
  std::int64_t gamerTag = 0;  // the player id
  std::int64_t rank = 0;
  double score = 0;
  Stats stats;  // "alias" and "avatar" when set
};

struct Board {
  std::string id;
  std::vector<BoardRow> rows;
};

struct AnnouncementInfo {
  std::string id;
  std::string body;
  bool read = false;
  bool claimsAvailable = false;
};

// A named argument of a game-service request.
using ServiceArgument = std::variant<std::string, std::int64_t, bool>;

// One request to a game service on the backend ("GeneralInfoMS", "LeaderboardsMS"), with a yes-or-no answer.
struct ServiceRequest {
  std::string service;
  std::string endpoint;
  std::map<std::string, ServiceArgument> arguments;
};

}  // namespace crankels::online

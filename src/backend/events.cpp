/*
 * Turns the clock into numbered weeks and keeps a ranked board, split into groups, for each event
 * name and week. RecordScore writes rows for the current week; the reading methods derive ranks
 * from those rows on demand, so no rank is stored. Describe joins the clock, PlaceOf and the
 * claims table into one event record, which Read returns and Claim uses to decide what to pay.
 * Board ids sent by a client are parsed and rebuilt before they reach a query. PlaceOf and Group
 * must sort alike, or a player's rank would disagree with the board shown.
 */
#include "backend/events.h"

#include <array>
#include <charconv>

#include "backend/api_error.h"
#include "backend/game_identifiers.h"
#include "backend/request_fields.h"
#include "online/wire_json.h"

namespace crankels::backend {

using nlohmann::json;
namespace status = online::status;

namespace {

// These names are part of event ids and so of stored rows; renaming one makes ParseEventId refuse
// the ids already recorded under it.
constexpr std::array<const char*, 3> kNames = {"Survival", "NormalInfinite", "TapInfinite"};
// 1970-01-05, a Monday.
constexpr std::int64_t kFirstMonday = 4 * 24 * 3600;

// A tier covers the ranks from minRank to maxRank, both included, within one group.
struct Tier {
  std::int64_t minRank;
  std::int64_t maxRank;
  std::int64_t coins;
};
// The position in this array is the tier number stored in event_claims, so reordering or inserting
// tiers would change what old claims mean. The ranges do not overlap, so a final rank earns one
// tier at most: rank 7 falls in 4 to 10 and pays 150. The last range ends at 50, the group size.
constexpr std::array<Tier, 5> kTiers = {{{1, 1, 500}, {2, 3, 300}, {4, 10, 150}, {11, 25, 75}, {26, 50, 25}}};

bool KnownName(const std::string& name) {
  for (const char* known : kNames) {
    if (name == known) return true;
  }
  return false;
}

// Splits "<name>-w<week>"; nothing when the id is not an event's.
std::optional<std::pair<std::string, std::int64_t>> ParseEventId(const std::string& id) {
  // Searching from the end means the week is what follows the last "-w". "Survival-w2920" gives
  // dash 8, the name "Survival" and the week 2920.
  const auto dash = id.rfind("-w");
  if (dash == std::string::npos) return std::nullopt;
  std::string name = id.substr(0, dash);
  std::int64_t week = 0;
  const char* begin = id.data() + dash + 2;
  const char* end = id.data() + id.size();
  auto [pointer, error] = std::from_chars(begin, end, week);
  // The digits must run to the end of the id, so "Survival-w12x" is refused, as are a missing
  // number, a negative one and one too large for 64 bits. Leading zeros do pass: "Survival-w007"
  // yields week 7, which is why callers rebuild the id with EventId before querying.
  if (error != std::errc() || pointer != end || begin == end || week < 0 || !KnownName(name)) return std::nullopt;
  return std::make_pair(std::move(name), week);
}

}  // namespace

Events::Events(Database& database, Inventory& inventory, Now now)
    : db_(database), inventory_(inventory), now_(std::move(now)) {}

// Week 0 starts at kFirstMonday, and earlier times count as week 0 too. For example, 950400 -
// 345600 = 604800 seconds, exactly one week, so that second already belongs to week 1.
std::int64_t Events::WeekOf(std::int64_t time) {
  const std::int64_t since = time - kFirstMonday;
  return since >= 0 ? since / kWeekSeconds : 0;
}

// The one place that spells an event id; ParseEventId takes it apart again, so the two must change
// together.
std::string Events::EventId(const std::string& name, std::int64_t week) { return name + "-w" + std::to_string(week); }

// The rank is one more than the number of rows ahead in the same group. Equal scores are split by
// the earlier update and then by the lower player id, so two players never share a rank: scores
// 5000, 5000 and 3000 rank 1, 2 and 3. Returns nothing when the player has not scored in the
// event.
std::optional<Events::Place> Events::PlaceOf(std::int64_t playerId, const std::string& eventId) {
  SQLite::Statement own(db_.sql(),
                        "SELECT group_number, score, updated FROM scores WHERE event_id = ? AND player_id = ?");
  own.bind(1, eventId);
  own.bind(2, playerId);
  if (!own.executeStep()) return std::nullopt;
  Place place;
  place.group = own.getColumn(0).getInt64();
  const double score = own.getColumn(1).getDouble();
  const std::int64_t updated = own.getColumn(2).getInt64();
  SQLite::Statement ahead(db_.sql(),
                          "SELECT COUNT(*) FROM scores WHERE event_id = ? AND group_number = ? AND (score > ? OR "
                          "(score = ? AND (updated < ? OR (updated = ? AND player_id < ?))))");
  ahead.bind(1, eventId);
  ahead.bind(2, place.group);
  ahead.bind(3, score);
  ahead.bind(4, score);
  ahead.bind(5, updated);
  ahead.bind(6, updated);
  ahead.bind(7, playerId);
  // A COUNT query yields one row even when nothing matches, so the result of the step needs no
  // check; the leader gets 0 + 1.
  ahead.executeStep();
  place.rank = ahead.getColumn(0).getInt64() + 1;
  return place;
}

online::EventInfo Events::Describe(std::int64_t playerId, const std::string& name, std::int64_t week) {
  online::EventInfo event;
  event.id = EventId(name, week);
  event.name = name;
  // The end is the first second of the following week, the same instant at which WeekOf moves on,
  // so an event has 0 seconds remaining exactly when it stops taking scores.
  const std::int64_t end = kFirstMonday + (week + 1) * kWeekSeconds;
  event.secondsRemaining = std::max<std::int64_t>(0, end - now_());
  const bool finished = event.secondsRemaining == 0;
  const auto place = PlaceOf(playerId, event.id);
  // Without a score there is no group, so the board id and rank stay unset and no tier below can
  // be earned. The board id leaves out the group number; ReadAssignedBoard looks that up.
  if (place) {
    event.boardId = "event_" + event.id;
    event.rank = place->rank;
  }
  SQLite::Statement claims(db_.sql(), "SELECT tier FROM event_claims WHERE event_id = ? AND player_id = ?");
  claims.bind(1, event.id);
  claims.bind(2, playerId);
  std::array<bool, kTiers.size()> claimed{};
  while (claims.executeStep()) {
    const int tier = claims.getColumn(0).getInt();
    // A stored tier outside the current table is ignored rather than used as an index.
    if (tier >= 0 && tier < static_cast<int>(claimed.size())) claimed[tier] = true;
  }
  for (std::size_t i = 0; i < kTiers.size(); ++i) {
    online::RankReward reward;
    reward.minRank = kTiers[i].minRank;
    reward.maxRank = kTiers[i].maxRank;
    // A rank counts only once the event has finished, since it can still change while scores
    // arrive.
    reward.earned = finished && place && place->rank >= kTiers[i].minRank && place->rank <= kTiers[i].maxRank;
    reward.claimed = claimed[i];
    reward.currencies.push_back({std::string(identifiers::kCoins), kTiers[i].coins});
    event.rankRewards.push_back(std::move(reward));
  }
  return event;
}

json Events::Read(const Caller& caller) {
  return db_.InTransaction([&] {
    const std::int64_t week = WeekOf(now_());
    online::Events events;
    // Both lists are created up front, so they are present even when nothing is added to them.
    events.running.emplace();
    events.finished.emplace();
    for (const char* name : kNames) {
      events.running->push_back(Describe(caller.playerId, name, week));
      // Week 0 has no predecessor; without the check, week -1 would be described.
      if (week > 0) events.finished->push_back(Describe(caller.playerId, name, week - 1));
    }
    return json{{"events", events}};
  });
}

// Expects an event id already in the form EventId gives. A group without rows yields an empty
// board rather than an error.
online::Board Events::Group(const std::string& eventId, std::int64_t group, std::int64_t start, std::int64_t max) {
  online::Board board;
  board.id = "event_" + eventId + "." + std::to_string(group);
  SQLite::Statement rows(db_.sql(),
                         "SELECT player_id, score, alias, avatar FROM scores WHERE event_id = ? AND group_number = ? "
                         "ORDER BY score DESC, updated, player_id LIMIT ? OFFSET ?");
  rows.bind(1, eventId);
  rows.bind(2, group);
  rows.bind(3, max);
  rows.bind(4, start);
  // Ranks continue from the offset: with start 10 the first row returned has rank 11. This holds
  // because the ORDER BY uses the same three keys as PlaceOf.
  std::int64_t rank = start;
  while (rows.executeStep()) {
    online::BoardRow row;
    row.gamerTag = rows.getColumn(0).getInt64();
    row.rank = ++rank;
    row.score = rows.getColumn(1).getDouble();
    row.stats["alias"] = rows.getColumn(2).getString();
    row.stats["avatar"] = rows.getColumn(3).getString();
    board.rows.push_back(std::move(row));
  }
  return board;
}

json Events::ReadBoard(const Caller&, const json& body) {
  const std::string boardId = TextField(body, "boardId", 128);
  const std::int64_t start = WholeField(body, "start", 0, kGroupSize);
  const std::int64_t max = WholeField(body, "max", 0, kGroupSize);
  // "event_<event id>.<group>"
  const auto dot = boardId.rfind('.');
  // The prefix holds no dot, so once it has matched, the last dot is at position 6 or later and
  // the length dot - 6 below cannot wrap. For "event_Survival-w2920.3" the dot is at 20 and the
  // event id is the 14 characters between.
  if (boardId.rfind("event_", 0) != 0 || dot == std::string::npos) throw ApiError(status::kNotFound, "no such board");
  const auto event = ParseEventId(boardId.substr(6, dot - 6));
  std::int64_t group = 0;
  const char* end = boardId.data() + boardId.size();
  auto [pointer, error] = std::from_chars(boardId.data() + dot + 1, end, group);
  if (!event || error != std::errc() || pointer != end || group < 1) throw ApiError(status::kNotFound, "no such board");
  return db_.InTransaction([&] {
    return json{{"board", Group(EventId(event->first, event->second), group, start, max)}};
  });
}

json Events::ReadAssignedBoard(const Caller& caller, const json& body) {
  const std::string boardId = TextField(body, "boardId", 128);
  const std::int64_t start = WholeField(body, "start", 0, kGroupSize);
  const std::int64_t max = WholeField(body, "max", 0, kGroupSize);
  // The id must come without a group here: "event_Survival-w2920.3" fails because the week would
  // have to end at the dot.
  const auto event = boardId.rfind("event_", 0) == 0 ? ParseEventId(boardId.substr(6)) : std::nullopt;
  if (!event) throw ApiError(status::kNotFound, "no such board");
  const std::string eventId = EventId(event->first, event->second);
  return db_.InTransaction([&] {
    const auto place = PlaceOf(caller.playerId, eventId);
    if (!place) throw ApiError(status::kNotFound, "the player has no place on this board");
    return json{{"board", Group(eventId, place->group, start, max)}};
  });
}

json Events::Claim(const Caller& caller, const json& body) {
  const std::string eventId = TextField(body, "eventId", 128);
  const auto event = ParseEventId(eventId);
  if (!event) throw ApiError(status::kNotFound, "no such event");
  return db_.InTransaction([&] {
    // Refuses the running week and later ones. It also comes before Describe so that a huge week
    // number from the client never reaches the multiplication by kWeekSeconds.
    if (event->second >= WeekOf(now_())) throw ApiError(status::kRefused, "the event has not finished");
    online::EventInfo info = Describe(caller.playerId, event->first, event->second);
    for (std::size_t i = 0; i < info.rankRewards.size(); ++i) {
      online::RankReward& reward = info.rankRewards[i];
      // A repeated claim finds its tier already claimed, pays nothing and still returns the event
      // normally.
      if (!reward.earned || reward.claimed) continue;
      // The claim row and the payment share one transaction, so neither is kept without the other.
      SQLite::Statement claim(db_.sql(), "INSERT INTO event_claims (event_id, player_id, tier) VALUES (?, ?, ?)");
      claim.bind(1, info.id);
      claim.bind(2, caller.playerId);
      claim.bind(3, static_cast<int>(i));
      claim.exec();
      for (const auto& currency : reward.currencies) {
        inventory_.AddCurrency(caller.playerId, currency.currencyId, currency.amount);
      }
      // The answer was built before the payment, so it is brought up to date here.
      reward.claimed = true;
    }
    return json{{"event", info}};
  });
}

void Events::RecordScore(std::int64_t playerId, const std::string& name, double score, const std::string& alias,
                         const std::string& avatar) {
  const std::string eventId = EventId(name, WeekOf(now_()));
  SQLite::Statement own(db_.sql(), "SELECT score FROM scores WHERE event_id = ? AND player_id = ?");
  own.bind(1, eventId);
  own.bind(2, playerId);
  if (own.executeStep()) {
    // An equal score is not better: it keeps the old time, and with it the player's place among
    // ties. The alias and avatar are refreshed in both cases.
    const bool better = score > own.getColumn(0).getDouble();
    SQLite::Statement update(db_.sql(),
                             better ? "UPDATE scores SET score = ?, updated = ?, alias = ?, avatar = ? WHERE "
                                      "event_id = ? AND player_id = ?"
                                    : "UPDATE scores SET alias = ?, avatar = ? WHERE event_id = ? AND player_id = ?");
    // The two statements have six and four parameters, so a running index keeps the bindings in
    // step with the text chosen.
    int index = 1;
    if (better) {
      update.bind(index++, score);
      update.bind(index++, now_());
    }
    update.bind(index++, alias);
    update.bind(index++, avatar);
    update.bind(index++, eventId);
    update.bind(index, playerId);
    update.exec();
    return;
  }
  SQLite::Statement count(db_.sql(), "SELECT COUNT(*) FROM scores WHERE event_id = ?");
  count.bind(1, eventId);
  count.executeStep();
  // Groups fill in order of arrival: with 49 rows the next player joins group 1, with 50 group 2,
  // with 120 group 3. This relies on rows not being deleted, and on the count and the insert
  // sharing the caller's transaction, or two newcomers could take the same seat.
  const std::int64_t group = count.getColumn(0).getInt64() / kGroupSize + 1;
  SQLite::Statement insert(db_.sql(),
                           "INSERT INTO scores (event_id, player_id, group_number, score, updated, alias, avatar) "
                           "VALUES (?, ?, ?, ?, ?, ?, ?)");
  insert.bind(1, eventId);
  insert.bind(2, playerId);
  insert.bind(3, group);
  insert.bind(4, score);
  insert.bind(5, now_());
  insert.bind(6, alias);
  insert.bind(7, avatar);
  insert.exec();
}

}  // namespace crankels::backend

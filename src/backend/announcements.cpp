/*
 * Lists announcements with a player's marks, sets the read and claimed marks, pays out rewards and
 * adds new announcements. Read and claimed live in one announcement_marks row per player and
 * announcement, which is created by whichever mark comes first, so a missing row means neither. A
 * reward is kept as JSON text: Post checks and writes it, and Claim parses it and credits the
 * inventory in the transaction that sets the mark.
 */
#include "backend/announcements.h"

#include <charconv>

#include "backend/api_error.h"
#include "backend/game_identifiers.h"
#include "backend/request_fields.h"
#include "online/wire_json.h"

namespace crankels::backend {

using nlohmann::json;
namespace status = online::status;

Announcements::Announcements(Database& database, Inventory& inventory, Now now)
    : db_(database), inventory_(inventory), now_(std::move(now)) {}

json Announcements::Read(const Caller& caller) {
  return db_.InTransaction([&] {
    // The player is matched in the join and not in a WHERE, so an announcement this player never
    // marked still gives a row, with both marks 0.
    SQLite::Statement query(db_.sql(),
                            "SELECT a.id, a.body, a.reward IS NOT NULL, COALESCE(m.read, 0), COALESCE(m.claimed, 0) "
                            "FROM announcements a LEFT JOIN announcement_marks m "
                            "ON m.announcement_id = a.id AND m.player_id = ? ORDER BY a.id");
    query.bind(1, caller.playerId);
    std::vector<online::AnnouncementInfo> list;
    while (query.executeStep()) {
      online::AnnouncementInfo info;
      info.id = std::to_string(query.getColumn(0).getInt64());
      info.body = query.getColumn(1).getString();
      info.read = query.getColumn(3).getInt() != 0;
      // With a reward and no mark this is true; once claimed is 1, or when the reward is NULL, it
      // is false.
      info.claimsAvailable = query.getColumn(2).getInt() != 0 && query.getColumn(4).getInt() == 0;
      list.push_back(std::move(info));
    }
    return json{{"announcements", list}};
  });
}

// Turns the decimal texts that Read hands out back into row ids. The whole text must be a number:
// "12" gives 12, while "12a" stops at the 'a' and throws. Callers run this before their
// transaction, so one malformed id refuses the whole list.
std::vector<std::int64_t> Announcements::Ids(const json& body) {
  std::vector<std::int64_t> ids;
  for (const std::string& text : TextListField(body, "ids", 100, 20)) {
    std::int64_t id = 0;
    const char* end = text.data() + text.size();
    auto [pointer, error] = std::from_chars(text.data(), end, id);
    if (error != std::errc() || pointer != end || text.empty()) {
      throw ApiError(status::kInvalid, "malformed announcement id");
    }
    ids.push_back(id);
  }
  return ids;
}

json Announcements::Mark(const Caller& caller, const json& body) {
  const auto ids = Ids(body);
  db_.InTransaction([&] {
    // Selecting from announcements makes an unknown id insert nothing instead of breaking the
    // foreign key. On a row that exists only read is set, so claimed keeps its value.
    SQLite::Statement mark(db_.sql(),
                           "INSERT INTO announcement_marks (announcement_id, player_id, read) "
                           "SELECT id, ?, 1 FROM announcements WHERE id = ? "
                           "ON CONFLICT (announcement_id, player_id) DO UPDATE SET read = 1");
    for (std::int64_t id : ids) {
      mark.bind(1, caller.playerId);
      mark.bind(2, id);
      mark.exec();
      // SQLite takes new bindings for the next id only after a reset.
      mark.reset();
    }
  });
  return json::object();
}

json Announcements::Claim(const Caller& caller, const json& body) {
  const auto ids = Ids(body);
  db_.InTransaction([&] {
    for (std::int64_t id : ids) {
      SQLite::Statement query(db_.sql(),
                              "SELECT a.reward, COALESCE(m.claimed, 0) FROM announcements a "
                              "LEFT JOIN announcement_marks m ON m.announcement_id = a.id AND m.player_id = ? "
                              "WHERE a.id = ?");
      query.bind(1, caller.playerId);
      query.bind(2, id);
      // Unknown ids, announcements without a reward and claimed ones are passed over without an
      // error. An id listed twice pays once, because the second pass already sees the mark written
      // by the first.
      if (!query.executeStep() || query.getColumn(0).isNull() || query.getColumn(1).getInt() != 0) continue;
      const auto reward = json::parse(query.getColumn(0).getString()).get<std::vector<online::CurrencyAmount>>();
      // Credit and mark share the transaction: if either throws, neither stays and the player can
      // claim again.
      for (const auto& currency : reward) inventory_.AddCurrency(caller.playerId, currency.currencyId, currency.amount);
      SQLite::Statement mark(db_.sql(),
                             "INSERT INTO announcement_marks (announcement_id, player_id, claimed) VALUES (?, ?, 1) "
                             "ON CONFLICT (announcement_id, player_id) DO UPDATE SET claimed = 1");
      mark.bind(1, id);
      mark.bind(2, caller.playerId);
      mark.exec();
    }
  });
  return json::object();
}

std::int64_t Announcements::Post(const std::string& body, const std::vector<online::CurrencyAmount>& reward) {
  if (body.empty() || body.size() > 4000) throw ApiError(status::kInvalid, "an announcement needs 1 to 4000 bytes");
  // Claim credits the stored amounts without checking them again, so a bad currency or amount has
  // to be stopped here.
  for (const auto& currency : reward) {
    if (!identifiers::IsCurrency(currency.currencyId)) {
      throw ApiError(status::kInvalid, "unknown currency " + currency.currencyId);
    }
    if (currency.amount <= 0) throw ApiError(status::kInvalid, "a reward's amounts are above 0");
  }
  return db_.InTransaction([&] {
    SQLite::Statement insert(db_.sql(), "INSERT INTO announcements (body, reward, created) VALUES (?, ?, ?)");
    insert.bind(1, body);
    if (reward.empty()) {
      // Binds NULL, which Read and Claim take as no reward; the text "[]" would show up as
      // something to claim.
      insert.bind(2);
    } else {
      insert.bind(2, json(reward).dump());
    }
    insert.bind(3, now_());
    insert.exec();
    // Still inside the transaction, where no other write can insert on this connection first.
    return db_.sql().getLastInsertRowid();
  });
}

}  // namespace crankels::backend

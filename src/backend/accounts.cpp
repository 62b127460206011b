/*
 * Runs the players' side of the backend over SQLite: guest creation, sign-in, registration,
 * password and e-mail changes confirmed by mailed codes, and small named stats. A request handler
 * checks its fields first, then does its database work inside InTransaction. Password hashing,
 * password verification and mailing stay between transactions, so none is held open meanwhile.
 * CreatePlayer, NewSession, UserOf and CheckCode open no transaction themselves and are called
 * from within one. Tokens and codes are stored only as digests, and the plain values leave through
 * the answer or the mail. Failures are thrown as ApiError with a status and a message for the
 * client.
 */
#include "backend/accounts.h"

#include <sodium.h>

#include "backend/api_error.h"
#include "backend/request_fields.h"
#include "backend/secrets.h"
#include "engine/core/log.h"
#include "online/wire_json.h"

namespace crankels::backend {

using nlohmann::json;
namespace status = online::status;

namespace {

constexpr std::size_t kMinPassword = 8;
constexpr std::size_t kMaxPassword = 128;
constexpr std::size_t kMaxToken = 128;
constexpr std::size_t kMaxStats = 32;
constexpr std::size_t kMaxStatName = 32;
constexpr std::size_t kMaxStatValue = 256;
// 900 seconds, the window CheckRate hands to the limiter for all of its counters.
constexpr std::int64_t kLimitWindow = 15 * 60;

SQLite::Statement Prepare(Database& db, const char* sql) { return {db.sql(), sql}; }

// SQLiteCpp's bind copies the bytes, so a caller may pass a temporary such as the result of
// Secrets::Digest.
void BindBlob(SQLite::Statement& statement, int index, const std::vector<unsigned char>& blob) {
  statement.bind(index, blob.data(), static_cast<int>(blob.size()));
}

// Used where a password is set. LogIn and ChangeEmail read the field with TextField alone, because
// there the password is only compared with a stored hash.
std::string CheckedPassword(const json& body) {
  std::string password = TextField(body, "password", kMaxPassword);
  if (password.size() < kMinPassword) {
    throw ApiError(status::kInvalid, "the password needs at least " + std::to_string(kMinPassword) + " characters");
  }
  return password;
}

// The accepted word goes unchanged into the visibility column, where it is part of the key of a
// stat.
std::string CheckedVisibility(const json& body) {
  std::string visibility = TextField(body, "visibility", 16);
  if (visibility != "public" && visibility != "private") {
    throw ApiError(status::kInvalid, "visibility must be public or private");
  }
  return visibility;
}

}  // namespace

// The mailer may be null, which means that this backend sends no mail. Both code requests test for
// that before SendCode uses the pointer.
Accounts::Accounts(Database& database, RateLimiter& limits, Mailer* mailer, Now now)
    : db_(database), limits_(limits), mailer_(mailer), now_(std::move(now)) {}

// Makes a guest: a row with no e-mail and no password hash. Register later fills in both on the
// same row.
std::int64_t Accounts::CreatePlayer() {
  auto insert = Prepare(db_, "INSERT INTO players (created) VALUES (?)");
  insert.bind(1, now_());
  insert.exec();
  // The row id is the connection's latest insert, so it has to be read before NewSession inserts
  // its own row.
  return db_.sql().getLastInsertRowid();
}

// Returns the plain token, which exists nowhere else afterwards: the table keeps its digest, and
// Authenticate finds the row by digesting what the client sends.
std::string Accounts::NewSession(std::int64_t playerId) {
  std::string token = Secrets::NewToken();
  auto insert = Prepare(db_, "INSERT INTO sessions (token_hash, player_id, created) VALUES (?, ?, ?)");
  BindBlob(insert, 1, Secrets::Digest(token));
  insert.bind(2, playerId);
  insert.bind(3, now_());
  insert.exec();
  return token;
}

// Builds the user part of an answer from the row as it stands inside the caller's transaction, so
// Register sees its own update here. An id without a row throws kUnauthorized.
json Accounts::UserOf(std::int64_t playerId) {
  auto query = Prepare(db_, "SELECT email, password_hash IS NOT NULL FROM players WHERE id = ?");
  query.bind(1, playerId);
  if (!query.executeStep()) throw ApiError(status::kUnauthorized, "no such player");
  online::UserInfo user;
  user.playerId = playerId;
  // Bound parameters count from 1 but columns from 0. A guest's e-mail is NULL and goes out as an
  // empty string.
  user.email = query.getColumn(0).isNull() ? "" : query.getColumn(0).getString();
  user.registered = query.getColumn(1).getInt() != 0;
  return user;
}

// Player and first session are made in one transaction, as a guest has no password and could not
// sign in to a player left without a session.
json Accounts::Guest(const Caller&) {
  return db_.InTransaction([&] {
    const std::int64_t player = CreatePlayer();
    const std::string token = NewSession(player);
    return json{{"token", token}, {"user", UserOf(player)}};
  });
}

// Turns a session token into the player id. The length test comes first, so a token of 129 bytes
// is refused before it is digested or looked up.
std::int64_t Accounts::Authenticate(const std::string& token) {
  if (token.empty() || token.size() > kMaxToken) throw ApiError(status::kUnauthorized, "not signed in");
  return db_.InTransaction([&] {
    auto query = Prepare(db_, "SELECT player_id FROM sessions WHERE token_hash = ?");
    BindBlob(query, 1, Secrets::Digest(token));
    if (!query.executeStep()) throw ApiError(status::kUnauthorized, "the sign-in has ended");
    return query.getColumn(0).getInt64();
  });
}

json Accounts::Resume(const Caller& caller) {
  return db_.InTransaction([&] { return json{{"user", UserOf(caller.playerId)}}; });
}

// Counts one attempt against the e-mail, the device and the peer, and throws if any of the three
// is over its limit. The keys start with `what`, so log-ins and code requests are counted apart,
// while both kinds of code request use "code" and share their counters.
void Accounts::CheckRate(const std::string& what, const Caller& caller, const std::string& email, int perEmail,
                         int perDevice, int perPeer) {
  const std::int64_t now = now_();
  bool allowed = limits_.Allow(what + ":email:" + email, perEmail, kLimitWindow, now);
  // Allow stands to the left of && so that it is called even when an earlier counter has refused.
  // The other way round, short-circuiting would leave the device and peer counters untouched.
  allowed = limits_.Allow(what + ":device:" + caller.device, perDevice, kLimitWindow, now) && allowed;
  allowed = limits_.Allow(what + ":peer:" + caller.peer, perPeer, kLimitWindow, now) && allowed;
  if (!allowed) throw ApiError(status::kRateLimited, "too many attempts; try again later");
}

// Returns the device id that ties a code to the device that asked for it: 1 to 64 letters, digits,
// '-' or '_'.
std::string Accounts::CheckedDevice(const Caller& caller) {
  if (caller.device.empty() || caller.device.size() > 64) {
    throw ApiError(status::kInvalid, "the request names no device");
  }
  // isalnum is undefined for negative values other than EOF, which a plain char can hold, hence
  // the unsigned char.
  for (unsigned char c : caller.device) {
    if (!std::isalnum(c) && c != '-' && c != '_') throw ApiError(status::kInvalid, "the device id is malformed");
  }
  return caller.device;
}

const std::string& Accounts::DummyHash() {
  // Checked against when an e-mail has no account, so that a log-in takes as long either way.
  if (dummyHash_.empty()) dummyHash_ = Secrets::HashPassword("not a password of anyone");
  return dummyHash_;
}

// Turns the calling guest into an account. The player id stays the same, so sessions and stats
// stored under it carry over.
json Accounts::Register(const Caller& caller, const json& body) {
  const std::string email = TextField(body, "email", 254);
  if (!LooksLikeEmail(email)) throw ApiError(status::kInvalid, "the e-mail address is malformed");
  const std::string hash = Secrets::HashPassword(CheckedPassword(body));
  return db_.InTransaction([&] {
    auto current = Prepare(db_, "SELECT password_hash IS NOT NULL FROM players WHERE id = ?");
    current.bind(1, caller.playerId);
    if (!current.executeStep()) throw ApiError(status::kUnauthorized, "no such player");
    if (current.getColumn(0).getInt() != 0) throw ApiError(status::kRefused, "this player is registered already");
    // Looked up in the same transaction as the update, so that an address in use gets a clear
    // refusal.
    auto taken = Prepare(db_, "SELECT 1 FROM players WHERE email = ?");
    taken.bind(1, email);
    if (taken.executeStep()) throw ApiError(status::kRefused, "the e-mail address is taken");
    auto update = Prepare(db_, "UPDATE players SET email = ?, password_hash = ? WHERE id = ?");
    update.bind(1, email);
    update.bind(2, hash);
    update.bind(3, caller.playerId);
    update.exec();
    return json{{"user", UserOf(caller.playerId)}};
  });
}

// Works in three steps: read the hash, verify the password outside any transaction, then open a
// session. The attempt is counted before the lookup, whether or not the address has an account.
json Accounts::LogIn(const Caller& caller, const json& body) {
  const std::string email = TextField(body, "email", 254);
  const std::string password = TextField(body, "password", kMaxPassword);
  CheckRate("login", caller, email, 10, 30, 300);
  struct Found {
    std::int64_t player = 0;
    std::string hash;
  };
  const Found found = db_.InTransaction([&] {
    auto query = Prepare(db_, "SELECT id, password_hash FROM players WHERE email = ? AND password_hash IS NOT NULL");
    query.bind(1, email);
    Found out;
    // Without a matching row the player stays 0, which stands for "no account" below, since SQLite
    // numbers its rows from 1.
    if (query.executeStep()) out = {query.getColumn(0).getInt64(), query.getColumn(1).getString()};
    return out;
  });
  // Runs before the test for player 0 and must not be folded into it, or short-circuiting would
  // skip the verification for unknown addresses. Both failures then give the same message.
  const bool verified = Secrets::VerifyPassword(found.player != 0 ? found.hash : DummyHash(), password);
  if (found.player == 0 || !verified) throw ApiError(status::kForbidden, "wrong e-mail or password");
  return db_.InTransaction([&] { return json{{"token", NewSession(found.player)}}; });
}

// Stores a new code, then mails it. The purpose must be the word that CheckCode is later given,
// "password" or "email". newEmail is the address to move to and is empty for a password code.
void Accounts::SendCode(std::int64_t playerId, const std::string& purpose, const std::string& device,
                        const std::string& address, const std::string& newEmail) {
  const std::string code = Secrets::NewCode();
  const std::int64_t codeId = db_.InTransaction([&] {
    // A new request replaces the device's earlier code for the same purpose, so only the latest
    // mail counts.
    auto drop = Prepare(db_, "DELETE FROM codes WHERE device = ? AND purpose = ?");
    drop.bind(1, device);
    drop.bind(2, purpose);
    drop.exec();
    auto insert = Prepare(db_,
                          "INSERT INTO codes (player_id, purpose, code_hash, device, new_email, expires, tries_left) "
                          "VALUES (?, ?, ?, ?, ?, ?, ?)");
    insert.bind(1, playerId);
    insert.bind(2, purpose);
    BindBlob(insert, 3, Secrets::Digest(code));
    insert.bind(4, device);
    if (newEmail.empty()) {
      // bind with an index alone binds NULL, which CheckCode reads as a code that carries no
      // address.
      insert.bind(5);
    } else {
      insert.bind(5, newEmail);
    }
    insert.bind(6, now_() + kCodeSeconds);
    insert.bind(7, kCodeTries);
    insert.exec();
    return db_.sql().getLastInsertRowid();
  });
  const std::string what = purpose == "password" ? "set a new password" : "move your account to this address";
  const Mail mail{address, "Your Crankels code",
                  "Your code to " + what + " is " + code +
                      ".\nIt works once, on the device that asked for it, for the next 15 minutes.\n"
                      "If you did not ask for it, you can ignore this mail.\n"};
  if (!mailer_->Send(mail)) {
    // The code was stored before the mail went out, so a failed mail takes it back. Deleting by id
    // leaves alone a newer code that another request may have stored meanwhile.
    db_.InTransaction([&] {
      auto drop = Prepare(db_, "DELETE FROM codes WHERE id = ?");
      drop.bind(1, codeId);
      drop.exec();
    });
    throw ApiError(status::kUnavailable, "the mail could not be sent");
  }
  Log::Info("backend: mailed a {} code for player {}", purpose, playerId);
}

json Accounts::RequestPasswordCode(const Caller& caller, const json& body) {
  const std::string email = TextField(body, "email", 254);
  const std::string device = CheckedDevice(caller);
  if (mailer_ == nullptr) throw ApiError(status::kUnavailable, "this backend sends no mail");
  if (!LooksLikeEmail(email)) throw ApiError(status::kInvalid, "the e-mail address is malformed");
  // Counted before the lookup, so that addresses without an account use up attempts too: 3 for
  // each address, 10 for each device and 100 for each peer in a window.
  CheckRate("code", caller, email, 3, 10, 100);
  const std::int64_t player = db_.InTransaction([&] {
    auto query = Prepare(db_, "SELECT id FROM players WHERE email = ? AND password_hash IS NOT NULL");
    query.bind(1, email);
    return query.executeStep() ? query.getColumn(0).getInt64() : std::int64_t{0};
  });
  // An address without an account gets the same answer and no mail, so that the answer tells nobody whether
  // an address has an account.
  if (player != 0) SendCode(player, "password", device, email, "");
  return json::object();
}

// Checks a code and uses it up. A match deletes the row and fills the outputs; a mismatch spends
// one try; None means the device has no live code for the purpose. With one try left, a wrong code
// brings tries_left to 0, and the next call returns None even for the right code. newEmail may be
// null, codePlayer may not.
Accounts::CodeCheck Accounts::CheckCode(const std::string& purpose, const std::string& device, std::int64_t playerId,
                                        const std::string& code, std::int64_t* codePlayer, std::string* newEmail) {
  auto query = Prepare(db_,
                       "SELECT id, player_id, code_hash, new_email FROM codes WHERE device = ? AND purpose = ? "
                       "AND expires > ? AND tries_left > 0 ORDER BY id DESC LIMIT 1");
  query.bind(1, device);
  query.bind(2, purpose);
  query.bind(3, now_());
  if (!query.executeStep()) return CodeCheck::None;
  const std::int64_t id = query.getColumn(0).getInt64();
  const std::int64_t player = query.getColumn(1).getInt64();
  const auto stored = query.getColumn(2);
  const std::vector<unsigned char> given = Secrets::Digest(code);
  // Player 0 accepts a code of whichever player it was issued to. Otherwise a code issued to
  // someone else counts as wrong and spends a try as well.
  const bool match = playerId == 0 || playerId == player;
  // The sizes are compared first because sodium_memcmp reads given.size() bytes from both sides.
  // Its running time does not depend on where the bytes differ.
  const bool same = match && static_cast<std::size_t>(stored.getBytes()) == given.size() &&
                    sodium_memcmp(stored.getBlob(), given.data(), given.size()) == 0;
  if (!same) {
    auto spend = Prepare(db_, "UPDATE codes SET tries_left = tries_left - 1 WHERE id = ?");
    spend.bind(1, id);
    spend.exec();
    return CodeCheck::Wrong;
  }
  if (newEmail != nullptr && !query.getColumn(3).isNull()) *newEmail = query.getColumn(3).getString();
  *codePlayer = player;
  auto used = Prepare(db_, "DELETE FROM codes WHERE id = ?");
  used.bind(1, id);
  used.exec();
  return CodeCheck::Match;
}

// Needs no sign-in to the account: the code row tells which player it is, so 0 is passed as the
// player. The new password is checked and hashed first, so one that is too short is refused
// without spending a try.
json Accounts::ResetPassword(const Caller& caller, const json& body) {
  const std::string code = TextField(body, "code", 16);
  const std::string device = CheckedDevice(caller);
  const std::string hash = Secrets::HashPassword(CheckedPassword(body));
  const CodeCheck check = db_.InTransaction([&] {
    std::int64_t player = 0;
    const CodeCheck result = CheckCode("password", device, 0, code, &player, nullptr);
    // A mismatch is returned rather than thrown, so the transaction ends normally and keeps the
    // spent try. The error is thrown after it.
    if (result != CodeCheck::Match) return result;
    auto update = Prepare(db_, "UPDATE players SET password_hash = ? WHERE id = ?");
    update.bind(1, hash);
    update.bind(2, player);
    update.exec();
    // Every other sign-in of the account ends; the one making this request, if it is the account's, stays.
    auto end = Prepare(db_, "DELETE FROM sessions WHERE player_id = ? AND token_hash != ?");
    end.bind(1, player);
    const auto keep = Secrets::Digest(caller.token);
    BindBlob(end, 2, keep);
    end.exec();
    Log::Info("backend: player {} set a new password; other sign-ins ended", player);
    return result;
  });
  if (check != CodeCheck::Match) throw ApiError(status::kForbidden, "wrong or expired code");
  return json::object();
}

json Accounts::RequestEmailCode(const Caller& caller, const json& body) {
  const std::string email = TextField(body, "email", 254);
  const std::string device = CheckedDevice(caller);
  if (mailer_ == nullptr) throw ApiError(status::kUnavailable, "this backend sends no mail");
  if (!LooksLikeEmail(email)) throw ApiError(status::kInvalid, "the e-mail address is malformed");
  CheckRate("code", caller, email, 3, 10, 100);
  db_.InTransaction([&] {
    const json user = UserOf(caller.playerId);
    if (!user["registered"].get<bool>()) throw ApiError(status::kRefused, "a guest has no e-mail to change");
    // Refuses an address before any mail is sent to it. The player's own present address counts as
    // taken here too.
    auto taken = Prepare(db_, "SELECT 1 FROM players WHERE email = ?");
    taken.bind(1, email);
    if (taken.executeStep()) throw ApiError(status::kRefused, "the e-mail address is taken");
  });
  SendCode(caller.playerId, "email", device, email, email);
  return json::object();
}

// Needs both the account's password and the mailed code. The new address comes from the code's
// row, not from the request, so it is the one the mail was sent to.
json Accounts::ChangeEmail(const Caller& caller, const json& body) {
  const std::string code = TextField(body, "code", 16);
  const std::string password = TextField(body, "password", kMaxPassword);
  const std::string device = CheckedDevice(caller);
  const std::string hash = db_.InTransaction([&] {
    auto query = Prepare(db_, "SELECT password_hash FROM players WHERE id = ? AND password_hash IS NOT NULL");
    query.bind(1, caller.playerId);
    if (!query.executeStep()) throw ApiError(status::kRefused, "a guest has no e-mail to change");
    return query.getColumn(0).getString();
  });
  const bool verified = Secrets::VerifyPassword(hash, password);
  std::string newEmail;
  const CodeCheck check = db_.InTransaction([&] {
    std::int64_t player = 0;
    // A wrong password spends a try of the code as a wrong code does.
    const CodeCheck result =
        CheckCode("email", device, caller.playerId, verified ? code : std::string("-"), &player, &newEmail);
    if (result != CodeCheck::Match) return result;
    // Asked again because another player may have taken the address since the code was requested.
    // The player's own row is left out.
    auto taken = Prepare(db_, "SELECT 1 FROM players WHERE email = ? AND id != ?");
    taken.bind(1, newEmail);
    taken.bind(2, caller.playerId);
    if (taken.executeStep()) throw ApiError(status::kRefused, "the e-mail address is taken");
    auto update = Prepare(db_, "UPDATE players SET email = ? WHERE id = ?");
    update.bind(1, newEmail);
    update.bind(2, caller.playerId);
    update.exec();
    return result;
  });
  if (check != CodeCheck::Match) throw ApiError(status::kForbidden, "wrong code or password");
  return db_.InTransaction([&] { return json{{"user", UserOf(caller.playerId)}}; });
}

// Public stats can be read by any caller, private ones only by their owner. That refusal comes
// before the lookup, so it is the same whether or not the other player exists.
json Accounts::ReadStats(const Caller& caller, const json& body) {
  const std::string domain = TextField(body, "domain", 32);
  const std::string type = TextField(body, "type", 32);
  const std::string visibility = CheckedVisibility(body);
  const std::int64_t player = WholeField(body, "playerId", 1, INT64_MAX);
  if (domain != "client" || type != "player") throw ApiError(status::kNotFound, "no such stats");
  if (visibility == "private" && player != caller.playerId) {
    throw ApiError(status::kForbidden, "private stats are their owner's");
  }
  return db_.InTransaction([&] {
    // Tells an unknown player, which is an error, from one without stats, who gets an empty
    // object.
    auto exists = Prepare(db_, "SELECT 1 FROM players WHERE id = ?");
    exists.bind(1, player);
    if (!exists.executeStep()) throw ApiError(status::kNotFound, "no such player");
    auto query = Prepare(db_, "SELECT name, value FROM stats WHERE player_id = ? AND visibility = ?");
    query.bind(1, player);
    query.bind(2, visibility);
    json stats = json::object();
    while (query.executeStep()) stats[query.getColumn(0).getString()] = query.getColumn(1).getString();
    return json{{"stats", stats}};
  });
}

// Writes to the caller's own stats only, as no player id is read from the body. Stats not named in
// the request keep their values, and an empty object changes nothing.
json Accounts::WriteStats(const Caller& caller, const json& body) {
  const std::string visibility = CheckedVisibility(body);
  const auto found = body.find("stats");
  if (found == body.end() || !found->is_object()) throw ApiError(status::kInvalid, "stats must be an object");
  if (found->size() > kMaxStats) throw ApiError(status::kInvalid, "too many stats");
  // Every entry is checked before the first is written, so one bad entry refuses the whole
  // request.
  for (const auto& [name, value] : found->items()) {
    if (name.empty() || name.size() > kMaxStatName) throw ApiError(status::kInvalid, "a stat name is malformed");
    if (!value.is_string() || value.get_ref<const std::string&>().size() > kMaxStatValue) {
      throw ApiError(status::kInvalid, "stat " + name + " must be text of at most 256 bytes");
    }
  }
  db_.InTransaction([&] {
    // The key includes the visibility, so a player can hold a public and a private stat of the
    // same name with different values.
    auto upsert = Prepare(db_,
                          "INSERT INTO stats (player_id, visibility, name, value) VALUES (?, ?, ?, ?) "
                          "ON CONFLICT (player_id, visibility, name) DO UPDATE SET value = excluded.value");
    for (const auto& [name, value] : found->items()) {
      upsert.bind(1, caller.playerId);
      upsert.bind(2, visibility);
      upsert.bind(3, name);
      upsert.bind(4, value.get<std::string>());
      upsert.exec();
      // SQLite refuses new bindings on a statement that has been stepped until it is reset, so the
      // next round depends on this.
      upsert.reset();
    }
  });
  return json::object();
}

}  // namespace crankels::backend

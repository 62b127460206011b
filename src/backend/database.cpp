#include "backend/database.h"

#include <stdexcept>

namespace crankels::backend {

namespace {

// Step n takes the schema from version n to n + 1. A step is never changed once released; a change of the
// schema is a new step.
constexpr const char* kSteps[] = {
    R"sql(
CREATE TABLE players (
  id INTEGER PRIMARY KEY,
  email TEXT UNIQUE COLLATE NOCASE,
  password_hash TEXT,
  created INTEGER NOT NULL
);
CREATE TABLE sessions (
  token_hash BLOB PRIMARY KEY,
  player_id INTEGER NOT NULL REFERENCES players(id),
  created INTEGER NOT NULL
);
CREATE INDEX sessions_by_player ON sessions(player_id);
CREATE TABLE codes (
  id INTEGER PRIMARY KEY,
  player_id INTEGER NOT NULL REFERENCES players(id),
  purpose TEXT NOT NULL,
  code_hash BLOB NOT NULL,
  device TEXT NOT NULL,
  new_email TEXT,
  expires INTEGER NOT NULL,
  tries_left INTEGER NOT NULL
);
CREATE INDEX codes_by_device ON codes(device, purpose);
CREATE TABLE stats (
  player_id INTEGER NOT NULL REFERENCES players(id),
  visibility TEXT NOT NULL,
  name TEXT NOT NULL,
  value TEXT NOT NULL,
  PRIMARY KEY (player_id, visibility, name)
);
CREATE TABLE currencies (
  player_id INTEGER NOT NULL REFERENCES players(id),
  currency_id TEXT NOT NULL,
  amount INTEGER NOT NULL,
  PRIMARY KEY (player_id, currency_id)
);
CREATE TABLE items (
  instance_id INTEGER PRIMARY KEY,
  player_id INTEGER NOT NULL REFERENCES players(id),
  item_id TEXT NOT NULL,
  properties TEXT
);
CREATE INDEX items_by_player ON items(player_id, item_id);
CREATE TABLE applied_updates (
  player_id INTEGER NOT NULL REFERENCES players(id),
  update_id TEXT NOT NULL,
  applied INTEGER NOT NULL,
  PRIMARY KEY (player_id, update_id)
);
CREATE TABLE scores (
  event_id TEXT NOT NULL,
  player_id INTEGER NOT NULL REFERENCES players(id),
  group_number INTEGER NOT NULL,
  score REAL NOT NULL,
  updated INTEGER NOT NULL,
  alias TEXT NOT NULL,
  avatar TEXT NOT NULL,
  PRIMARY KEY (event_id, player_id)
);
CREATE INDEX scores_by_board ON scores(event_id, group_number, score DESC, updated, player_id);
CREATE TABLE event_claims (
  event_id TEXT NOT NULL,
  player_id INTEGER NOT NULL REFERENCES players(id),
  tier INTEGER NOT NULL,
  PRIMARY KEY (event_id, player_id, tier)
);
CREATE TABLE announcements (
  id INTEGER PRIMARY KEY,
  body TEXT NOT NULL,
  reward TEXT,
  created INTEGER NOT NULL
);
CREATE TABLE announcement_marks (
  announcement_id INTEGER NOT NULL REFERENCES announcements(id),
  player_id INTEGER NOT NULL REFERENCES players(id),
  read INTEGER NOT NULL DEFAULT 0,
  claimed INTEGER NOT NULL DEFAULT 0,
  PRIMARY KEY (announcement_id, player_id)
);
CREATE TABLE daily_rewards (
  player_id INTEGER NOT NULL REFERENCES players(id),
  day INTEGER NOT NULL,
  PRIMARY KEY (player_id, day)
);
INSERT INTO announcements (body, reward, created) VALUES
  ('Welcome to Crankels! Here are a few coins to get your pensioners started.',
   '[{"currencyId":"currency.crankelCoins","amount":100}]', 0);
)sql",
};
static_assert(std::size(kSteps) == Database::kSchemaVersion);

}  // namespace

Database::Database(const std::filesystem::path& file)
    : db_(file.string(), SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE | SQLite::OPEN_FULLMUTEX) {
  db_.setBusyTimeout(5000);
  db_.exec("PRAGMA journal_mode = WAL");
  db_.exec("PRAGMA synchronous = FULL");
  db_.exec("PRAGMA foreign_keys = ON");
  Upgrade();
}

int Database::schemaVersion() {
  std::lock_guard lock(mutex_);
  return db_.execAndGet("PRAGMA user_version").getInt();
}

void Database::Upgrade() {
  const int found = db_.execAndGet("PRAGMA user_version").getInt();
  if (found > kSchemaVersion) {
    throw std::runtime_error("the database's schema version " + std::to_string(found) +
                             " is newer than this program's " + std::to_string(kSchemaVersion));
  }
  for (int version = found; version < kSchemaVersion; ++version) {
    InTransaction([&] {
      db_.exec(kSteps[version]);
      // PRAGMA takes no bound value; the number is this program's own constant.
      db_.exec("PRAGMA user_version = " + std::to_string(version + 1));
    });
  }
}

}  // namespace crankels::backend

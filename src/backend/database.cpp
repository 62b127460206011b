/*
 * Keeps the schema as numbered steps and runs work in transactions on the right connection. A
 * write queues a job, and the first thread to find no commit under way runs the whole queue on the
 * single write connection, so a job may run on another caller's thread while its own caller waits.
 * A read of a database file borrows one of at most 8 connections and gives it back afterwards.
 * Both paths set the thread-local `current`, which is how sql() finds its connection.
 */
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
// Ties the number of steps to the version, so a new step and a higher kSchemaVersion must come
// together. Upgrade indexes kSteps by version and relies on this.
static_assert(std::size(kSteps) == Database::kSchemaVersion);

}  // namespace

namespace {

// The connection of the transaction that runs on this thread.
thread_local SQLite::Database* current = nullptr;

// Makes a connection the current one of this thread for a scope. The destructor puts the former
// value back also when the work throws, so that sql() refuses again once the transaction is over.
class Using {
 public:
  explicit Using(SQLite::Database& connection) : previous_(current) { current = &connection; }
  ~Using() { current = previous_; }
  Using(const Using&) = delete;
  Using& operator=(const Using&) = delete;

 private:
  SQLite::Database* previous_;
};

}  // namespace

Database::Database(const std::filesystem::path& file) : file_(file), memory_(file == ":memory:") {
  writer_ = Open();
  // WAL lets the readers go on while the writer commits. The mode is stored in the file, so
  // setting it on this connection is enough.
  writer_->exec("PRAGMA journal_mode = WAL");
  Upgrade();
}

Database::~Database() = default;

std::unique_ptr<SQLite::Database> Database::Open() {
  auto connection = std::make_unique<SQLite::Database>(file_.string(), SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
  // Waits up to 5 seconds for a lock held by another connection before failing.
  connection->setBusyTimeout(5000);
  // Unlike the journal mode, these two settings belong to the connection, so every one opened here
  // needs them.
  connection->exec("PRAGMA synchronous = FULL");
  connection->exec("PRAGMA foreign_keys = ON");
  return connection;
}

SQLite::Database& Database::sql() {
  if (current == nullptr) throw std::logic_error("database used outside a transaction");
  return *current;
}

int Database::schemaVersion() {
  return Read([&] { return sql().execAndGet("PRAGMA user_version").getInt(); });
}

// Queues the work and returns when its group has been committed or has failed. The job lives on
// this stack, which is sound because the caller stays until done is set. Work that called this
// again would wait forever, as committing_ stays true until that work ends.
void Database::RunWrite(std::function<void()> work) {
  Job job{std::move(work)};
  std::unique_lock lock(writeMutex_);
  pending_.push_back(&job);
  // One thread at a time commits; it takes every write queued by then as one group, so many writers share a
  // trip to the disk. Only the group's writers are woken after it, and the first of the next group, which
  // commits it; the others sleep on.
  while (!job.done) {
    // A job that is not done while nobody commits is still in pending_, so the group taken here
    // includes this thread's own job and the loop ends after it.
    if (!committing_) {
      committing_ = true;
      std::vector<Job*> group(pending_.begin(), pending_.end());
      pending_.clear();
      // Released during the commit so that other writers can queue up for the next group.
      lock.unlock();
      CommitGroup(group);
      lock.lock();
      committing_ = false;
      // The lock is held here, so a woken writer cannot return and destroy its job before
      // notify_one is through.
      for (Job* done : group) {
        done->done = true;
        if (done != &job) done->wake.notify_one();
      }
      if (!pending_.empty()) pending_.front()->wake.notify_one();
    } else {
      job.wake.wait(lock);
    }
  }
  if (job.error) std::rethrow_exception(job.error);
}

void Database::CommitGroup(std::vector<Job*>& group) {
  Using use(*writer_);
  try {
    // IMMEDIATE takes the write lock at the start, so waiting for another writer happens before
    // any job has run.
    SQLite::Transaction transaction(*writer_, SQLite::TransactionBehavior::IMMEDIATE);
    for (Job* job : group) {
      writer_->exec("SAVEPOINT job");
      try {
        job->work();
        writer_->exec("RELEASE job");
      } catch (...) {
        job->error = std::current_exception();
        // ROLLBACK TO undoes the job's changes but leaves the savepoint open; RELEASE then removes
        // it. If the second of three jobs throws, the first and third are still committed.
        writer_->exec("ROLLBACK TO job");
        writer_->exec("RELEASE job");
      }
    }
    transaction.commit();
  } catch (...) {
    // The commit itself failed (a full disk): nothing of the group is kept, and every job hears so.
    for (Job* job : group) {
      // A job that threw by itself keeps its own error.
      if (!job->error) job->error = std::current_exception();
    }
  }
}

void Database::RunRead(const std::function<void()>& work) {
  // Each connection to ":memory:" would open an empty database of its own, so reads have to use
  // the writer's.
  if (memory_) {
    RunWrite(work);
    return;
  }
  std::unique_ptr<SQLite::Database> connection;
  {
    std::unique_lock lock(readMutex_);
    readerFree_.wait(lock, [&] { return !idleReaders_.empty() || readers_ < kMaxReaders; });
    if (!idleReaders_.empty()) {
      connection = std::move(idleReaders_.back());
      idleReaders_.pop_back();
    } else {
      // The place is counted under the lock but the connection opened after it, which keeps the
      // limit without making other readers wait for the opening.
      ++readers_;
    }
  }
  // A connection goes back to the pool also when the work throws; one that cannot be opened frees its place.
  struct Return {
    Database& database;
    std::unique_ptr<SQLite::Database>& connection;
    ~Return() {
      std::lock_guard lock(database.readMutex_);
      if (connection) {
        database.idleReaders_.push_back(std::move(connection));
      } else {
        --database.readers_;
      }
      database.readerFree_.notify_one();
    }
  } giveBack{*this, connection};
  if (!connection) {
    connection = Open();
    // A negative size counts KiB: 1 MiB for each reader, so about 8 MiB for all 8.
    connection->exec("PRAGMA cache_size = -1024");
  }
  Using use(*connection);
  SQLite::Transaction transaction(*connection, SQLite::TransactionBehavior::DEFERRED);
  work();
  transaction.commit();
}

void Database::Upgrade() {
  Using use(*writer_);
  // A new file reports 0 and so runs every step from kSteps[0] on.
  const int found = writer_->execAndGet("PRAGMA user_version").getInt();
  if (found > kSchemaVersion) {
    throw std::runtime_error("the database's schema version " + std::to_string(found) +
                             " is newer than this program's " + std::to_string(kSchemaVersion));
  }
  for (int version = found; version < kSchemaVersion; ++version) {
    SQLite::Transaction transaction(*writer_, SQLite::TransactionBehavior::IMMEDIATE);
    writer_->exec(kSteps[version]);
    // PRAGMA takes no bound value; the number is this program's own constant.
    writer_->exec("PRAGMA user_version = " + std::to_string(version + 1));
    transaction.commit();
  }
}

}  // namespace crankels::backend

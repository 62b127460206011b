#pragma once
#include <SQLiteCpp/SQLiteCpp.h>

#include <filesystem>
#include <mutex>
#include <string>
#include <type_traits>

namespace crankels::backend {

// The backend's SQLite database: one connection in WAL mode whose commits are durable (synchronous FULL), with
// the schema brought up to date on opening. The schema's version is the database's user_version; each step of
// the upgrade runs in its own transaction. Thread-safe through InTransaction, which holds the connection.
//
// Every statement binds its values; no text from a request ever becomes part of SQL.
class Database {
 public:
  static constexpr int kSchemaVersion = 1;

  // ":memory:" gives a private in-memory database, for tests.
  explicit Database(const std::filesystem::path& file);

  // Only inside InTransaction.
  SQLite::Database& sql() { return db_; }
  int schemaVersion();

  // Runs `work` in one transaction, holding the connection: committed when it returns, rolled back when it
  // throws. Not re-entrant.
  template <typename Work>
  auto InTransaction(Work&& work) {
    std::lock_guard lock(mutex_);
    SQLite::Transaction transaction(db_, SQLite::TransactionBehavior::IMMEDIATE);
    if constexpr (std::is_void_v<decltype(work())>) {
      work();
      transaction.commit();
    } else {
      auto result = work();
      transaction.commit();
      return result;
    }
  }

 private:
  void Upgrade();

  std::mutex mutex_;
  SQLite::Database db_;
};

}  // namespace crankels::backend

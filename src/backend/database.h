#pragma once
#include <SQLiteCpp/SQLiteCpp.h>

#include <condition_variable>
#include <deque>
#include <exception>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

namespace crankels::backend {

// The backend's SQLite database in WAL mode, whose commits are durable (synchronous FULL), with the schema
// brought up to date on opening. The schema's version is the database's user_version; each step of the
// upgrade runs in its own transaction.
//
// Work is done in transactions, from any thread. Writes share one connection and are committed in groups:
// the writes that queue up while one commit is being made to disk go into the next transaction together, each
// in a savepoint of its own, so one that throws is rolled back alone and the others still commit. A write
// returns only after its transaction is on disk. Reads run in parallel on connections of their own and see
// what was committed when they began. Inside either, sql() is the connection to use.
//
// Every statement binds its values; no text from a request ever becomes part of SQL.
class Database {
 public:
  static constexpr int kSchemaVersion = 1;

  // ":memory:" gives a private in-memory database, for tests; its reads then share the write connection.
  explicit Database(const std::filesystem::path& file);
  ~Database();
  Database(const Database&) = delete;
  Database& operator=(const Database&) = delete;

  // The connection of the transaction running on this thread.
  SQLite::Database& sql();
  int schemaVersion();

  // Runs `work` in a write transaction and returns its result once it is committed; rethrows what `work`
  // throws, with its changes rolled back. Not re-entrant.
  template <typename Work>
  auto InTransaction(Work&& work) {
    using Result = decltype(work());
    if constexpr (std::is_void_v<Result>) {
      RunWrite([&] { work(); });
    } else {
      std::optional<Result> result;
      RunWrite([&] { result.emplace(work()); });
      return std::move(*result);
    }
  }

  // Runs `work` in a read transaction. Not re-entrant, and `work` must not write.
  template <typename Work>
  auto Read(Work&& work) {
    using Result = decltype(work());
    if constexpr (std::is_void_v<Result>) {
      RunRead([&] { work(); });
    } else {
      std::optional<Result> result;
      RunRead([&] { result.emplace(work()); });
      return std::move(*result);
    }
  }

 private:
  struct Job {
    std::function<void()> work;
    std::exception_ptr error;
    bool done = false;
    // Woken when the job's group is on disk, or when it is the first to wait and may commit next.
    std::condition_variable wake;
  };

  void RunWrite(std::function<void()> work);
  void RunRead(const std::function<void()>& work);
  void CommitGroup(std::vector<Job*>& group);
  void Upgrade();
  std::unique_ptr<SQLite::Database> Open();

  std::filesystem::path file_;
  bool memory_;
  std::unique_ptr<SQLite::Database> writer_;

  std::mutex writeMutex_;
  std::deque<Job*> pending_;
  bool committing_ = false;

  // Reads share at most this many connections, which bounds their page caches.
  static constexpr int kMaxReaders = 8;
  std::mutex readMutex_;
  std::condition_variable readerFree_;
  std::vector<std::unique_ptr<SQLite::Database>> idleReaders_;
  int readers_ = 0;
};

}  // namespace crankels::backend

/*
 * Puts the database under load from sixteen threads and compares the rows left in the table with a
 * count worked out separately. Some writes throw on purpose after inserting, so both the caller's
 * exception and the rollback can be checked.
 */
#include "backend/database.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <stdexcept>
#include <thread>
#include <vector>

namespace crankels::backend::testing {
namespace {

// Many writers at once: their writes share commits, one that throws is rolled back alone and hears so, the
// others are kept, and every writer returns, also those left waiting when the others have finished.
TEST(DatabaseTest, ConcurrentWritesShareCommitsAndFailAlone) {
  // The process id keeps runs at the same time out of each other's folder.
  const auto folder = std::filesystem::temp_directory_path() / ("crankels-database-" + std::to_string(getpid()));
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  {
    // The inner scope closes the database before its folder is removed.
    Database database(folder / "backend.db");
    database.InTransaction([&] { database.sql().exec("CREATE TABLE marks (writer INTEGER, n INTEGER)"); });
    constexpr int kWriters = 16;
    // Gives the writers unequal work, from 5 writes for the first to 50 for the last, so the
    // longest run on after the others have ended.
    const auto writes = [](int writer) { return 5 + 3 * writer; };
    std::atomic<int> refused{0};
    std::vector<std::thread> writers;
    for (int w = 0; w < kWriters; ++w) {
      writers.emplace_back([&, w] {
        for (int n = 0; n < writes(w); ++n) {
          try {
            database.InTransaction([&] {
              SQLite::Statement insert(database.sql(), "INSERT INTO marks (writer, n) VALUES (?, ?)");
              insert.bind(1, w);
              insert.bind(2, n);
              insert.exec();
              // Throws after the insert, so there is a row to undo. It hits n = 3, 10, 17 and so
              // on.
              if (n % 7 == 3) throw std::runtime_error("refused");
            });
          } catch (const std::runtime_error&) {
            ++refused;
          }
        }
      });
    }
    for (auto& writer : writers) writer.join();
    int kept = 0;
    int failing = 0;
    // Repeats the writers' rule without the database: of 440 writes, 63 fail and 377 are kept.
    for (int w = 0; w < kWriters; ++w) {
      for (int n = 0; n < writes(w); ++n) (n % 7 == 3 ? failing : kept) += 1;
    }
    EXPECT_EQ(refused, failing);
    const auto count = [&](const char* query) {
      return database.Read([&] { return database.sql().execAndGet(query).getInt(); });
    };
    EXPECT_EQ(count("SELECT COUNT(*) FROM marks"), kept);
    EXPECT_EQ(count("SELECT COUNT(*) FROM marks WHERE n % 7 = 3"), 0);
  }
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace crankels::backend::testing

// Measures the backend server on loopback: durable inventory updates per second and board-read latency with
// many players and connections, and the server's peak memory. Prints "name value unit" lines.
//
//   bench_backend [--players N] [--connections N] [--seconds S]
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "backend/events.h"
#include "backend/game_services.h"
#include "backend/service.h"
#include "engine/core/log.h"
#include "online/http/http_transport.h"

// Fills a temporary database in this process, then starts the server binary on that file as a
// child process and drives it over HTTP with one thread per connection. The order matters:
// Populate has returned before the server starts, the health check comes before the guest
// sessions, and their tokens are what both load phases send. The same child serves both phases, so
// its peak memory covers the whole run. The load threads share the failure and update counters,
// which are atomic, and hand over their latency samples by way of joins or a mutex.
extern char** environ;

using namespace crankels;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using nlohmann::json;

namespace {

struct Settings {
  int players = 100000;
  int connections = 64;
  double seconds = 5;
};

// Each option takes the next argument as its value, and the loop bound ensures there is one, so a
// trailing option without a value is ignored. Text that is not a number parses as 0 and is raised
// to the minimum. Later code relies on these minimums: one player gives at least one group to pick
// from, and one connection gives the tokens[0] that the lone board reader uses.
Settings Parse(int argc, char** argv) {
  Settings settings;
  for (int i = 1; i + 1 < argc; ++i) {
    const std::string name = argv[i];
    if (name == "--players") settings.players = std::max(1, std::atoi(argv[++i]));
    if (name == "--connections") settings.connections = std::max(1, std::atoi(argv[++i]));
    if (name == "--seconds") settings.seconds = std::max(0.5, std::atof(argv[++i]));
  }
  return settings;
}

// Wall-clock Unix seconds, because the event's week is derived from them; durations are measured
// with the steady Clock instead.
std::int64_t Now() {
  return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

// Fills a database with players who all have survival progress and a place on this week's survival board, so
// that boards hold full groups of 50. Returns the number of groups.
std::int64_t Populate(const std::filesystem::path& file, int players) {
  backend::ServiceOptions options;
  options.database = file;
  backend::Service service(std::move(options));
  const std::string event = backend::Events::EventId("Survival", backend::Events::WeekOf(Now()));
  // One transaction around all the inserts, so that the database commits once and not once per
  // row.
  service.database().InTransaction([&] {
    auto& sql = service.database().sql();
    SQLite::Statement player(sql, "INSERT INTO players (created) VALUES (?)");
    SQLite::Statement item(sql,
                           "INSERT INTO items (player_id, item_id, properties) VALUES (?, 'items.SurvivalData', ?)");
    SQLite::Statement coins(
        sql, "INSERT INTO currencies (player_id, currency_id, amount) VALUES (?, 'currency.crankelCoins', 100)");
    SQLite::Statement score(sql,
                            "INSERT INTO scores (event_id, player_id, group_number, score, updated, alias, avatar) "
                            "VALUES (?, ?, ?, ?, ?, ?, '1')");
    // A fixed seed gives the same levels and stages on every run, which keeps results comparable.
    std::mt19937 random(7);
    for (int i = 0; i < players; ++i) {
      player.bind(1, Now());
      player.exec();
      // A statement has to be reset after it has run before new values can be bound to it; the
      // same holds for the other three.
      player.reset();
      // Read before the other inserts, which could change the last row id.
      const std::int64_t id = sql.getLastInsertRowid();
      const int level = static_cast<int>(random() % 60);
      const int stage = static_cast<int>(random() % 10);
      item.bind(1, id);
      item.bind(2, json{{"level", std::to_string(level)}, {"stage", std::to_string(stage)}}.dump());
      item.exec();
      item.reset();
      coins.bind(1, id);
      coins.exec();
      coins.reset();
      score.bind(1, event);
      score.bind(2, id);
      // Groups count from 1. With a group size of 50, players 0 to 49 go into group 1 and player
      // 50 opens group 2.
      score.bind(3, static_cast<std::int64_t>(i / backend::Events::kGroupSize + 1));
      // Scored from the same level and stage as the saved progress above, so the two agree.
      score.bind(4, backend::GameServices::ScoreOf({level, stage}));
      score.bind(5, Now());
      score.bind(6, "Player " + std::to_string(id));
      score.exec();
      score.reset();
    }
  });
  // Rounds up, so a partly filled last group counts too: 120 players in groups of 50 give 169 / 50
  // = 3.
  return (players + backend::Events::kGroupSize - 1) / backend::Events::kGroupSize;
}

// Reads VmHWM, the kernel's high-water mark of resident memory, in kB. The 6 skips the "VmHWM:"
// label and atol skips the blanks after it. Gives 0 if the status file or the line is not there,
// as for a process that has exited, so it has to be called while the server runs.
long PeakKilobytes(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmHWM:", 0) == 0) return std::atol(line.c_str() + 6);
  }
  return 0;
}

online::WireResponse Exchange(online::HttpTransport& transport, const std::string& route, const std::string& token,
                              const json& body) {
  online::WireRequest request;
  request.route = route;
  request.token = token;
  request.device = "bench";
  request.body = body.dump();
  return transport.Exchange(request);
}

}  // namespace

int main(int argc, char** argv) {
  Log::SetQuiet(true);
  const Settings settings = Parse(argc, argv);
  // The process id in the name keeps runs at the same time apart, and a folder left under the same
  // id is cleared first.
  const auto folder = std::filesystem::temp_directory_path() / ("crankels-bench-" + std::to_string(getpid()));
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  const auto file = folder / "backend.db";

  const auto setupStart = Clock::now();
  const std::int64_t groups = Populate(file, settings.players);
  const double setupSeconds = std::chrono::duration<double>(Clock::now() - setupStart).count();

  // A port that is free now.
  const unsigned short port = static_cast<unsigned short>(20000 + getpid() % 20000);
  // Looks for the server beside this executable, whatever the working directory is.
  const std::string server = (std::filesystem::read_symlink("/proc/self/exe").parent_path() / "crankels-server");
  std::vector<std::string> arguments = {
      server, "serve", "--db", file.string(), "--listen", "127.0.0.1:" + std::to_string(port), "--threads", "64"};
  std::vector<char*> argvServer;
  // These pointers lead into the strings of `arguments`, which must stay unchanged until the
  // spawn. The list has to end with a null pointer.
  for (auto& argument : arguments) argvServer.push_back(argument.data());
  argvServer.push_back(nullptr);
  pid_t pid = 0;
  if (posix_spawn(&pid, server.c_str(), nullptr, nullptr, argvServer.data(), environ) != 0) {
    std::fprintf(stderr, "bench_backend: could not start %s\n", server.c_str());
    return 1;
  }
  const std::string base = "http://127.0.0.1:" + std::to_string(port);
  {
    online::HttpTransport probe(base);
    const auto deadline = Clock::now() + 10s;
    // The server needs a moment before it listens, so any status but 200 means another try 20 ms
    // later.
    while (Exchange(probe, "health", "", json::object()).status != 200 && Clock::now() < deadline) {
      std::this_thread::sleep_for(20ms);
    }
  }

  // One guest per connection.
  std::vector<std::string> tokens;
  {
    online::HttpTransport transport(base);
    for (int i = 0; i < settings.connections; ++i) {
      const auto answer = Exchange(transport, "session/guest", "", json::object());
      tokens.push_back(json::parse(answer.body).at("token").get<std::string>());
    }
  }

  const std::string event = backend::Events::EventId("Survival", backend::Events::WeekOf(Now()));
  std::atomic<long> failures{0};
  // Reads random groups of the survival board until `end`, adding each read's time in milliseconds.
  const auto readBoards = [&](const std::string& token, unsigned seed, auto end, std::vector<double>& out) {
    online::HttpTransport transport(base);
    std::mt19937 random(seed);
    while (Clock::now() < end) {
      // Gives 1 to `groups`, matching the numbering in Populate.
      const std::int64_t group = 1 + static_cast<std::int64_t>(random() % static_cast<unsigned>(groups));
      const json body = {{"boardId", "event_" + event + "." + std::to_string(group)}, {"start", 0}, {"max", 50}};
      const auto begin = Clock::now();
      const auto answer = Exchange(transport, "boards/read", token, body);
      // Recorded before the status is looked at, so failed reads are among the samples as well.
      out.push_back(std::chrono::duration<double, std::milli>(Clock::now() - begin).count());
      if (answer.status != 200) ++failures;
    }
  };
  // Takes a copy, so sorting leaves the caller's samples in order. With 250 samples and a share of
  // 0.99 the index is 247; the min keeps a share of 1 inside the vector.
  const auto percentile = [](std::vector<double> values, double share) {
    if (values.empty()) return 0.0;
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, static_cast<std::size_t>(static_cast<double>(values.size()) * share))];
  };

  // Durable updates: every connection sends one-coin updates back to back, while one more connection reads
  // boards.
  std::atomic<long> updates{0};
  std::vector<double> underLoad;
  {
    std::vector<std::thread> threads;
    // Adding seconds held as a double gives a time point of another type than Clock::time_point,
    // which is why readBoards takes `end` as auto.
    const auto end = Clock::now() + std::chrono::duration<double>(settings.seconds);
    const auto begin = Clock::now();
    for (int i = 0; i < settings.connections; ++i) {
      // `i` is captured by value because the loop changes it while the threads run. The rest is
      // captured by reference, which holds because the threads are joined before this block ends.
      threads.emplace_back([&, i] {
        online::HttpTransport transport(base);
        for (long n = 0; Clock::now() < end; ++n) {
          // Connection number and counter together make each update id unique within the run.
          const json body = {{"updateId", "bench-" + std::to_string(i) + "-" + std::to_string(n) + "-000000000"},
                             {"currencyChanges", {{"currency.crankelCoins", 1}}}};
          if (Exchange(transport, "inventory/update", tokens[i], body).status == 200) {
            ++updates;
          } else {
            ++failures;
          }
        }
      });
    }
    // Only this thread writes underLoad, and it is read after the join, so it needs no lock.
    threads.emplace_back([&] { readBoards(tokens[0], 99, end, underLoad); });
    for (auto& thread : threads) thread.join();
    // Taken after the joins, since a request begun just before `end` finishes after it and still
    // counts as an update.
    const double elapsed = std::chrono::duration<double>(Clock::now() - begin).count();
    std::printf("backend_updates_per_s %.0f updates/s\n", static_cast<double>(updates) / elapsed);
  }

  // Board reads of random groups, from every connection at once.
  std::vector<double> latencies;
  {
    std::mutex mutex;
    std::vector<std::thread> threads;
    const auto end = Clock::now() + std::chrono::duration<double>(settings.seconds);
    for (int i = 0; i < settings.connections; ++i) {
      threads.emplace_back([&, i] {
        // Each thread gathers its own samples and merges them once at the end, so waiting for the
        // lock never falls between two timed reads.
        std::vector<double> mine;
        readBoards(tokens[i], static_cast<unsigned>(i), end, mine);
        std::lock_guard lock(mutex);
        latencies.insert(latencies.end(), mine.begin(), mine.end());
      });
    }
    for (auto& thread : threads) thread.join();
  }
  std::printf("backend_board_read_p99_ms %.2f ms\n", percentile(underLoad, 0.99));
  std::printf("backend_board_read_all_connections_p99_ms %.2f ms\n", percentile(latencies, 0.99));
  std::printf("backend_board_reads_per_s %.0f reads/s\n", static_cast<double>(latencies.size()) / settings.seconds);
  // Has to come before the SIGTERM below, while the server's memory figures can still be read.
  std::printf("backend_server_peak_mb %.1f MB\n", static_cast<double>(PeakKilobytes(pid)) / 1024.0);
  std::printf("backend_players %d players\n", settings.players);
  std::printf("backend_setup_s %.1f s\n", setupSeconds);
  std::printf("backend_failed_requests %ld requests\n", failures.load());

  kill(pid, SIGTERM);
  // Waits until the server has exited, so its database is no longer in use when the folder is
  // removed.
  waitpid(pid, nullptr, 0);
  std::filesystem::remove_all(folder);
  return 0;
}

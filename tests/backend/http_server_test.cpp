/*
 * Drives an HttpServer over real loopback sockets with hand-written HTTP text, so requests can be
 * malformed, oversized or left unfinished. The fixture puts a Service and a server on top of it
 * before each test. Post composes a request, Exchange sends it on a new connection and gathers the
 * raw answer, and the tests search that text for a status line or a JSON key. The last test swaps
 * in a database file, so that a second SQLite connection can hold the write lock while the server
 * works.
 */
#include "backend/server/http_server.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <ctime>
#include <nlohmann/json.hpp>
#include <thread>

#include "process.h"

namespace crankels::backend::testing {
namespace {

using namespace std::chrono_literals;

// Raw exchanges with the server on loopback: what a broken or hostile client may send.
class HttpServerTest : public ::testing::Test {
 protected:
  void SetUp() override { Serve(":memory:", 2); }

  // Replaces whatever the fixture is running, so a test can call it again after SetUp to get
  // another database or thread count.
  void Serve(const std::filesystem::path& database, int threads) {
    // The server was built on *service, so it has to be destroyed before the service is.
    server.reset();
    service.reset();
    ServiceOptions options;
    options.database = database;
    service = std::make_unique<Service>(std::move(options));
    ServerOptions serverOptions;
    // With port 0 the system picks a free port; Exchange asks server->port() for the real one.
    serverOptions.port = 0;
    serverOptions.threads = threads;
    serverOptions.requestTimeout = 400ms;
    server = std::make_unique<HttpServer>(*service, serverOptions);
    server->Start();
  }

  // Sends `text`, then reads until the server closes or `limit` passes; returns what came back.
  std::string Exchange(const std::string& text, std::chrono::milliseconds limit = 3000ms) {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(server->port());
    EXPECT_EQ(connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    // Each recv gives up after 100 ms with -1, which neither branch of the loop handles, so the
    // loop goes round and looks at the deadline even when the server stays silent.
    timeval timeout{0, 100000};
    setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
    (void)!send(fd, text.data(), text.size(), MSG_NOSIGNAL);
    std::string answer;
    const auto deadline = std::chrono::steady_clock::now() + limit;
    char buffer[4096];
    while (std::chrono::steady_clock::now() < deadline) {
      const ssize_t n = recv(fd, buffer, sizeof buffer, 0);
      if (n == 0) break;
      if (n > 0) answer.append(buffer, static_cast<std::size_t>(n));
    }
    close(fd);
    return answer;
  }

  // Content-Length is computed from the body, so the framing is right whatever the body holds.
  // Connection: close is what lets Exchange return before its limit. A non-empty extra must be
  // whole header lines ending in \r\n, because Content-Length follows it directly.
  static std::string Post(const std::string& route, const std::string& body, const std::string& extra = "") {
    return "POST /v1/" + route + " HTTP/1.1\r\nHost: x\r\nConnection: close\r\nContent-Type: application/json\r\n" +
           extra + "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
  }

  std::unique_ptr<Service> service;
  std::unique_ptr<HttpServer> server;
};

TEST_F(HttpServerTest, AnswersHealthAndRequests) {
  EXPECT_NE(Exchange("GET /health HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n").find("200 OK"), std::string::npos);
  const std::string guest = Exchange(Post("session/guest", "{}"));
  EXPECT_NE(guest.find("200 OK"), std::string::npos);
  EXPECT_NE(guest.find("\"token\""), std::string::npos);
}

TEST_F(HttpServerTest, RefusesBadRequestsWithAReasonOrACloseAndKeepsServing) {
  struct Case {
    std::string request;
    std::string expect;  // the status line's start, or "" for a closed connection
  };
  const std::vector<Case> cases = {
      {Post("inventory/read", "{}"), "HTTP/1.1 401"},
      {Post("inventory/read", "{}", "Authorization: Bearer nonsense\r\n"), "HTTP/1.1 401"},
      {Post("no/such", "{}"), "HTTP/1.1 404"},
      {"GET /v1/inventory/read HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n", "HTTP/1.1 405"},
      {"GET /elsewhere HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n", "HTTP/1.1 404"},
      {Post("session/guest", std::string(100 * 1024, 'x')), "HTTP/1.1 413"},
      {"POST /v1/session/guest HTTP/1.1\r\nHost: x\r\nX-Long: " + std::string(20000, 'a') + "\r\n\r\n", "HTTP/1.1 431"},
      {"\x16\x03\x01 not http at all\r\n\r\n", ""},
  };
  for (const auto& c : cases) {
    const std::string answer = Exchange(c.request);
    if (c.expect.empty()) {
      // Nothing at all or some error text both pass here; only an answer containing 200 fails.
      EXPECT_EQ(answer.find("200"), std::string::npos) << c.request.substr(0, 40);
    } else {
      // rfind with position 0 matches only at the very start, so a status quoted later in the
      // answer does not count.
      EXPECT_EQ(answer.rfind(c.expect, 0), 0u) << c.request.substr(0, 40) << " gave " << answer.substr(0, 40);
      EXPECT_NE(answer.find("\"reason\""), std::string::npos);
    }
  }
  EXPECT_NE(Exchange(Post("session/guest", "{}")).find("200 OK"), std::string::npos);
}

TEST_F(HttpServerTest, ClosesASlowRequest) {
  // Ten body bytes are announced and one is sent, so the request never completes. Exchange would
  // go on reading for 5000 ms; ending within 2000 ms shows that the server closed the connection.
  const auto begin = std::chrono::steady_clock::now();
  const std::string answer =
      Exchange("POST /v1/session/guest HTTP/1.1\r\nHost: x\r\nContent-Length: 10\r\n\r\n{", 5000ms);
  EXPECT_EQ(answer, "");
  EXPECT_LT(std::chrono::steady_clock::now() - begin, 2000ms) << "closed after the request timeout";
}

// A write that waits for the disk holds none of the threads that serve reads: here the database is locked from
// outside, so the only writer's thread waits, and a board read is still answered at once.
TEST_F(HttpServerTest, AnswersReadsWhileAWriteWaits) {
  const auto folder = std::filesystem::temp_directory_path() / ("crankels-http-" + std::to_string(getpid()));
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  // The lock below comes from a second connection, which needs a file to open. With one thread, a
  // write that blocked it would hold up the read as well.
  Serve(folder / "backend.db", 1);
  const std::string guest = Exchange(Post("session/guest", "{}"));
  const std::string token =
      nlohmann::json::parse(guest.substr(guest.find("\r\n\r\n") + 4)).at("token").get<std::string>();
  const std::string signIn = "Authorization: Bearer " + token + "\r\n";

  SQLite::Database lock((folder / "backend.db").string(), SQLite::OPEN_READWRITE);
  // BEGIN IMMEDIATE takes SQLite's write lock at once, without writing anything, and keeps it
  // until the ROLLBACK.
  lock.exec("BEGIN IMMEDIATE");
  std::atomic<bool> updated{false};
  std::string update;
  std::thread writer([&] {
    // The string is read by the test only after join, so it needs no lock; the flag is read while
    // the thread runs and is atomic for that reason.
    update =
        Exchange(Post("inventory/update",
                      R"({"updateId":"waiting-update-0001","currencyChanges":{"currency.crankelCoins":5}})", signIn),
                 10000ms);
    updated = true;
  });
  // Gives the update time to reach the lock before the read is timed.
  std::this_thread::sleep_for(200ms);
  const std::string board = "event_" + Events::EventId("Survival", Events::WeekOf(std::time(nullptr))) + ".1";
  const auto begin = std::chrono::steady_clock::now();
  const std::string read =
      Exchange(Post("boards/read", R"({"boardId":")" + board + R"(","start":0,"max":50})", signIn));
  EXPECT_LT(std::chrono::steady_clock::now() - begin, 2000ms);
  EXPECT_EQ(read.rfind("HTTP/1.1 200", 0), 0u) << read.substr(0, 80);
  EXPECT_FALSE(updated) << "the update waited for the lock";
  // Must come before join, since the update cannot commit while the lock is held.
  lock.exec("ROLLBACK");
  writer.join();
  EXPECT_EQ(update.rfind("HTTP/1.1 200", 0), 0u) << update.substr(0, 80);
  // The service works on the database file, so both are gone before the folder is removed.
  server.reset();
  service.reset();
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace crankels::backend::testing

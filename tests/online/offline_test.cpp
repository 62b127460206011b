/*
 * Checks how a client behaves without a reachable backend, and which addresses the HTTP transport
 * accepts. The main test starts a client against a port where nothing listens, then opens a server
 * on that same port and waits for the client to find it without being told. It ends by switching
 * connectivity off while the server still runs.
 */
#include <thread>

#include "client_fixture.h"

namespace crankels::online::testing {
namespace {

using std::chrono::steady_clock;

// A port that nothing listens on: taken from a server that is gone again.
unsigned short FreePort(backend::Service& service) {
  backend::ServerOptions options;
  options.port = 0;
  backend::HttpServer probe(service, options);
  // The port is readable without starting the server, and the probe is destroyed on return, which
  // frees the number for later use.
  return probe.port();
}

TEST(OfflineTest, StartsWithinThreeSecondsWhenTheServerIsDownAndReconnectsByItself) {
  const auto folder = std::filesystem::temp_directory_path() / ("crankels-offline-" + std::to_string(getpid()));
  std::filesystem::remove_all(folder);
  auto service = backend::EmbeddedTransport::OpenFolder(folder / "backend");
  const unsigned short port = FreePort(*service);

  ClientOptions options;
  options.sessionFile = folder / "session.json";
  // A short interval leaves room for many tries within the five seconds allowed below: about 25 at
  // 200 ms each.
  options.reconnectInterval = std::chrono::milliseconds(200);
  Client client(std::make_unique<HttpTransport>("http://127.0.0.1:" + std::to_string(port)), options);
  std::vector<bool> changes;
  std::mutex mutex;
  client.SetConnectivityListener([&](bool connected) {
    // The listener may be called from another thread than the test's, so the list is guarded on
    // both sides.
    std::lock_guard lock(mutex);
    changes.push_back(connected);
  });

  const auto begin = steady_clock::now();
  const auto started = Wait<Done>([&](auto reply) { client.Start(reply); });
  EXPECT_LT(steady_clock::now() - begin, std::chrono::seconds(3));
  ASSERT_FALSE(started.ok());
  EXPECT_TRUE(started.failure().answerLost());
  // A failed start still counts as started: the client stays usable and keeps trying, with player
  // id 0 until a guest exists.
  EXPECT_TRUE(client.IsStarted());
  EXPECT_FALSE(client.Connected());
  EXPECT_EQ(client.CurrentUser().playerId, 0);

  const auto offline = Wait<Inventory>([&](auto reply) { client.ReadInventory(reply); });
  ASSERT_FALSE(offline.ok());
  EXPECT_EQ(offline.failure().kind, FailureKind::Offline);

  backend::ServerOptions serverOptions;
  // The client's address is fixed at construction, so the server has to come up on exactly the
  // port probed earlier.
  serverOptions.port = port;
  backend::HttpServer server(*service, serverOptions);
  server.Start();
  const auto deadline = steady_clock::now() + std::chrono::seconds(5);
  while (!client.Connected() && steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  ASSERT_TRUE(client.Connected());
  const auto inventory = Wait<Inventory>([&](auto reply) { client.ReadInventory(reply); });
  EXPECT_TRUE(inventory.ok());
  EXPECT_GT(client.CurrentUser().playerId, 0) << "the guest is made once the backend is reachable";
  {
    std::lock_guard lock(mutex);
    EXPECT_EQ(changes, std::vector<bool>({true})) << "the failed start reported no change from offline";
  }

  client.DisableConnectivity();
  EXPECT_FALSE(client.Connected());
  // The server is still up, so this refusal comes from the client's own switch and not from the
  // network.
  EXPECT_EQ(Wait<Inventory>([&](auto reply) { client.ReadInventory(reply); }).failure().kind, FailureKind::Offline);
  server.Stop();
  std::filesystem::remove_all(folder);
}

TEST(OfflineTest, PlainHttpIsOnlyForLoopback) {
  EXPECT_NO_THROW(HttpTransport("http://127.0.0.1:8080"));
  EXPECT_NO_THROW(HttpTransport("http://localhost:8080/"));
  EXPECT_NO_THROW(HttpTransport("https://backend.example.org"));
  EXPECT_THROW(HttpTransport("http://backend.example.org"), std::invalid_argument);
  EXPECT_THROW(HttpTransport("ftp://127.0.0.1"), std::invalid_argument);
  EXPECT_THROW(HttpTransport("not a url"), std::invalid_argument);
}

}  // namespace
}  // namespace crankels::online::testing

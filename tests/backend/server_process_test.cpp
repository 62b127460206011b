/*
 * Runs the real crankels-server program as a child process and talks to it through the game's
 * online client over HTTP. The fixture gives each test its own folder and port; Serve starts the
 * program on them and returns once it answers health requests, and NewClient makes clients for the
 * same address. The client replies through callbacks, which Wait turns into blocking calls. The
 * tests then end the server by a signal and look at its exit status or at the database file it
 * leaves behind.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <future>
#include <map>

#include "backend/service.h"
#include "online/client.h"
#include "online/http/http_transport.h"
#include "process.h"

namespace crankels::backend::testing {
namespace {

using namespace std::chrono_literals;

class ServerProcessTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test's name keep parallel runs and other tests out of this folder.
    folder = std::filesystem::temp_directory_path() / ("crankels-server-" + std::to_string(getpid()) + "-" +
                                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    port = FreePort();
  }
  void TearDown() override { std::filesystem::remove_all(folder); }

  // The caller owns the returned process, and its destructor kills a server that is still running.
  // The pointer is set even when the server did not come up, so a test may use it without a null
  // check.
  std::unique_ptr<Process> Serve(std::vector<std::string> extra = {}) {
    std::vector<std::string> arguments = {(ProgramFolder() / "crankels-server").string(),
                                          "serve",
                                          "--db",
                                          (folder / "backend.db").string(),
                                          "--listen",
                                          "127.0.0.1:" + std::to_string(port)};
    arguments.insert(arguments.end(), extra.begin(), extra.end());
    auto process = std::make_unique<Process>(arguments);
    EXPECT_TRUE(process->running());
    online::HttpTransport health(Base());
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    while (std::chrono::steady_clock::now() < deadline) {
      online::WireRequest request;
      request.route = "health";
      request.timeout = 500ms;
      // While the program is still starting, an exchange does not give 200, and the loop tries
      // again until the 10 seconds are over.
      if (health.Exchange(request).status == 200) return process;
      std::this_thread::sleep_for(20ms);
    }
    // An ASSERT macro returns without a value and cannot be used in a function that returns one,
    // so the failure is recorded and the test goes on.
    ADD_FAILURE() << "the server did not come up";
    return process;
  }

  std::string Base() const { return "http://127.0.0.1:" + std::to_string(port); }

  // The session name becomes a file in the test's folder, so clients that should be different
  // players need different names.
  std::unique_ptr<online::Client> NewClient(const std::string& session) {
    online::ClientOptions options;
    options.sessionFile = folder / session;
    return std::make_unique<online::Client>(std::make_unique<online::HttpTransport>(Base()), options);
  }

  // T appears only in the result, so callers have to name it. The promise is shared with the
  // callback: a reply that arrives after the 15 seconds still finds it alive. The callback may run
  // once only, as a second set_value throws.
  template <typename T, typename Call>
  static online::Outcome<T> Wait(Call call) {
    auto promise = std::make_shared<std::promise<online::Outcome<T>>>();
    auto future = promise->get_future();
    call([promise](online::Outcome<T> outcome) { promise->set_value(std::move(outcome)); });
    if (future.wait_for(15s) != std::future_status::ready) {
      return online::Failure{online::FailureKind::Timeout, "test timeout"};
    }
    return future.get();
  }

  std::filesystem::path folder;
  unsigned short port = 0;
};

TEST_F(ServerProcessTest, StopsCleanlyOnSigterm) {
  auto server = Serve();
  server->Signal(SIGTERM);
  // Process::Wait gives -1 for a death by signal, so 0 means that the server handled SIGTERM and
  // exited by itself.
  EXPECT_EQ(server->Wait(5s), 0);
}

TEST_F(ServerProcessTest, AcknowledgedUpdatesSurviveSigkillUnderLoad) {
  auto server = Serve();
  constexpr int kClients = 8;
  std::vector<std::unique_ptr<online::Client>> clients;
  for (int i = 0; i < kClients; ++i) {
    clients.push_back(NewClient("session-" + std::to_string(i) + ".json"));
    ASSERT_TRUE(Wait<online::Done>([&](auto reply) { clients.back()->Start(reply); }).ok());
  }
  // Each client sends one-coin updates back to back and counts the acknowledged ones.
  std::vector<std::atomic<int>> acknowledged(kClients);
  std::atomic<bool> stop{false};
  std::vector<std::thread> load;
  for (int i = 0; i < kClients; ++i) {
    load.emplace_back([&, i] {
      for (int n = 0; !stop; ++n) {
        online::InventoryUpdate update;
        // Differs for each client and round, as in load-3-12-0000000000, so no update is taken for
        // a repeat of another. The zeros keep the id long even when the numbers are small.
        update.updateId = "load-" + std::to_string(i) + "-" + std::to_string(n) + "-0000000000";
        update.currencyChanges["currency.crankelCoins"] = 1;
        // Wait blocks until the reply, so each client has at most one update under way, and the
        // count below grows only after an acknowledgement. The first failure, normally the killed
        // server, ends the thread.
        if (!Wait<online::Done>([&](auto reply) { clients[i]->UpdateInventory(update, reply); }).ok()) break;
        ++acknowledged[i];
      }
    });
  }
  std::this_thread::sleep_for(700ms);
  // SIGKILL cannot be caught, so the server gets no chance to finish or flush anything.
  server->Signal(SIGKILL);
  // The status does not matter here; the call makes sure that the process is gone before its
  // database is opened below.
  server->Wait(5s);
  stop = true;
  for (auto& thread : load) thread.join();

  std::map<std::int64_t, int> expected;
  int total = 0;
  for (int i = 0; i < kClients; ++i) {
    expected[clients[i]->CurrentUser().playerId] = acknowledged[i];
    total += acknowledged[i];
  }
  clients.clear();
  // With no acknowledged update the comparisons below would prove nothing.
  EXPECT_GT(total, 0);
  ServiceOptions options;
  options.database = folder / "backend.db";
  Service reopened(std::move(options));
  for (const auto& [player, count] : expected) {
    // Reads the stored inventory directly, without a server or a session.
    const auto inventory = reopened.database().InTransaction([&] { return reopened.inventory().Load(player); });
    const auto found = inventory.currencies.find("currency.crankelCoins");
    const std::int64_t coins = found == inventory.currencies.end() ? 0 : found->second;
    // The one update in flight when the server died may or may not have been committed.
    EXPECT_GE(coins, count) << "player " << player;
    // With 41 acknowledged updates, 41 or 42 coins are right: fewer means a lost update, more
    // means one applied twice.
    EXPECT_LE(coins, count + 1) << "player " << player;
  }
}

TEST_F(ServerProcessTest, PasswordResetThroughAnSmtpServer) {
  if (std::system("/usr/bin/python3 -c 'import aiosmtpd' 2>/dev/null") != 0) {
    GTEST_SKIP() << "python3-aiosmtpd is not installed";
  }
  const unsigned short smtpPort = FreePort();
  const auto maildir = folder / "maildir";
  // The Mailbox handler stores each mail as a file under maildir, where the test can read it. The
  // process is killed when this object goes out of scope.
  Process smtp({"/usr/bin/python3", "-m", "aiosmtpd", "-n", "-l", "127.0.0.1:" + std::to_string(smtpPort), "-c",
                "aiosmtpd.handlers.Mailbox", maildir.string()});
  ASSERT_TRUE(WaitForPort(smtpPort, 10s)) << "the mail server did not come up";
  auto server = Serve({"--smtp", "smtp://127.0.0.1:" + std::to_string(smtpPort)});
  auto phone = NewClient("phone.json");
  ASSERT_TRUE(Wait<online::Done>([&](auto reply) { phone->Start(reply); }).ok());
  ASSERT_TRUE(
      Wait<online::UserInfo>([&](auto reply) { phone->RegisterEmail("ada@example.org", "correct horse", reply); }));

  const auto asked = Wait<online::Done>([&](auto reply) { phone->RequestPasswordCode("ada@example.org", reply); });
  ASSERT_TRUE(asked.ok()) << asked.failure().reason;
  std::string code;
  // The folder is read once, without waiting, so the mail has to be delivered by the time the
  // request for the code is acknowledged.
  for (const auto& entry : std::filesystem::recursive_directory_iterator(maildir)) {
    if (!entry.is_regular_file()) continue;
    std::ifstream in(entry.path());
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (const auto at = text.find("code to set a new password is "); at != std::string::npos) {
      // The searched phrase is 30 characters long, its last space included, and the six characters
      // after it are the code.
      code = text.substr(at + 30, 6);
    }
  }
  ASSERT_EQ(code.size(), 6u);
  ASSERT_TRUE(Wait<online::Done>([&](auto reply) { phone->ConfirmPasswordCode(code, "a new password", reply); }));
  // A second client with its own session file, so the login depends on the new password and not on
  // the phone's session.
  auto tablet = NewClient("tablet.json");
  ASSERT_TRUE(Wait<online::Done>([&](auto reply) { tablet->Start(reply); }).ok());
  EXPECT_TRUE(
      Wait<online::SessionToken>([&](auto reply) { tablet->LogIn("ada@example.org", "a new password", reply); }));
  server->Signal(SIGTERM);
  EXPECT_EQ(server->Wait(5s), 0);
}

}  // namespace
}  // namespace crankels::backend::testing

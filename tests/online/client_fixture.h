/*
 * Runs clients against a real backend kept in a temporary folder, so one test body covers both the
 * in-process and the HTTP route. SetUp opens the service and, for Http, puts a server in front of
 * it; Started then makes clients on the route the parameter picks. Wait turns a callback request
 * into a blocking one, which lets tests read top to bottom.
 */
#pragma once
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>
#include <memory>
#include <string>

#include "backend/embedded/embedded_transport.h"
#include "backend/server/http_server.h"
#include "backend/service.h"
#include "online/client.h"
#include "online/http/http_transport.h"

namespace crankels::online::testing {

enum class Way { Embedded, Http };

inline std::string WayName(const ::testing::TestParamInfo<Way>& info) {
  return info.param == Way::Embedded ? "Embedded" : "Http";
}

// Waits for the one reply of a request; fails the test after 15 seconds.
template <typename T, typename Call>
Outcome<T> Wait(Call call) {
  // Shared ownership keeps the lambda copyable and the promise alive if a reply arrives after the
  // wait has given up.
  auto promise = std::make_shared<std::promise<Outcome<T>>>();
  auto future = promise->get_future();
  call([promise](Outcome<T> outcome) { promise->set_value(std::move(outcome)); });
  if (future.wait_for(std::chrono::seconds(15)) != std::future_status::ready) {
    ADD_FAILURE() << "no reply in time";
    return Failure{FailureKind::Timeout, "test timeout"};
  }
  return future.get();
}

// One backend in a temporary folder, reached by clients either way: in process, or over HTTP on loopback.
class ClientTest : public ::testing::TestWithParam<Way> {
 protected:
  void SetUp() override {
    // A parameterized test's name contains a slash, as in "PasswordResetByMailedCode/Http", so
    // this path is two levels deep and needs create_directories.
    folder = std::filesystem::temp_directory_path() / ("crankels-online-" + std::to_string(getpid()) + "-" +
                                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    service = backend::EmbeddedTransport::OpenFolder(folder / "backend");
    if (GetParam() == Way::Http) {
      backend::ServerOptions options;
      // Port 0 lets the system pick a free port; MakeTransport asks the server for the real
      // number.
      options.port = 0;
      options.threads = 2;
      server = std::make_unique<backend::HttpServer>(*service, options);
      server->Start();
    }
  }

  void TearDown() override {
    // Users go before what they use: clients, then the server built on the service, then the
    // service, and last its files.
    clients.clear();
    server.reset();
    service.reset();
    std::filesystem::remove_all(folder);
  }

  std::unique_ptr<Transport> MakeTransport() {
    if (GetParam() == Way::Embedded) return std::make_unique<backend::EmbeddedTransport>(service);
    return std::make_unique<HttpTransport>("http://127.0.0.1:" + std::to_string(server->port()));
  }

  // A started client whose sign-in is kept in `session` (a file name in the test folder).
  Client& Started(const std::string& session) {
    ClientOptions options;
    options.sessionFile = folder / session;
    // The vector holds pointers, so references returned earlier stay valid as more clients are
    // added.
    clients.push_back(std::make_unique<Client>(MakeTransport(), options));
    Client& client = *clients.back();
    EXPECT_TRUE(Wait<Done>([&](auto reply) { client.Start(reply); }).ok());
    return client;
  }

  // The code in the newest mail of the outbox.
  std::string LastCode() {
    std::filesystem::path newest;
    for (const auto& entry : std::filesystem::directory_iterator(folder / "backend" / "outbox")) {
      // Newest means the greatest file name; file times play no part.
      if (newest.empty() || entry.path().filename() > newest.filename()) newest = entry.path();
    }
    std::ifstream in(newest);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const auto at = text.find(" is ");
    // The four skipped characters are " is " itself: in "Code is 123456" it is found at 4 and the
    // code starts at 8. Without a match the result is empty.
    return at == std::string::npos ? "" : text.substr(at + 4, 6);
  }

  std::filesystem::path folder;
  std::shared_ptr<backend::Service> service;
  std::unique_ptr<backend::HttpServer> server;
  std::vector<std::unique_ptr<Client>> clients;
};

}  // namespace crankels::online::testing

/*
 * Gives each test a complete backend inside the process, reached through the same Handle call for
 * every request. The test holds the clock and the outbox itself, so both outlive a backend that is
 * reopened with Open.
 */
#pragma once
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "backend/service.h"

namespace crankels::backend::testing {

// Keeps every mail instead of sending it, and can be told to fail.
class CapturingMailer final : public Mailer {
 public:
  // Owned jointly by the test and the mailer, because the service takes the mailer over and
  // destroys it. The mutex covers both the list and its reading in LastCode.
  struct Shared {
    std::mutex mutex;
    std::vector<Mail> sent;
    bool fail = false;
  };
  explicit CapturingMailer(std::shared_ptr<Shared> shared) : shared_(std::move(shared)) {}
  bool Send(const Mail& mail) override {
    std::lock_guard lock(shared_->mutex);
    if (shared_->fail) return false;
    shared_->sent.push_back(mail);
    return true;
  }

 private:
  std::shared_ptr<Shared> shared_;
};

// A backend on a private in-memory database with a clock the test moves, and requests as JSON.
class BackendTest : public ::testing::Test {
 protected:
  // A Monday noon, week 2920 of the events.
  static constexpr std::int64_t kStart = 4 * 86400 + 2920 * 7 * 86400 + 12 * 3600;

  void SetUp() override { Open(true); }

  void Open(bool withMail, std::string file = ":memory:") {
    // The old backend is destroyed before the new one is built, so a database file is never open
    // in both. The clock and the captured mail carry over.
    service.reset();
    ServiceOptions options;
    options.database = std::move(file);
    if (withMail) options.mailer = std::make_unique<CapturingMailer>(mail);
    options.now = [this] { return now.load(); };
    service = std::make_unique<Service>(std::move(options));
  }

  struct Reply {
    int status;
    nlohmann::json body;
  };

  Reply Send(const std::string& route, const std::string& token, const nlohmann::json& body,
             const std::string& device = "device-one") {
    // The peer is the same for every request, so limits counted per address add up across tokens
    // and devices.
    const Answer answer = service->Handle({route, token, device, "peer", body.dump()});
    return {answer.status, nlohmann::json::parse(answer.body)};
  }

  // Sends and expects success.
  nlohmann::json Ok(const std::string& route, const std::string& token, const nlohmann::json& body = {},
                    const std::string& device = "device-one") {
    // A body left out is JSON null, which is sent as an empty object.
    Reply reply = Send(route, token, body.is_null() ? nlohmann::json::object() : body, device);
    EXPECT_EQ(reply.status, 200) << route << ": " << reply.body.dump();
    return reply.body;
  }

  std::string Guest() { return Ok("session/guest", "")["token"]; }

  std::string LastCode() {
    std::lock_guard lock(mail->mutex);
    if (mail->sent.empty()) return "";
    const std::string& body = mail->sent.back().body;
    const auto at = body.find(" is ");
    return body.substr(at + 4, 6);
  }

  std::int64_t Currency(const std::string& token, const std::string& id) {
    const auto inventory = Ok("inventory/read", token)["inventory"];
    // A currency the player has never held is missing from the inventory and counts as 0.
    return inventory["currencies"].value(id, std::int64_t{0});
  }

  // Day 0 of the Unix clock was a Thursday, so the 4 days in kStart lead to a Monday. Tests only
  // add seconds to this value.
  std::atomic<std::int64_t> now{kStart};
  std::shared_ptr<CapturingMailer::Shared> mail = std::make_shared<CapturingMailer::Shared>();
  // Declared last and so destroyed first, while the clock its callback reads still exists.
  std::unique_ptr<Service> service;
};

}  // namespace crankels::backend::testing

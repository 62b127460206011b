#pragma once
#include <cstdint>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>

#include "backend/caller.h"
#include "backend/database.h"
#include "backend/mailer.h"
#include "backend/rate_limiter.h"

namespace crankels::backend {

// Players, their sign-ins, e-mail accounts and public stats.
//
// A player begins as a guest with a sign-in and nothing else; registering gives the guest an e-mail and a
// password. A log-in hands out a new sign-in of the account's player. Mailed codes are random, bound to the
// device that asked, single-use, good for 15 minutes and 5 tries; a password reset ends every other sign-in of
// the account. Log-ins and code requests are rate-limited per e-mail, device and peer.
//
// Each operation takes the request's JSON body and answers a JSON body, or throws ApiError and changes nothing
// (a wrong code still uses up one of its tries).
class Accounts {
 public:
  using Now = std::function<std::int64_t()>;

  static constexpr std::int64_t kCodeSeconds = 15 * 60;
  static constexpr int kCodeTries = 5;

  // Without a mailer, code requests are refused.
  Accounts(Database& database, RateLimiter& limits, Mailer* mailer, Now now);

  nlohmann::json Guest(const Caller& caller);
  // The player of a sign-in, or ApiError 401.
  std::int64_t Authenticate(const std::string& token);
  nlohmann::json Resume(const Caller& caller);
  nlohmann::json Register(const Caller& caller, const nlohmann::json& body);
  nlohmann::json LogIn(const Caller& caller, const nlohmann::json& body);
  nlohmann::json RequestPasswordCode(const Caller& caller, const nlohmann::json& body);
  nlohmann::json ResetPassword(const Caller& caller, const nlohmann::json& body);
  nlohmann::json RequestEmailCode(const Caller& caller, const nlohmann::json& body);
  nlohmann::json ChangeEmail(const Caller& caller, const nlohmann::json& body);

  nlohmann::json ReadStats(const Caller& caller, const nlohmann::json& body);
  nlohmann::json WriteStats(const Caller& caller, const nlohmann::json& body);

  // The wire form of a player: {"playerId", "email", "registered"}. Inside a transaction.
  nlohmann::json UserOf(std::int64_t playerId);

  // Makes a guest player without a sign-in, in the caller's transaction; for set-up tools and the bench.
  std::int64_t CreatePlayer();

 private:
  enum class CodeCheck { Match, Wrong, None };

  std::string NewSession(std::int64_t playerId);
  void CheckRate(const std::string& what, const Caller& caller, const std::string& email, int perEmail, int perDevice,
                 int perPeer);
  std::string CheckedDevice(const Caller& caller);
  void SendCode(std::int64_t playerId, const std::string& purpose, const std::string& device,
                const std::string& address, const std::string& newEmail);
  // Inside a transaction: finds the device's live code of `purpose` (for `playerId` when not 0) and checks it,
  // using up a try when it is wrong.
  CodeCheck CheckCode(const std::string& purpose, const std::string& device, std::int64_t playerId,
                      const std::string& code, std::int64_t* codePlayer, std::string* newEmail);
  const std::string& DummyHash();

  Database& db_;
  RateLimiter& limits_;
  Mailer* mailer_;
  Now now_;
  std::string dummyHash_;
};

}  // namespace crankels::backend

#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "backend/accounts.h"
#include "backend/announcements.h"
#include "backend/database.h"
#include "backend/events.h"
#include "backend/game_services.h"
#include "backend/inventory.h"
#include "backend/mailer.h"
#include "backend/rate_limiter.h"

namespace crankels::backend {

struct ServiceOptions {
  std::filesystem::path database;     // ":memory:" for a private in-memory one
  std::unique_ptr<Mailer> mailer;     // none: requests for a code are refused
  std::function<std::int64_t()> now;  // seconds since 1970; empty: the system clock
  std::size_t maxBodyBytes = 64 * 1024;
};

// One request as it arrives, whichever way it came: its route ("inventory/read"), the sign-in, the device id,
// the network peer and a JSON body.
struct Call {
  std::string route;
  std::string token;
  std::string device;
  std::string peer;
  std::string body;
};

struct Answer {
  int status = 200;
  std::string body;  // a JSON object; a refusal is {"reason": "..."}
};

// The backend: every request of the wire protocol, on one database. Handle is thread-safe and never throws; a
// malformed, oversized or unauthorised request gets a 4xx answer with a reason and changes nothing.
class Service {
 public:
  explicit Service(ServiceOptions options);
  ~Service();
  Service(const Service&) = delete;
  Service& operator=(const Service&) = delete;

  Answer Handle(const Call& call);

  // Whether a request on `route` may write, and so wait for its commit to reach the disk; the others only read
  // and end quickly.
  static bool Writes(std::string_view route);

  Database& database() { return database_; }
  Accounts& accounts() { return accounts_; }
  Inventory& inventory() { return inventory_; }
  Events& events() { return events_; }
  Announcements& announcements() { return announcements_; }

 private:
  std::function<std::int64_t()> now_;
  std::unique_ptr<Mailer> mailer_;
  std::size_t maxBodyBytes_;
  Database database_;
  RateLimiter limits_;
  Accounts accounts_;
  Inventory inventory_;
  Events events_;
  Announcements announcements_;
  GameServices services_;
};

}  // namespace crankels::backend

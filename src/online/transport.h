#pragma once
#include <chrono>
#include <string>

namespace crankels::online {

// One exchange with the backend: a named request with a JSON body, sent with the caller's sign-in.
struct WireRequest {
  std::string route;   // "inventory/read", "accounts/login", ...
  std::string token;   // empty when not signed in; a secret
  std::string device;  // the device's id, which binds mailed codes to the device that asked
  std::string body;    // a JSON object
  std::chrono::milliseconds timeout{10000};
};

// status 0 means no answer came (unreachable, or `timedOut`); otherwise an HTTP-like status and a JSON body.
struct WireResponse {
  int status = 0;
  bool timedOut = false;
  std::string body;
};

// Carries wire requests to a backend. Exchange blocks until the answer or the timeout; the client calls it
// only from its own worker thread, one request at a time.
class Transport {
 public:
  virtual ~Transport() = default;
  virtual WireResponse Exchange(const WireRequest& request) = 0;
};

}  // namespace crankels::online

#pragma once
#include <cstdint>
#include <string>

namespace crankels::backend {

// Who sent a request: the signed-in player (0 when the request needs none), the device id the client sends and
// the network peer, which rate limits use.
struct Caller {
  std::int64_t playerId = 0;
  std::string token;  // the sign-in used; a secret
  std::string device;
  std::string peer;
};

}  // namespace crankels::backend

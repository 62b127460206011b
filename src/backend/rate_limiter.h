#pragma once
#include <cstdint>
#include <mutex>
#include <string>
#include <unordered_map>

namespace crankels::backend {

// Counts attempts per key in fixed windows and refuses those beyond the limit, in memory (a restart forgets the
// counts). Keys name what is limited and for whom, such as "login:<e-mail>" or "login-device:<device>".
// Thread-safe.
class RateLimiter {
 public:
  // Counts one attempt and tells whether it is within `limit` per `windowSeconds`.
  bool Allow(const std::string& key, int limit, std::int64_t windowSeconds, std::int64_t now);

 private:
  struct Window {
    std::int64_t start = 0;
    int count = 0;
  };
  static constexpr std::size_t kMaxKeys = 100000;

  std::mutex mutex_;
  std::unordered_map<std::string, Window> windows_;
};

}  // namespace crankels::backend

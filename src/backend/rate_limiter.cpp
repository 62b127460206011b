#include "backend/rate_limiter.h"

namespace crankels::backend {

bool RateLimiter::Allow(const std::string& key, int limit, std::int64_t windowSeconds, std::int64_t now) {
  std::lock_guard lock(mutex_);
  if (windows_.size() >= kMaxKeys) {
    // Forget the windows that have run out, so that many keys cannot grow the table without end. Windows are at
    // most a day long.
    std::erase_if(windows_, [now](const auto& entry) { return now - entry.second.start >= 86400; });
  }
  Window& window = windows_[key];
  if (now - window.start >= windowSeconds) window = {now, 0};
  ++window.count;
  return window.count <= limit;
}

}  // namespace crankels::backend

/*
 * Maps each FailureKind to a fixed phrase with static storage, so the pointer stays valid and must
 * not be freed.
 */
#include "online/outcome.h"

namespace crankels::online {

const char* FailureKindName(FailureKind kind) {
  switch (kind) {
    case FailureKind::Offline:
      return "offline";
    case FailureKind::Timeout:
      return "timeout";
    case FailureKind::Unauthorized:
      return "unauthorized";
    case FailureKind::Refused:
      return "refused";
    case FailureKind::Invalid:
      return "invalid";
    case FailureKind::NotFound:
      return "not found";
    case FailureKind::RateLimited:
      return "rate limited";
    case FailureKind::Server:
      return "server error";
  }
  // Reached only by a value outside the enumerators, such as a cast integer.
  return "unknown";
}

}  // namespace crankels::online

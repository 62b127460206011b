#pragma once
#include <string>
#include <utility>
#include <variant>

namespace crankels::online {

// Why a request did not succeed. `Offline` and `Timeout` mean no answer came, so the request may or may not
// have been applied; every other kind is the backend's refusal, after which nothing was changed.
enum class FailureKind {
  Offline,       // no connection to the backend, or connectivity switched off
  Timeout,       // no answer in time
  Unauthorized,  // no valid sign-in, or wrong credentials
  Refused,       // the backend understood the request and declined it (a used code, a taken e-mail, ...)
  Invalid,       // malformed or out-of-range request
  NotFound,      // no such board, event or announcement
  RateLimited,   // too many attempts; try later
  Server,        // the backend failed on its side
};

const char* FailureKindName(FailureKind kind);

struct Failure {
  FailureKind kind = FailureKind::Server;
  std::string reason;  // for the log; never holds a secret

  // Whether the request may have reached the backend and been applied there.
  bool answerLost() const { return kind == FailureKind::Offline || kind == FailureKind::Timeout; }
};

// The empty success of a request that returns nothing.
struct Done {};

// The result of one request: a value or a failure, never both.
template <typename T>
class Outcome {
 public:
  Outcome(T value) : state_(std::move(value)) {}            // NOLINT(google-explicit-constructor)
  Outcome(Failure failure) : state_(std::move(failure)) {}  // NOLINT(google-explicit-constructor)

  bool ok() const { return state_.index() == 0; }
  explicit operator bool() const { return ok(); }
  const T& value() const { return std::get<0>(state_); }
  T& value() { return std::get<0>(state_); }
  const Failure& failure() const { return std::get<1>(state_); }

 private:
  std::variant<T, Failure> state_;
};

}  // namespace crankels::online

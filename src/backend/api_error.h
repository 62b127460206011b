#pragma once
#include <stdexcept>
#include <string>

namespace crankels::backend {

// A refusal of a request: its wire status and a reason that the caller may show or log. Thrown by the
// services and turned into an answer by Service::Handle, after the open transaction has been rolled back, so a
// refused request changes nothing. The reason never holds a secret.
class ApiError : public std::runtime_error {
 public:
  ApiError(int status, const std::string& reason) : std::runtime_error(reason), status_(status) {}
  int status() const { return status_; }

 private:
  int status_;
};

}  // namespace crankels::backend

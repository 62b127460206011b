#pragma once
#include <mutex>
#include <string>

#include "backend/mailer.h"

namespace crankels::backend {

// Sends mail through an SMTP server ("smtp://host:port", or "smtps://" for TLS from the start; plain "smtp://"
// upgrades with STARTTLS when the server offers it). Credentials, when given, come from the environment, never
// from the command line. Certificates are verified.
class SmtpMailer final : public Mailer {
 public:
  SmtpMailer(std::string url, std::string from, std::string user, std::string password);
  bool Send(const Mail& mail) override;

 private:
  std::mutex mutex_;
  std::string url_;
  std::string from_;
  std::string user_;
  std::string password_;
};

}  // namespace crankels::backend

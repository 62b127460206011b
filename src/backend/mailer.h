#pragma once
#include <filesystem>
#include <mutex>
#include <string>

namespace crankels::backend {

struct Mail {
  std::string to;
  std::string subject;
  std::string body;
};

// Sends the backend's mail (codes). Send returns whether the mail was handed on; it never logs the body, which
// holds a code.
class Mailer {
 public:
  virtual ~Mailer() = default;
  virtual bool Send(const Mail& mail) = 0;
};

// Writes each mail as a file of its own into a folder, for a backend without a mail server (the embedded one).
class OutboxMailer final : public Mailer {
 public:
  explicit OutboxMailer(std::filesystem::path folder);
  bool Send(const Mail& mail) override;

 private:
  std::mutex mutex_;
  std::filesystem::path folder_;
  int sent_ = 0;
};

// Formats a mail as an RFC 5322 message from `from`. Header values lose any line break, so a field taken from
// a request cannot add headers.
std::string FormatMessage(const std::string& from, const Mail& mail);

}  // namespace crankels::backend

/*
 * Formats mails as plain-text messages and writes each one as a file into a folder instead of
 * sending it over a network. Send reports success only after the finished file has its final name.
 */
#include "backend/mailer.h"

#include <chrono>
#include <fstream>
#include <system_error>

#include "engine/core/log.h"

namespace crankels::backend {

namespace {

// A line break inside an address or subject would end the header and start another, so each CR or
// LF becomes a space.
std::string OneLine(const std::string& text) {
  std::string out;
  for (char c : text) out += (c == '\r' || c == '\n') ? ' ' : c;
  return out;
}

}  // namespace

std::string FormatMessage(const std::string& from, const Mail& mail) {
  std::string body;
  for (char c : mail.body) {
    // Line ends become CRLF whichever style came in: "a\nb" and "a\r\nb" give the same result. A
    // CR on its own is dropped.
    if (c == '\n') body += "\r\n";
    if (c != '\n' && c != '\r') body += c;
  }
  return "From: " + OneLine(from) + "\r\nTo: " + OneLine(mail.to) + "\r\nSubject: " + OneLine(mail.subject) +
         "\r\nMIME-Version: 1.0\r\nContent-Type: text/plain; charset=utf-8\r\n\r\n" + body + "\r\n";
}

OutboxMailer::OutboxMailer(std::filesystem::path folder) : folder_(std::move(folder)) {}

bool OutboxMailer::Send(const Mail& mail) {
  std::lock_guard lock(mutex_);
  std::error_code error;
  // A failure here is not checked, because opening the file below then fails and is reported
  // there.
  std::filesystem::create_directories(folder_, error);
  const auto stamp =
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
          .count();
  // The counter separates mails written within the same millisecond; the lock keeps it consistent
  // between threads.
  const std::filesystem::path file = folder_ / (std::to_string(stamp) + "-" + std::to_string(++sent_) + ".eml");
  // Writing under another name first means a reader looking for .eml files does not pick up a
  // half-written one.
  const std::filesystem::path temporary = file.string() + ".tmp";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out << FormatMessage("Crankels <noreply@crankels.invalid>", mail);
    // Flushing before the test brings out write errors still hidden in the buffer. The enclosing
    // block then closes the file before it is renamed.
    out.flush();
    if (!out) {
      Log::Warning("backend: could not write a mail into the outbox");
      return false;
    }
  }
  std::filesystem::rename(temporary, file, error);
  if (error) {
    Log::Warning("backend: could not write a mail into the outbox: {}", error.message());
    return false;
  }
  return true;
}

}  // namespace crankels::backend

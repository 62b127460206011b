/*
 * Sends a mail over SMTP with libcurl. Send formats the message, sets up a fresh curl handle and
 * blocks until the transfer ends, while curl pulls the text through ReadUpload. A mutex lets one
 * mail through at a time, so further callers wait their turn.
 */
#include "backend/server/smtp_mailer.h"

#include <curl/curl.h>

#include <cstring>

#include "engine/core/log.h"

namespace crankels::backend {

namespace {

struct Upload {
  std::string data;
  std::size_t offset = 0;
};

// Called by curl repeatedly, with the offset remembering how far it got. Once nothing is left it
// returns 0, which tells curl the message is complete.
std::size_t ReadUpload(char* buffer, std::size_t size, std::size_t count, void* user) {
  auto* upload = static_cast<Upload*>(user);
  const std::size_t room = size * count;
  const std::size_t left = upload->data.size() - upload->offset;
  const std::size_t n = std::min(room, left);
  std::memcpy(buffer, upload->data.data() + upload->offset, n);
  upload->offset += n;
  return n;
}

// The address between angle brackets, or the whole text.
std::string Address(const std::string& text) {
  const auto open = text.find('<');
  const auto close = text.find('>', open);
  if (open != std::string::npos && close != std::string::npos) return text.substr(open, close - open + 1);
  return "<" + text + ">";
}

}  // namespace

SmtpMailer::SmtpMailer(std::string url, std::string from, std::string user, std::string password)
    : url_(std::move(url)), from_(std::move(from)), user_(std::move(user)), password_(std::move(password)) {}

bool SmtpMailer::Send(const Mail& mail) {
  std::lock_guard lock(mutex_);
  CURL* curl = curl_easy_init();
  if (curl == nullptr) return false;
  Upload upload{FormatMessage(from_, mail)};
  const std::string from = Address(from_);
  const std::string to = Address(mail.to);
  // curl does not copy this list, nor the upload passed below, so both have to live until the
  // transfer is over.
  curl_slist* recipients = curl_slist_append(nullptr, to.c_str());
  curl_easy_setopt(curl, CURLOPT_URL, url_.c_str());
  curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "smtp,smtps");
  if (!user_.empty()) {
    curl_easy_setopt(curl, CURLOPT_USERNAME, user_.c_str());
    curl_easy_setopt(curl, CURLOPT_PASSWORD, password_.c_str());
  }
  curl_easy_setopt(curl, CURLOPT_USE_SSL, static_cast<long>(CURLUSESSL_TRY));
  curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
  curl_easy_setopt(curl, CURLOPT_MAIL_FROM, from.c_str());
  curl_easy_setopt(curl, CURLOPT_MAIL_RCPT, recipients);
  curl_easy_setopt(curl, CURLOPT_READFUNCTION, ReadUpload);
  curl_easy_setopt(curl, CURLOPT_READDATA, &upload);
  curl_easy_setopt(curl, CURLOPT_UPLOAD, 1L);
  // Limits the whole transfer to 8 seconds, and with it the time this mail holds the mutex.
  curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, 8000L);
  // Keeps curl from using signals for timeouts, which does not work with several threads.
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  const CURLcode result = curl_easy_perform(curl);
  curl_slist_free_all(recipients);
  curl_easy_cleanup(curl);
  if (result != CURLE_OK) {
    Log::Warning("backend: the mail server refused a mail: {}", curl_easy_strerror(result));
    return false;
  }
  return true;
}

}  // namespace crankels::backend

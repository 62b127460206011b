// crankels-server: the game's backend over HTTP, and its administration.
//
//   crankels-server serve --db FILE [--listen ADDRESS:PORT] [--smtp URL] [--threads N] [--web DIR]
//   crankels-server announce --db FILE --message TEXT [--reward CURRENCY=AMOUNT]...
//
// SMTP credentials come from CRANKELS_SMTP_USER and CRANKELS_SMTP_PASSWORD, the sender from CRANKELS_SMTP_FROM.
#include <pthread.h>

#include <CLI/CLI.hpp>
#include <csignal>
#include <cstdlib>
#include <iostream>

#include "backend/api_error.h"
#include "backend/server/http_server.h"
#include "backend/server/smtp_mailer.h"
#include "backend/service.h"
#include "engine/core/log.h"

using namespace crankels;
using namespace crankels::backend;

namespace {

std::string Environment(const char* name) {
  // getenv gives null for an unset variable, which must not reach std::string. Unset and empty
  // look the same to the caller.
  const char* value = std::getenv(name);
  return value != nullptr ? value : "";
}

// "127.0.0.1:8080", "[::1]:8080".
bool ParseListen(const std::string& text, std::string& address, unsigned short& port) {
  // The last colon separates the port, since an IPv6 address has colons of its own: "[::1]:8080"
  // splits into "[::1]" and "8080", and the brackets are then dropped to leave "::1".
  const auto colon = text.rfind(':');
  if (colon == std::string::npos || colon == 0) return false;
  address = text.substr(0, colon);
  if (address.size() > 2 && address.front() == '[' && address.back() == ']') {
    address = address.substr(1, address.size() - 2);
  }
  try {
    // stoi throws on text without a number and on overflow, and both end as false below. 0 is
    // accepted and means any free port.
    const int number = std::stoi(text.substr(colon + 1));
    if (number < 0 || number > 65535) return false;
    port = static_cast<unsigned short>(number);
  } catch (const std::exception&) {
    return false;
  }
  return true;
}

// Runs the server until a stop signal. Returns 0 after an orderly stop, 1 when the site cannot be
// loaded and 2 for a malformed listen address; exceptions pass to main.
int Serve(const std::string& db, const std::string& listen, const std::string& smtp, int threads,
          const std::string& web) {
  ServerOptions server;
  server.threads = threads;
  // The server options hold a bare pointer to the site, so it is declared before the HttpServer
  // and destroyed after it.
  std::unique_ptr<StaticSite> site;
  if (!web.empty()) {
    std::string error;
    site = StaticSite::Load(web, error);
    if (!site) {
      std::cerr << "crankels-server: --web: " << error << "\n";
      return 1;
    }
    server.site = site.get();
  }
  if (!ParseListen(listen, server.address, server.port)) {
    std::cerr << "--listen wants ADDRESS:PORT, such as 127.0.0.1:8080\n";
    return 2;
  }
  ServiceOptions options;
  options.database = db;
  if (!smtp.empty()) {
    std::string from = Environment("CRANKELS_SMTP_FROM");
    if (from.empty()) from = "Crankels <noreply@localhost>";
    options.mailer = std::make_unique<SmtpMailer>(smtp, from, Environment("CRANKELS_SMTP_USER"),
                                                  Environment("CRANKELS_SMTP_PASSWORD"));
  }
  // The serving threads inherit a mask without SIGTERM and SIGINT, so only this thread takes them.
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGTERM);
  sigaddset(&stopSignals, SIGINT);
  // sigwait needs the signals blocked, or their default action could end the process before Stop
  // runs. The mask has to be set before Start, because threads take it over when they are created.
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

  // Declared before http, which keeps a reference to it, so the service is destroyed last.
  Service service(std::move(options));
  HttpServer http(service, server);
  http.Start();
  Log::Info("crankels-server: serving {} on {}:{}{}", db, server.address, http.port(),
            smtp.empty() ? " (no mail: code requests are refused)" : "");
  if (site) {
    const bool any = server.address == "0.0.0.0" || server.address == "::";
    // A wildcard address is for listening, not for visiting, so the printed link uses localhost.
    // An IPv6 address goes back into brackets to keep its colons apart from the port's.
    const std::string host = any                                             ? "localhost"
                             : server.address.find(':') != std::string::npos ? "[" + server.address + "]"
                                                                             : server.address;
    std::cout << "the game: http://" << host << ":" << http.port() << "/ (" << site->size() << " files from " << web
              << ")" << std::endl;
  }
  int signal = 0;
  // Blocks the main thread here while the others serve.
  sigwait(&stopSignals, &signal);
  Log::Info("crankels-server: stopping");
  http.Stop();
  return 0;
}

// Posts an announcement straight into the database, without HTTP or a mailer. All rewards are
// parsed before the database is opened, so a malformed one leaves it untouched.
int Announce(const std::string& db, const std::string& message, const std::vector<std::string>& rewards) {
  std::vector<online::CurrencyAmount> reward;
  for (const std::string& entry : rewards) {
    const auto equals = entry.find('=');
    try {
      // Thrown to reach the handler below, so a missing '=', a bad number and trailing text share
      // one message.
      if (equals == std::string::npos) throw std::invalid_argument("no =");
      std::size_t used = 0;
      const std::string amount = entry.substr(equals + 1);
      reward.push_back({entry.substr(0, equals), std::stoll(amount, &used)});
      // stoll stops at the first character that is no digit: for "50x" it reads 2 of 3 characters,
      // so the entry is refused. "50" is read whole and passes.
      if (used != amount.size()) throw std::invalid_argument("trailing text");
    } catch (const std::exception&) {
      std::cerr << "--reward wants CURRENCY=AMOUNT, such as currency.crankelCoins=50\n";
      return 2;
    }
  }
  ServiceOptions options;
  options.database = db;
  Service service(std::move(options));
  try {
    const std::int64_t id = service.announcements().Post(message, reward);
    // An ApiError means the service refused the message or reward, and counts as wrong usage with
    // exit code 2. Other exceptions reach main and give 1.
    std::cout << "posted announcement " << id << "\n";
  } catch (const ApiError& error) {
    std::cerr << error.what() << "\n";
    return 2;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"crankels-server: the Crankels backend"};
  // Exactly one subcommand has to be given. Both write to the same db variable, which is fine as
  // they cannot be combined.
  app.require_subcommand(1);
  std::string db;
  std::string listen = "127.0.0.1:8080";
  std::string smtp;
  int threads = 4;
  std::string web;
  auto* serve = app.add_subcommand("serve", "serve the backend over HTTP");
  serve->add_option("--db", db, "the database file")->required();
  serve->add_option("--listen", listen, "ADDRESS:PORT to listen on (loopback by default)");
  serve->add_option("--smtp", smtp, "the SMTP server's URL for mailing codes");
  serve->add_option("--threads", threads, "threads for requests that write, each waiting for its commit")
      ->check(CLI::Range(1, 64));
  serve->add_option("--web", web, "a folder of files to serve beside the backend, as read at start");
  std::string message;
  std::vector<std::string> rewards;
  auto* announce = app.add_subcommand("announce", "post an announcement to every player");
  announce->add_option("--db", db, "the database file")->required();
  announce->add_option("--message", message, "the announcement's text")->required();
  announce->add_option("--reward", rewards, "CURRENCY=AMOUNT granted on claiming; may repeat");
  // The macro returns from main by itself, for a parse error as well as for --help.
  CLI11_PARSE(app, argc, argv);
  try {
    if (serve->parsed()) return Serve(db, listen, smtp, threads, web);
    if (announce->parsed()) return Announce(db, message, rewards);
  } catch (const std::exception& error) {
    std::cerr << "crankels-server: " << error.what() << "\n";
    return 1;
  }
  return 2;
}

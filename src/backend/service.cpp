/*
 * Turns one request into one answer: the route picks a handler from a fixed table, the body is
 * parsed, the token is checked where the route asks for it, and the handler's JSON becomes the
 * reply. The parts behind the handlers work on one database and one clock, and events,
 * announcements and services are also given the inventory. Failures below Handle travel up as
 * exceptions, and Handle alone turns them into a status and a reason.
 */
#include "backend/service.h"

#include <algorithm>
#include <chrono>
#include <unordered_map>

#include "backend/api_error.h"
#include "backend/secrets.h"
#include "engine/core/log.h"
#include "online/wire_json.h"

namespace crankels::backend {

using nlohmann::json;
namespace status = online::status;

namespace {

// Calling an empty std::function throws, so the gap is filled here once and the parts can use the
// clock without testing it. The fallback is cut to whole seconds.
std::function<std::int64_t()> ClockOr(std::function<std::int64_t()> now) {
  if (now) return now;
  return [] {
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
  };
}

// Invalid UTF-8 (which a reason may quote from the request) is replaced rather than thrown over.
std::string Text(const json& body) { return body.dump(-1, ' ', false, json::error_handler_t::replace); }

Answer Refusal(int code, const std::string& reason) { return {code, Text(json{{"reason", reason}})}; }

}  // namespace

// Members are built in the order the class declares them, whatever the order here, so the clock,
// mailer, database and inventory must stay declared before the parts that take them. The comma
// expression runs Secrets::Initialise before the database is constructed. The accounts get a plain
// pointer to the mailer, null when there is none, while mailer_ keeps ownership and is destroyed
// after them.
Service::Service(ServiceOptions options)
    : now_(ClockOr(std::move(options.now))),
      mailer_(std::move(options.mailer)),
      maxBodyBytes_(options.maxBodyBytes),
      database_((Secrets::Initialise(), options.database)),
      accounts_(database_, limits_, mailer_.get(), now_),
      inventory_(database_, now_),
      events_(database_, inventory_, now_),
      announcements_(database_, inventory_, now_),
      services_(database_, inventory_, events_, now_) {}

Service::~Service() = default;

bool Service::Writes(std::string_view route) {
  // The requests that only read; any other may wait for a commit. A route missing here is only slower to
  // serve, never wrong.
  static constexpr std::string_view kReads[] = {"session/resume",     "stats/read",  "inventory/read",
                                                "events/read",        "boards/read", "boards/assigned",
                                                "announcements/read", "health"};
  // An unknown route also counts as writing, so the result does not show that a route exists.
  return std::find(std::begin(kReads), std::end(kReads), route) == std::end(kReads);
}

Answer Service::Handle(const Call& call) {
  using Handler = std::function<json(Service&, const Caller&, const json&)>;
  struct Route {
    // When false, the handler runs without a token check and sees player id 0.
    bool signedIn;
    Handler handler;
  };
  // Built once, on the first call, and shared by all Service objects; that is why a handler takes
  // the service as a parameter and must not capture one.
  static const std::unordered_map<std::string, Route> kRoutes = {
      {"session/guest", {false, [](Service& s, const Caller& c, const json&) { return s.accounts_.Guest(c); }}},
      {"session/resume", {true, [](Service& s, const Caller& c, const json&) { return s.accounts_.Resume(c); }}},
      {"accounts/register",
       {true, [](Service& s, const Caller& c, const json& b) { return s.accounts_.Register(c, b); }}},
      {"accounts/login", {false, [](Service& s, const Caller& c, const json& b) { return s.accounts_.LogIn(c, b); }}},
      {"accounts/password-code",
       {false, [](Service& s, const Caller& c, const json& b) { return s.accounts_.RequestPasswordCode(c, b); }}},
      {"accounts/password-reset",
       {false, [](Service& s, const Caller& c, const json& b) { return s.accounts_.ResetPassword(c, b); }}},
      {"accounts/email-code",
       {true, [](Service& s, const Caller& c, const json& b) { return s.accounts_.RequestEmailCode(c, b); }}},
      {"accounts/email-change",
       {true, [](Service& s, const Caller& c, const json& b) { return s.accounts_.ChangeEmail(c, b); }}},
      {"stats/read", {true, [](Service& s, const Caller& c, const json& b) { return s.accounts_.ReadStats(c, b); }}},
      {"stats/write", {true, [](Service& s, const Caller& c, const json& b) { return s.accounts_.WriteStats(c, b); }}},
      {"inventory/read", {true, [](Service& s, const Caller& c, const json&) { return s.inventory_.Read(c); }}},
      {"inventory/update",
       {true, [](Service& s, const Caller& c, const json& b) { return s.inventory_.Update(c, b); }}},
      {"events/read", {true, [](Service& s, const Caller& c, const json&) { return s.events_.Read(c); }}},
      {"events/claim", {true, [](Service& s, const Caller& c, const json& b) { return s.events_.Claim(c, b); }}},
      {"boards/read", {true, [](Service& s, const Caller& c, const json& b) { return s.events_.ReadBoard(c, b); }}},
      {"boards/assigned",
       {true, [](Service& s, const Caller& c, const json& b) { return s.events_.ReadAssignedBoard(c, b); }}},
      {"announcements/read", {true, [](Service& s, const Caller& c, const json&) { return s.announcements_.Read(c); }}},
      {"announcements/mark",
       {true, [](Service& s, const Caller& c, const json& b) { return s.announcements_.Mark(c, b); }}},
      {"announcements/claim",
       {true, [](Service& s, const Caller& c, const json& b) { return s.announcements_.Claim(c, b); }}},
      {"services/call", {true, [](Service& s, const Caller& c, const json& b) { return s.services_.Call(c, b); }}},
      {"health",
       {false,
        [](Service&, const Caller&, const json&) {
          return json{{"status", "ok"}};
        }}},
  };

  // Checked before any parsing, so an oversized body costs no more than this comparison. The limit
  // itself is allowed: with the default, 65536 bytes pass and 65537 are refused.
  if (call.body.size() > maxBodyBytes_) return Refusal(status::kTooLarge, "the request is too large");
  const auto route = kRoutes.find(call.route);
  if (route == kRoutes.end()) return Refusal(status::kNotFound, "no such request");
  try {
    // An empty body stands for {}, so a route without arguments can be called with none.
    json body = call.body.empty() ? json::object() : json::parse(call.body);
    if (!body.is_object()) return Refusal(status::kInvalid, "the body must be a JSON object");
    Caller caller{0, call.token, call.device, call.peer};
    // The player id comes from the token and not from the body. Body checks come first, so a
    // malformed request is refused without a token lookup.
    if (route->second.signedIn) caller.playerId = accounts_.Authenticate(call.token);
    return {status::kOk, Text(route->second.handler(*this, caller, body))};
  } catch (const ApiError& error) {
    return Refusal(error.status(), error.what());
  } catch (const json::exception& error) {
    // Reached by a syntax error and also by a handler that reads a field as the wrong type, so
    // both count as the caller's mistake. This and the storage case must stay above
    // std::exception, their base class.
    return Refusal(status::kInvalid, std::string("malformed request: ") + error.what());
  } catch (const SQLite::Exception& error) {
    Log::Error("backend: storage failure in {}: {}", call.route, error.what());
    // The detail goes to the log only; the caller gets a fixed text.
    return Refusal(status::kServer, "storage failure");
  } catch (const std::exception& error) {
    Log::Error("backend: {} failed: {}", call.route, error.what());
    return Refusal(status::kServer, "internal failure");
  }
}

}  // namespace crankels::backend

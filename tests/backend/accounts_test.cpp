/*
 * Drives registration, log-in, password reset, email change and player stats through whole
 * requests against an in-memory backend. Most tests start from Registered or Guest, keep the
 * returned token as the player's sign-in, and judge the outcome by status or by a later request.
 * Codes are read from the captured mail, and time passes only when a test moves the clock. The
 * limits on log-ins and code requests count within that clock, so several steps depend on it being
 * moved first.
 */
#include <sodium.h>

#include "backend/secrets.h"
#include "backend_fixture.h"

namespace crankels::backend::testing {
namespace {

using nlohmann::json;

class AccountsTest : public BackendTest {
 protected:
  // A registered account; returns its sign-in.
  std::string Registered(const std::string& email, const std::string& password = "correct horse") {
    // Registering upgrades the guest behind the token in place, so the guest's token goes on
    // working as the registered player's sign-in.
    const std::string token = Guest();
    Ok("accounts/register", token, {{"email", email}, {"password", password}});
    return token;
  }
};

// The player id must survive registration and a log-in from elsewhere, since the player's data
// hangs on it. Each log-in gives a token of its own.
TEST_F(AccountsTest, GuestRegistersLogsInElsewhereAndResumes) {
  const std::string token = Guest();
  const auto guest = Ok("session/resume", token)["user"];
  EXPECT_FALSE(guest["registered"].get<bool>());
  EXPECT_EQ(guest["email"], "");

  const auto user = Ok("accounts/register", token, {{"email", "ada@example.org"}, {"password", "correct horse"}});
  EXPECT_EQ(user["user"]["playerId"], guest["playerId"]);
  EXPECT_EQ(user["user"]["email"], "ada@example.org");
  EXPECT_TRUE(user["user"]["registered"].get<bool>());

  // The capitals are deliberate: an address registered in lower case must be found whatever the
  // case it is typed in.
  const std::string other =
      Ok("accounts/login", "", {{"email", "ADA@example.org"}, {"password", "correct horse"}})["token"];
  EXPECT_NE(other, token);
  EXPECT_EQ(Ok("session/resume", other)["user"]["playerId"], guest["playerId"]);
}

TEST_F(AccountsTest, RefusesBadRegistrationsAndCredentials) {
  Registered("ada@example.org");
  const std::string token = Guest();
  struct Case {
    json body;
    int status;
  };
  // All cases share one guest token, so a case that wrongly succeeded would also show in the check
  // after the loop, which expects the guest to be still unregistered.
  const std::vector<Case> cases = {
      {{{"email", "ada@example.org"}, {"password", "long enough"}}, 409},  // taken
      {{{"email", "not an address"}, {"password", "long enough"}}, 400},
      {{{"email", "bob@example.org"}, {"password", "short"}}, 400},
      {{{"email", "bob@example.org"}}, 400},
      {{{"email", 7}, {"password", "long enough"}}, 400},
  };
  for (const auto& c : cases) EXPECT_EQ(Send("accounts/register", token, c.body).status, c.status) << c.body;
  EXPECT_FALSE(Ok("session/resume", token)["user"]["registered"].get<bool>());

  // A wrong password and an unknown address get the same 403, so the status does not tell which
  // addresses have accounts. A token that is made up or empty is a 401 instead.
  EXPECT_EQ(Send("accounts/login", "", {{"email", "ada@example.org"}, {"password", "wrong horse"}}).status, 403);
  EXPECT_EQ(Send("accounts/login", "", {{"email", "nobody@example.org"}, {"password", "correct horse"}}).status, 403);
  EXPECT_EQ(Send("session/resume", "made-up-token", json::object()).status, 401);
  EXPECT_EQ(Send("inventory/read", "", json::object()).status, 401);
}

// Looks into the tables directly, because no request returns what is stored. A failed ASSERT_TRUE
// here leaves only the lambda, not the test.
TEST_F(AccountsTest, PasswordsAndTokensAreStoredOnlyAsHashes) {
  const std::string token = Registered("ada@example.org", "correct horse");
  service->database().InTransaction([&] {
    SQLite::Statement player(service->database().sql(), "SELECT password_hash FROM players WHERE email = ?");
    player.bind(1, "ada@example.org");
    ASSERT_TRUE(player.executeStep());
    const std::string hash = player.getColumn(0).getString();
    EXPECT_EQ(hash.rfind("$argon2id$", 0), 0u);
    // The cost settings are part of the encoded Argon2 hash: 19456 KiB of memory and two passes.
    // Changing them in the backend means changing this text too.
    EXPECT_NE(hash.find("m=19456,t=2"), std::string::npos) << hash;
    // Searching the hash column for the plain token must find nothing; a match would mean the
    // token was stored as it is.
    SQLite::Statement sessions(service->database().sql(), "SELECT COUNT(*) FROM sessions WHERE token_hash = ?");
    sessions.bind(1, token);
    sessions.executeStep();
    EXPECT_EQ(sessions.getColumn(0).getInt(), 0);
  });
}

// Ten attempts fit in a window, so of twelve wrong ones the last two get 429 rather than 403.
TEST_F(AccountsTest, LogInsAreRateLimitedPerAddress) {
  Registered("ada@example.org");
  int refused = 0;
  for (int i = 0; i < 12; ++i) {
    refused += Send("accounts/login", "", {{"email", "ada@example.org"}, {"password", "wrong horse"}}).status == 429;
  }
  EXPECT_EQ(refused, 2);
  // Even the right password waits for the window to pass.
  EXPECT_EQ(Send("accounts/login", "", {{"email", "ada@example.org"}, {"password", "correct horse"}}).status, 429);
  // Moves the clock by the 15 minutes of the window, after which the same log-in is accepted.
  now += 15 * 60;
  Ok("accounts/login", "", {{"email", "ada@example.org"}, {"password", "correct horse"}});
}

// Follows a reset asked for on one device while the account is signed in twice elsewhere. The code
// works only with the device id that asked for it, and only once.
TEST_F(AccountsTest, PasswordResetByCodeEndsOtherSignIns) {
  const std::string first = Registered("ada@example.org");
  const std::string second =
      Ok("accounts/login", "", {{"email", "ada@example.org"}, {"password", "correct horse"}})["token"];
  const std::string device = Guest();  // the device asking is signed in as a guest of its own

  Ok("accounts/password-code", device, {{"email", "ada@example.org"}}, "device-two");
  ASSERT_EQ(mail->sent.size(), 1u);
  EXPECT_EQ(mail->sent[0].to, "ada@example.org");
  const std::string code = LastCode();
  ASSERT_EQ(code.size(), 6u);

  // Another device cannot use the code.
  EXPECT_EQ(Send("accounts/password-reset", "", {{"code", code}, {"password", "new password"}}, "device-one").status,
            403);
  // This success also shows that the refused try from the other device did not use the code up.
  Ok("accounts/password-reset", device, {{"code", code}, {"password", "new password"}}, "device-two");
  // Single use.
  EXPECT_EQ(Send("accounts/password-reset", "", {{"code", code}, {"password", "newer password"}}, "device-two").status,
            403);

  // Both earlier sign-ins of the account end with the old password, while the token that made the
  // reset request stays valid.
  EXPECT_EQ(Send("session/resume", first, json::object()).status, 401);
  EXPECT_EQ(Send("session/resume", second, json::object()).status, 401);
  Ok("session/resume", device);
  EXPECT_EQ(Send("accounts/login", "", {{"email", "ada@example.org"}, {"password", "correct horse"}}).status, 403);
  Ok("accounts/login", "", {{"email", "ada@example.org"}, {"password", "new password"}});
}

// Spends three codes in turn: one by wrong tries, one by age, and one properly, which shows that
// neither failure locks the account out of later resets.
TEST_F(AccountsTest, CodesExpireAndAllowFiveTries) {
  Registered("ada@example.org");
  const auto ask = [&] { Ok("accounts/password-code", "", {{"email", "ada@example.org"}}); };
  const auto reset = [&](const std::string& code) {
    return Send("accounts/password-reset", "", {{"code", code}, {"password", "new password"}}).status;
  };

  ask();
  std::string code = LastCode();
  // Picks a guess that cannot be the real code: 000000 normally, or 111111 if the code happens to
  // be 000000.
  const std::string wrong = code == "000000" ? "111111" : "000000";
  for (int i = 0; i < Accounts::kCodeTries; ++i) EXPECT_EQ(reset(wrong), 403);
  // Even the right code is refused now, so the tries are counted against the code and not just
  // against the wrong guesses.
  EXPECT_EQ(reset(code), 403) << "the code is spent after five wrong tries";

  now += 15 * 60;  // a new window for the code requests' limit
  ask();
  code = LastCode();
  // Moves exactly to the end of the code's life, which pins the boundary: a code aged kCodeSeconds
  // is already too old.
  now += Accounts::kCodeSeconds;
  EXPECT_EQ(reset(code), 403) << "the code has expired";

  now += 15 * 60;
  ask();
  EXPECT_EQ(reset(LastCode()), 200);
}

TEST_F(AccountsTest, CodeRequestsWithoutMailOrAccount) {
  Registered("ada@example.org");
  // An unknown address gets the same answer, and no mail.
  Ok("accounts/password-code", "", {{"email", "nobody@example.org"}});
  // The sender cannot tell from the reply that the address is unknown; only the empty outbox shows
  // it.
  EXPECT_TRUE(mail->sent.empty());

  mail->fail = true;
  EXPECT_EQ(Send("accounts/password-code", "", {{"email", "ada@example.org"}}).status, 503);
  // The last argument is an empty device id. Mail is still set to fail, so a 400 instead of 503
  // shows that the missing device is refused before the mail matters.
  EXPECT_EQ(Send("accounts/password-code", "", {{"email", "ada@example.org"}}, "").status, 400);

  // Reopens the backend without a mailer. The in-memory database starts empty again, so the
  // account has to be registered anew.
  Open(false);
  Registered("ada@example.org");
  EXPECT_EQ(Send("accounts/password-code", "", {{"email", "ada@example.org"}}).status, 503);
}

// The code proves control of the new address and the password proves the owner, so both are
// needed. An address in use and a guest without a registration are each refused with 409 before
// any code is sent.
TEST_F(AccountsTest, EmailChangeNeedsCodeAndPassword) {
  const std::string token = Registered("ada@example.org");
  Registered("taken@example.org");
  EXPECT_EQ(Send("accounts/email-code", token, {{"email", "taken@example.org"}}).status, 409);
  EXPECT_EQ(Send("accounts/email-code", Guest(), {{"email", "new@example.org"}}).status, 409);

  Ok("accounts/email-code", token, {{"email", "new@example.org"}});
  EXPECT_EQ(mail->sent.back().to, "new@example.org");
  const std::string code = LastCode();
  EXPECT_EQ(Send("accounts/email-change", token, {{"code", code}, {"password", "wrong horse"}}).status, 403);
  // The same code still works after the wrong password, so that failure did not spend it.
  const auto user = Ok("accounts/email-change", token, {{"code", code}, {"password", "correct horse"}});
  EXPECT_EQ(user["user"]["email"], "new@example.org");
  Ok("accounts/login", "", {{"email", "new@example.org"}, {"password", "correct horse"}});
}

// Public stats can be read by another player, private ones only by their owner, and the two sets
// are kept apart.
TEST_F(AccountsTest, StatsArePublicOrTheOwners) {
  const std::string ada = Guest();
  const std::string bob = Guest();
  const auto adaId = Ok("session/resume", ada)["user"]["playerId"];
  Ok("stats/write", ada, {{"visibility", "public"}, {"stats", {{"alias", "Ada"}, {"avatar", "3"}}}});
  // Writes merge by key: this one replaces avatar 3 with 4 and leaves the alias from the write
  // before, as the read below expects.
  Ok("stats/write", ada, {{"visibility", "public"}, {"stats", {{"avatar", "4"}}}});
  Ok("stats/write", ada, {{"visibility", "private"}, {"stats", {{"note", "mine"}}}});

  const json query = {{"domain", "client"}, {"visibility", "public"}, {"type", "player"}, {"playerId", adaId}};
  EXPECT_EQ(Ok("stats/read", bob, query)["stats"], json({{"alias", "Ada"}, {"avatar", "4"}}));
  json privateQuery = query;
  privateQuery["visibility"] = "private";
  EXPECT_EQ(Send("stats/read", bob, privateQuery).status, 403);
  EXPECT_EQ(Ok("stats/read", ada, privateQuery)["stats"], json({{"note", "mine"}}));

  // Values must be strings of limited length: the number 5 and a text of 300 characters are both
  // refused.
  EXPECT_EQ(Send("stats/write", ada, {{"visibility", "public"}, {"stats", {{"alias", 5}}}}).status, 400);
  EXPECT_EQ(Send("stats/write", ada, {{"visibility", "public"}, {"stats", {{"alias", std::string(300, 'x')}}}}).status,
            400);
}

}  // namespace
}  // namespace crankels::backend::testing

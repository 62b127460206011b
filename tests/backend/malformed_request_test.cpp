/*
 * Hands damaged request bodies straight to service->Handle, with no socket or HTTP parsing in
 * between. One test lists bodies with the exact status each must get. The other cuts or flips bits
 * in valid requests with a seeded generator; since some of those stay valid, it asks only for a
 * status below 500 and then checks that no balance became negative.
 */
#include <random>

#include "backend_fixture.h"

namespace crankels::backend::testing {
namespace {

using nlohmann::json;

class MalformedRequestTest : public BackendTest {};

TEST_F(MalformedRequestTest, BadBodiesAreRefusedWithAReason) {
  const std::string token = Guest();
  struct Case {
    const char* route;
    std::string body;
    int status;
  };
  // Wrong JSON or wrong types give 400, too large a body 413, and an unknown route or board 404.
  // Several numbers are well-formed JSON but out of range: 1e300 fits no integer type, the
  // 20-digit week is beyond 64 bits, and 18446744073709551615 is 2^64 - 1, which an unsigned
  // 64-bit integer holds and a signed one does not.
  const std::vector<Case> cases = {
      {"inventory/read", "[1, 2]", 400},
      {"inventory/read", "{\"a\": ", 400},
      {"inventory/update", "\"text\"", 400},
      {"inventory/update", std::string(70 * 1024, ' '), 413},
      {"no/such/route", "{}", 404},
      {"boards/read", R"({"boardId": "event_Survival-w1.1", "start": -1, "max": 5})", 400},
      {"boards/read", R"({"boardId": "event_Survival-w1.1", "start": 0, "max": 1e300})", 400},
      {"boards/read", R"({"boardId": "event_Survival-w1.x", "start": 0, "max": 5})", 404},
      {"boards/read", R"({"boardId": "event_Survival-w99999999999999999999.1", "start": 0, "max": 5})", 404},
      {"stats/read",
       R"({"domain": "client", "visibility": "public", "type": "player", "playerId": 18446744073709551615})", 400},
      {"events/claim", R"({"eventId": null})", 400},
      {"services/call", R"({"service": "LeaderboardsMS", "endpoint": "SetLeaderboardScore", "arguments": {}})", 400},
  };
  for (const auto& c : cases) {
    const Answer answer = service->Handle({c.route, token, "device-one", "peer", c.body});
    EXPECT_EQ(answer.status, c.status) << c.route << " " << c.body.substr(0, 80);
    // parse throws on a body that is not JSON, so this also fails the test when a refusal is plain
    // text.
    EXPECT_TRUE(json::parse(answer.body).contains("reason"));
  }
}

// Truncated and bit-flipped copies of real requests must get an answer, never a crash or a storage failure, and
// whatever they change stays within the rules (no negative balances).
TEST_F(MalformedRequestTest, MutatedRequestsNeverFailTheServer) {
  const std::string token = Guest();
  const std::vector<std::pair<std::string, std::string>> seeds = {
      {"inventory/update",
       R"({"updateId":"0123456789abcdef","currencyChanges":{"currency.crankelCoins":-5,"currency.FixRoom":3},)"
       R"("newItems":[{"itemId":"items.StoryData","properties":{"level":"2","stage":"1"}}],"itemChanges":[]})"},
      {"accounts/register", R"({"email":"ada@example.org","password":"correct horse"})"},
      {"accounts/login", R"({"email":"ada@example.org","password":"correct horse"})"},
      {"boards/assigned", R"({"boardId":"event_Survival-w2920","start":0,"max":50})"},
      {"services/call",
       R"({"service":"GeneralInfoMS","endpoint":"CanGetRewardedForPlaying","arguments":{"item":"currency.FixRoom","coins":10,"itemAmount":1}})"},
      {"announcements/claim", R"({"ids":["1","2"]})"},
      {"stats/write", R"({"visibility":"public","stats":{"alias":"Ada","avatar":"1"}})"},
  };
  // The seed is fixed and the output of mt19937 is set by the standard, so a failing round comes
  // back on the next run.
  std::mt19937 random(20261229);
  int answered = 0;
  for (int round = 0; round < 600; ++round) {
    // Seven seeds and a cut in every third round share no factor, so in each 21 rounds every seed
    // is cut once and bit-flipped twice.
    const auto& [route, seed] = seeds[round % seeds.size()];
    std::string body = seed;
    if (round % 3 == 0) {
      // The new length is between 0 and size - 1, so at least one byte is lost and the body may
      // become empty.
      body.resize(random() % body.size());
    } else {
      // One to four flips; two that hit the same bit cancel out, so a body can also arrive
      // unchanged.
      for (int flips = 1 + static_cast<int>(random() % 4); flips > 0; --flips) {
        body[random() % body.size()] ^= static_cast<char>(1u << (random() % 8));
      }
    }
    const Answer answer = service->Handle({route, token, "device-one", "peer", body});
    EXPECT_LT(answer.status, 500) << route << " " << body;
    answered += answer.status > 0;
  }
  EXPECT_EQ(answered, 600);
  const auto inventory = Ok("inventory/read", token)["inventory"];
  for (const auto& [id, amount] : inventory["currencies"].items()) EXPECT_GE(amount.get<std::int64_t>(), 0) << id;
}

}  // namespace
}  // namespace crankels::backend::testing

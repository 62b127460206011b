/*
 * Checks what inventory/update accepts and stores by sending batches and reading the state back
 * through inventory/read. Each test signs in one or two guests and works with their tokens.
 * Together the tests fix these rules: a batch is applied whole or not at all, balances stay
 * between 0 and INT64_MAX, an update id counts once per player, and story progress does not go
 * down. The last test moves to a database file to see that the data outlives the service that
 * wrote it.
 */
#include "backend_fixture.h"

namespace crankels::backend::testing {
namespace {

using nlohmann::json;

class InventoryTest : public BackendTest {
 protected:
  // Reads afresh on each call and returns an object keyed by item id. Each value is an array of
  // instances, hence the [0] and size() in the tests.
  json Items(const std::string& token) { return Ok("inventory/read", token)["inventory"]["items"]; }
};

TEST_F(InventoryTest, BatchAppliesCurrenciesAndItemsTogether) {
  const std::string token = Guest();
  // In these nested braces nlohmann makes an object of a list whose elements are all pairs
  // starting with a string, and an array of other lists. An extra or missing pair of braces
  // therefore changes the kind of JSON sent.
  Ok("inventory/update", token,
     {{"currencyChanges", {{"currency.crankelCoins", 120}, {"currency.PutOutFire", 2}}},
      {"newItems",
       {{{"itemId", "items.StoryData"}, {"properties", {{"level", "3"}, {"stage", "1"}}}},
        {{"itemId", "items.ExtraSlot1"}}}}});
  const auto inventory = Ok("inventory/read", token)["inventory"];
  EXPECT_EQ(inventory["currencies"]["currency.crankelCoins"], 120);
  EXPECT_EQ(inventory["currencies"]["currency.PutOutFire"], 2);
  // Levels and stages are stored as strings, so comparing them with the numbers 3 and 1 would
  // fail.
  EXPECT_EQ(inventory["items"]["items.StoryData"][0]["properties"], json({{"level", "3"}, {"stage", "1"}}));
  EXPECT_EQ(inventory["items"]["items.ExtraSlot1"].size(), 1u);

  // A change of the existing instance by its id.
  const std::string instance = inventory["items"]["items.StoryData"][0]["instanceId"];
  Ok("inventory/update", token,
     {{"itemChanges",
       {{{"itemId", "items.StoryData"}, {"instanceId", instance}, {"properties", {{"level", "4"}, {"stage", "0"}}}}}}});
  EXPECT_EQ(Items(token)["items.StoryData"][0]["properties"]["level"], "4");
}

TEST_F(InventoryTest, SpendingBeyondTheBalanceLeavesZeroAndSumsSaturate) {
  const std::string token = Guest();
  Ok("inventory/update", token, {{"currencyChanges", {{"currency.crankelCoins", 50}}}});
  // 50 - 80 would be -30; the batch is still accepted and the balance stops at 0.
  Ok("inventory/update", token, {{"currencyChanges", {{"currency.crankelCoins", -80}}}});
  EXPECT_EQ(Currency(token, "currency.crankelCoins"), 0);
  Ok("inventory/update", token, {{"currencyChanges", {{"currency.crankelCoins", INT64_MAX}}}});
  // The sum of the two does not fit in 64 signed bits, so the balance has to stay at INT64_MAX
  // instead of wrapping to a negative number.
  Ok("inventory/update", token, {{"currencyChanges", {{"currency.crankelCoins", INT64_MAX}}}});
  EXPECT_EQ(Currency(token, "currency.crankelCoins"), INT64_MAX);
}

TEST_F(InventoryTest, AnyBadPartRefusesTheWholeBatch) {
  const std::string token = Guest();
  const std::string other = Guest();
  Ok("inventory/update", other,
     {{"newItems", {{{"itemId", "items.StoryData"}, {"properties", {{"level", "1"}, {"stage", "1"}}}}}}});
  // A real instance id, but of the other player's item, so a lookup by id alone would find it.
  const std::string foreign = Items(other)["items.StoryData"][0]["instanceId"];

  const json coins = {{"currency.crankelCoins", 10}};
  // Six of the eight batches pair a valid gain of ten coins with one bad part, so a batch applied
  // in pieces would show up as a balance above 0 after the loop. The level 99999999999 consists of
  // digits only but is larger than a 32-bit integer can hold.
  const std::vector<json> bad = {
      {{"currencyChanges", {{"currency.crankelCoins", 10}, {"currency.Gold", 5}}}},
      {{"currencyChanges", coins}, {"newItems", {{{"itemId", "items.Sword"}}}}},
      {{"currencyChanges", coins}, {"newItems", {{{"itemId", "items.StoryData"}, {"properties", {{"level", "x"}}}}}}},
      {{"currencyChanges", coins},
       {"newItems", {{{"itemId", "items.StoryData"}, {"properties", {{"level", "99999999999"}, {"stage", "0"}}}}}}},
      {{"currencyChanges", coins},
       {"itemChanges",
        {{{"itemId", "items.StoryData"}, {"instanceId", foreign}, {"properties", {{"level", "9"}, {"stage", "9"}}}}}}},
      {{"currencyChanges", {{"currency.crankelCoins", 1.5}}}},
      {{"currencyChanges", {{"currency.crankelCoins", "10"}}}},
      {{"currencyChanges", coins}, {"updateId", "short"}},
  };
  for (const auto& body : bad) EXPECT_EQ(Send("inventory/update", token, body).status, 400) << body;
  EXPECT_EQ(Currency(token, "currency.crankelCoins"), 0);
  EXPECT_TRUE(Items(token).empty());
  // The batch with the foreign instance id asked for level 9; the owner's item must still be at 1.
  EXPECT_EQ(Items(other)["items.StoryData"][0]["properties"]["level"], "1");
}

TEST_F(InventoryTest, AnUpdateIdIsAppliedOnce) {
  const std::string token = Guest();
  const json update = {{"updateId", "0123456789abcdef-1"}, {"currencyChanges", {{"currency.crankelCoins", 25}}}};
  EXPECT_TRUE(Ok("inventory/update", token, update)["applied"].get<bool>());
  // A repeat is answered normally with applied false, so a client that lost the first answer can
  // send the batch again. The balance is then 25, not 50.
  EXPECT_FALSE(Ok("inventory/update", token, update)["applied"].get<bool>());
  EXPECT_EQ(Currency(token, "currency.crankelCoins"), 25);
  // The id is the player's own: another player's batch with the same id is theirs.
  const std::string other = Guest();
  EXPECT_TRUE(Ok("inventory/update", other, update)["applied"].get<bool>());
}

TEST_F(InventoryTest, ProgressNeverGoesBackwardsAndSlotsStaySingle) {
  const std::string token = Guest();
  // Sends both items as new ones on every call, though the player has them after the first, and
  // returns the level and stage that are stored afterwards.
  const auto progress = [&](const std::string& level, const std::string& stage) {
    Ok("inventory/update", token,
       {{"newItems",
         {{{"itemId", "items.SurvivalData"}, {"properties", {{"level", level}, {"stage", stage}}}},
          {{"itemId", "items.ExtraSlot2"}}}}});
    const auto items = Items(token);
    EXPECT_EQ(items["items.SurvivalData"].size(), 1u);
    EXPECT_EQ(items["items.ExtraSlot2"].size(), 1u);
    return std::make_pair(items["items.SurvivalData"][0]["properties"]["level"].get<std::string>(),
                          items["items.SurvivalData"][0]["properties"]["stage"].get<std::string>());
  };
  // The level decides first, then the stage. From 5/2, 4/9 is ignored for its lower level and 5/1
  // for its lower stage, while 5/3 replaces it.
  EXPECT_EQ(progress("5", "2"), std::make_pair(std::string("5"), std::string("2")));
  EXPECT_EQ(progress("4", "9"), std::make_pair(std::string("5"), std::string("2")));
  EXPECT_EQ(progress("5", "1"), std::make_pair(std::string("5"), std::string("2")));
  EXPECT_EQ(progress("5", "3"), std::make_pair(std::string("5"), std::string("3")));
}

TEST_F(InventoryTest, DataSurvivesReopeningTheFile) {
  const auto file = std::filesystem::temp_directory_path() / ("crankels-inventory-" + std::to_string(getpid()));
  std::filesystem::remove_all(file);
  std::filesystem::create_directories(file);
  Open(true, (file / "backend.db").string());
  const std::string token = Guest();
  Ok("inventory/update", token, {{"currencyChanges", {{"currency.crankelCoins", 7}}}});
  // A second service on the same file. The token from before is used again below, so the session
  // has to be found in the file as well as the balance.
  Open(true, (file / "backend.db").string());
  EXPECT_EQ(Currency(token, "currency.crankelCoins"), 7);
  EXPECT_EQ(service->database().schemaVersion(), Database::kSchemaVersion);

  // A database from a newer program is refused rather than misread.
  service->database().InTransaction([&] { service->database().sql().exec("PRAGMA user_version = 99"); });
  // The version is checked when a database is opened, so the running service is closed and the
  // next Open has to throw.
  service.reset();
  EXPECT_THROW(Open(true, (file / "backend.db").string()), std::runtime_error);
  std::filesystem::remove_all(file);
}

}  // namespace
}  // namespace crankels::backend::testing

/*
 * Stores currencies and items per player and applies batched updates to them. Update checks the
 * request's shape and size, then in one transaction records its id and hands it to Apply, which
 * checks each id as it writes. Refusals are thrown as ApiError from inside that transaction, so
 * writes made before the refusal are undone with it. Load, AddCurrency, Progress and Apply open no
 * transaction themselves and rely on the caller's.
 */
#include "backend/inventory.h"

#include <charconv>
#include <limits>

#include "backend/api_error.h"
#include "backend/game_identifiers.h"
#include "online/wire_json.h"

namespace crankels::backend {

using nlohmann::json;
namespace status = online::status;

namespace {

constexpr std::size_t kMaxCurrencyChanges = 64;
// Counts new items and item changes together.
constexpr std::size_t kMaxItemChanges = 16;

// The whole text must be a number: "12 ", "+5" and "2147483648" fail. On failure out must not be
// used.
bool ParseInt32(const std::string& text, std::int32_t& out) {
  const char* end = text.data() + text.size();
  auto [pointer, error] = std::from_chars(text.data(), end, out);
  return error == std::errc() && pointer == end && !text.empty();
}

// The progress pair of a property map, or nothing when it is not exactly {"level", "stage"} of two int32.
std::optional<std::pair<std::int32_t, std::int32_t>> ProgressOf(const online::Properties& properties) {
  // The level comes first in the pair, so comparing two pairs compares levels and looks at stages
  // only when the levels are equal.
  if (properties.size() != 2 || !properties.contains("level") || !properties.contains("stage")) return std::nullopt;
  std::pair<std::int32_t, std::int32_t> pair;
  if (!ParseInt32(properties.at("level"), pair.first) || !ParseInt32(properties.at("stage"), pair.second)) {
    return std::nullopt;
  }
  return pair;
}

// The inverse of ProgressOf; numbers are stored as text because property values are strings.
online::Properties PropertiesOf(const std::pair<std::int32_t, std::int32_t>& progress) {
  return {{"level", std::to_string(progress.first)}, {"stage", std::to_string(progress.second)}};
}

bool ValidUpdateId(const std::string& id) {
  // An update without an id is accepted, but Update then cannot recognise a repeat of it.
  if (id.empty()) return true;
  if (id.size() < 16 || id.size() > 64) return false;
  // The characters are taken as unsigned because std::isalnum is undefined for negative values,
  // which a plain char can hold for non-ASCII bytes.
  for (unsigned char c : id) {
    if (!std::isalnum(c) && c != '-' && c != '_') return false;
  }
  return true;
}

}  // namespace

std::int64_t SaturatingBalance(std::int64_t a, std::int64_t b) {
  std::int64_t sum = 0;
  // Overflow needs both operands to have the same sign, so the sign of b tells the direction:
  // INT64_MAX + 1 stays at INT64_MAX, and a sum too low for 64 bits becomes 0. Without overflow,
  // 100 + -150 = -50 also becomes 0.
  if (__builtin_add_overflow(a, b, &sum)) sum = b > 0 ? std::numeric_limits<std::int64_t>::max() : 0;
  return sum < 0 ? 0 : sum;
}

Inventory::Inventory(Database& database, Now now) : db_(database), now_(std::move(now)) {}

online::Inventory Inventory::Load(std::int64_t playerId) {
  online::Inventory inventory;
  SQLite::Statement currencies(db_.sql(), "SELECT currency_id, amount FROM currencies WHERE player_id = ?");
  currencies.bind(1, playerId);
  while (currencies.executeStep()) {
    inventory.currencies[currencies.getColumn(0).getString()] = currencies.getColumn(1).getInt64();
  }
  SQLite::Statement items(
      db_.sql(), "SELECT instance_id, item_id, properties FROM items WHERE player_id = ? ORDER BY instance_id");
  items.bind(1, playerId);
  while (items.executeStep()) {
    online::ItemInstance instance;
    instance.instanceId = std::to_string(items.getColumn(0).getInt64());
    // Slot items are stored with NULL properties; they stay unset here instead of being parsed.
    if (!items.getColumn(2).isNull()) {
      instance.properties = json::parse(items.getColumn(2).getString()).get<online::Properties>();
    }
    inventory.items[items.getColumn(1).getString()].push_back(std::move(instance));
  }
  return inventory;
}

// A negative amount spends, and a currency without a row starts from 0. The new balance is
// computed here rather than in SQL so that SaturatingBalance applies. Read and write are separate
// statements, so without the caller's transaction a change between them would be lost.
void Inventory::AddCurrency(std::int64_t playerId, const std::string& currencyId, std::int64_t amount) {
  SQLite::Statement query(db_.sql(), "SELECT amount FROM currencies WHERE player_id = ? AND currency_id = ?");
  query.bind(1, playerId);
  query.bind(2, currencyId);
  const std::int64_t before = query.executeStep() ? query.getColumn(0).getInt64() : 0;
  SQLite::Statement upsert(db_.sql(),
                           "INSERT INTO currencies (player_id, currency_id, amount) VALUES (?, ?, ?) "
                           "ON CONFLICT (player_id, currency_id) DO UPDATE SET amount = excluded.amount");
  upsert.bind(1, playerId);
  upsert.bind(2, currencyId);
  upsert.bind(3, SaturatingBalance(before, amount));
  upsert.exec();
}

// Reads the instance with the lowest id, the same one that Apply updates. Stored properties that
// are not a valid pair also count as (0, 0).
std::pair<std::int32_t, std::int32_t> Inventory::Progress(std::int64_t playerId, const std::string& itemId) {
  SQLite::Statement query(db_.sql(),
                          "SELECT properties FROM items WHERE player_id = ? AND item_id = ? ORDER BY instance_id "
                          "LIMIT 1");
  query.bind(1, playerId);
  query.bind(2, itemId);
  if (!query.executeStep() || query.getColumn(0).isNull()) return {0, 0};
  const auto properties = json::parse(query.getColumn(0).getString()).get<online::Properties>();
  return ProgressOf(properties).value_or(std::pair<std::int32_t, std::int32_t>{0, 0});
}

// Checks and writes alternate, so an unknown id late in the batch is found after earlier entries
// have been written. The caller must let the exception leave the transaction so that these are
// rolled back.
void Inventory::Apply(std::int64_t playerId, const online::InventoryUpdate& update) {
  for (const auto& [currency, amount] : update.currencyChanges) {
    if (!identifiers::IsCurrency(currency)) throw ApiError(status::kInvalid, "unknown currency " + currency);
    AddCurrency(playerId, currency, amount);
  }

  // Both new instances and changes end in one instance per item id; a change must name an instance of the
  // player's with that item id.
  std::vector<std::pair<std::string, std::optional<online::Properties>>> writes;
  for (const auto& item : update.newItems) writes.emplace_back(item.itemId, item.properties);
  for (const auto& change : update.itemChanges) {
    std::int64_t instance = 0;
    const char* end = change.instanceId.data() + change.instanceId.size();
    auto [pointer, error] = std::from_chars(change.instanceId.data(), end, instance);
    if (error != std::errc() || pointer != end) throw ApiError(status::kInvalid, "malformed instance id");
    // Instance ids come from the client, so the row must match the player and the item as well as
    // the id. These checks run before the new items are inserted, so a change cannot name an
    // instance created by the same update.
    SQLite::Statement owner(db_.sql(), "SELECT 1 FROM items WHERE instance_id = ? AND player_id = ? AND item_id = ?");
    owner.bind(1, instance);
    owner.bind(2, playerId);
    owner.bind(3, change.itemId);
    if (!owner.executeStep())
      throw ApiError(status::kInvalid, "no instance " + change.instanceId + " of " + change.itemId);
    writes.emplace_back(change.itemId, change.properties);
  }

  for (const auto& [itemId, properties] : writes) {
    // The row is looked up again for each write, so a second write to the same item in one batch
    // sees the first and updates it instead of inserting a duplicate.
    SQLite::Statement existing(db_.sql(),
                               "SELECT instance_id, properties FROM items WHERE player_id = ? AND item_id = ? "
                               "ORDER BY instance_id LIMIT 1");
    existing.bind(1, playerId);
    existing.bind(2, itemId);
    const bool has = existing.executeStep();
    const std::int64_t instance = has ? existing.getColumn(0).getInt64() : 0;

    std::optional<std::string> stored;
    if (identifiers::IsProgressItem(itemId)) {
      const auto progress = properties ? ProgressOf(*properties) : std::nullopt;
      if (!progress) throw ApiError(status::kInvalid, itemId + " needs whole-number level and stage");
      auto keep = *progress;
      if (has && !existing.getColumn(1).isNull()) {
        const auto before = ProgressOf(json::parse(existing.getColumn(1).getString()).get<online::Properties>());
        // Older progress is not refused; the better pair is kept. With (5, 10) stored, (4, 99) and
        // (5, 3) leave it unchanged, while (6, 0) replaces it.
        if (before && *before > keep) keep = *before;
      }
      stored = json(PropertiesOf(keep)).dump();
    } else if (identifiers::IsSlotItem(itemId)) {
      if (properties && !properties->empty()) throw ApiError(status::kInvalid, itemId + " has no properties");
      // Owning the slot already is not an error. Skipping here also means the update branch below
      // is reached only by progress items, for which stored has been set.
      if (has) continue;
    } else {
      throw ApiError(status::kInvalid, "unknown item " + itemId);
    }

    if (has) {
      SQLite::Statement write(db_.sql(), "UPDATE items SET properties = ? WHERE instance_id = ?");
      write.bind(1, *stored);
      write.bind(2, instance);
      write.exec();
    } else {
      SQLite::Statement write(db_.sql(), "INSERT INTO items (player_id, item_id, properties) VALUES (?, ?, ?)");
      write.bind(1, playerId);
      write.bind(2, itemId);
      if (stored) {
        write.bind(3, *stored);
      } else {
        // Binding without a value stores NULL, which marks a slot item as having no properties.
        write.bind(3);
      }
      write.exec();
    }
  }
}

json Inventory::Read(const Caller& caller) {
  return db_.InTransaction([&] { return json{{"inventory", Load(caller.playerId)}}; });
}

json Inventory::Update(const Caller& caller, const json& body) {
  online::InventoryUpdate update;
  // Missing or wrongly typed fields surface as JSON exceptions during the conversion and are
  // turned into an invalid-request error.
  try {
    update = body.get<online::InventoryUpdate>();
  } catch (const json::exception& error) {
    throw ApiError(status::kInvalid, std::string("malformed inventory update: ") + error.what());
  }
  if (!ValidUpdateId(update.updateId)) throw ApiError(status::kInvalid, "malformed update id");
  if (update.currencyChanges.size() > kMaxCurrencyChanges ||
      update.newItems.size() + update.itemChanges.size() > kMaxItemChanges) {
    throw ApiError(status::kInvalid, "the update is too large");
  }
  return db_.InTransaction([&] {
    if (!update.updateId.empty()) {
      SQLite::Statement seen(db_.sql(), "SELECT 1 FROM applied_updates WHERE player_id = ? AND update_id = ?");
      seen.bind(1, caller.playerId);
      seen.bind(2, update.updateId);
      // A repeated id is answered normally with applied false, so a client that lost the first
      // answer can resend without paying or spending twice.
      if (seen.executeStep()) return json{{"applied", false}};
      // The id is marked in the same transaction as the changes. If Apply throws, the mark is
      // undone too, and the same id can be sent again.
      SQLite::Statement mark(db_.sql(), "INSERT INTO applied_updates (player_id, update_id, applied) VALUES (?, ?, ?)");
      mark.bind(1, caller.playerId);
      mark.bind(2, update.updateId);
      mark.bind(3, now_());
      mark.exec();
    }
    Apply(caller.playerId, update);
    return json{{"applied", true}};
  });
}

}  // namespace crankels::backend

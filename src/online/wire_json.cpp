/*
 * Converts the records to and from JSON through to_json and from_json overloads, which
 * nlohmann::json finds by argument type, so lists and maps of records convert through the same
 * functions. Reading goes through a few helpers that decide whether a member may be missing and
 * how strictly its number is taken. A missing or mistyped member throws a json exception, possibly
 * after earlier fields were already set, so a record whose reading threw should be discarded.
 */
#include "online/wire_json.h"

#include <cstdint>

namespace crankels::online {

using nlohmann::json;

namespace {

// Optional members may be missing; present ones must have the right type.
template <typename T>
void Optional(const json& object, const char* name, T& field) {
  // A missing member leaves the field as it was, which for a fresh record is its default. A null
  // counts as present, so it throws for a text or a bool.
  if (auto found = object.find(name); found != object.end()) found->get_to(field);
}

// Whole numbers are read strictly: a fraction, a text or a number beyond 64 bits is refused rather than cast.
std::int64_t Whole(const json& value) {
  // The parser stores non-negative whole numbers as unsigned, so the upper bound is checked before
  // the cast: 9223372036854775807 passes, while 9223372036854775808 would turn negative and throws
  // instead.
  if (value.is_number_unsigned()) {
    const auto unsigned_value = value.get<std::uint64_t>();
    if (unsigned_value > static_cast<std::uint64_t>(INT64_MAX)) {
      throw json::out_of_range::create(406, "number beyond 64 bits", &value);
    }
    return static_cast<std::int64_t>(unsigned_value);
  }
  // Negative numbers get here, and so do fractions: -5 is returned, but 3.0 is held as floating
  // point and throws.
  if (!value.is_number_integer()) throw json::type_error::create(302, "expected a whole number", &value);
  return value.get<std::int64_t>();
}

// A member that may be missing or null stands for none; a present one must have the right type. None is left out.
template <typename T>
void Nullable(const json& object, const char* name, std::optional<T>& field) {
  // An empty object or list still counts as present, so it stays distinct from none.
  if (auto found = object.find(name); found != object.end() && !found->is_null()) field = found->get<T>();
}
template <typename T>
void PutNullable(json& object, const char* name, const std::optional<T>& field) {
  if (field) object[name] = *field;
}

void Required(const json& object, const char* name, std::int64_t& field) { field = Whole(object.at(name)); }

// Overload resolution prefers this to the template for 64-bit fields; the library's own conversion
// would cut 2.7 down to 2.
void Optional(const json& object, const char* name, std::int64_t& field) {
  if (auto found = object.find(name); found != object.end()) field = Whole(*found);
}

// Replaces the whole map when the member is present and keeps the old one when it is missing. Each
// value passes through Whole, which the template version would skip.
void Optional(const json& object, const char* name, std::map<std::string, std::int64_t>& field) {
  auto found = object.find(name);
  if (found == object.end()) return;
  if (!found->is_object()) throw json::type_error::create(302, std::string(name) + " must be an object", &*found);
  field.clear();
  for (const auto& [key, value] : found->items()) field[key] = Whole(value);
}

}  // namespace

void to_json(json& j, const UserInfo& v) {
  j = {{"playerId", v.playerId}, {"email", v.email}, {"registered", v.registered}};
}
void from_json(const json& j, UserInfo& v) {
  // Required, because a default of 0 would read as an unknown player.
  Required(j, "playerId", v.playerId);
  Optional(j, "email", v.email);
  Optional(j, "registered", v.registered);
}

void to_json(json& j, const ItemInstance& v) { j = {{"instanceId", v.instanceId}, {"properties", v.properties}}; }
void from_json(const json& j, ItemInstance& v) {
  j.at("instanceId").get_to(v.instanceId);
  Optional(j, "properties", v.properties);
}

void to_json(json& j, const Inventory& v) { j = {{"currencies", v.currencies}, {"items", v.items}}; }
void from_json(const json& j, Inventory& v) {
  // Currencies take the strict map overload, while items take the template, which reads each
  // instance with the ItemInstance conversion above.
  Optional(j, "currencies", v.currencies);
  Optional(j, "items", v.items);
}

void to_json(json& j, const NewItem& v) {
  j = {{"itemId", v.itemId}};
  // Added after the assignment, which replaces everything j held before.
  PutNullable(j, "properties", v.properties);
}
void from_json(const json& j, NewItem& v) {
  j.at("itemId").get_to(v.itemId);
  Nullable(j, "properties", v.properties);
}

void to_json(json& j, const ItemChange& v) {
  j = {{"itemId", v.itemId}, {"instanceId", v.instanceId}, {"properties", v.properties}};
}
void from_json(const json& j, ItemChange& v) {
  j.at("itemId").get_to(v.itemId);
  j.at("instanceId").get_to(v.instanceId);
  Optional(j, "properties", v.properties);
}

void to_json(json& j, const InventoryUpdate& v) {
  j = {{"updateId", v.updateId},
       {"currencyChanges", v.currencyChanges},
       {"newItems", v.newItems},
       {"itemChanges", v.itemChanges}};
}
// Any member may be missing, so a body with only currencyChanges is a complete batch. Without an
// updateId the field of a fresh record stays empty, and the batch has no protection against being
// applied twice.
void from_json(const json& j, InventoryUpdate& v) {
  Optional(j, "updateId", v.updateId);
  Optional(j, "currencyChanges", v.currencyChanges);
  Optional(j, "newItems", v.newItems);
  Optional(j, "itemChanges", v.itemChanges);
}

void to_json(json& j, const StatsQuery& v) {
  j = {{"domain", v.domain}, {"visibility", v.visibility}, {"type", v.type}, {"playerId", v.playerId}};
}
// The defaults of StatsQuery fill what is missing: {"playerId": 7} asks for domain client,
// visibility public and type player.
void from_json(const json& j, StatsQuery& v) {
  Optional(j, "domain", v.domain);
  Optional(j, "visibility", v.visibility);
  Optional(j, "type", v.type);
  Required(j, "playerId", v.playerId);
}

void to_json(json& j, const CurrencyAmount& v) { j = {{"currencyId", v.currencyId}, {"amount", v.amount}}; }
void from_json(const json& j, CurrencyAmount& v) {
  j.at("currencyId").get_to(v.currencyId);
  Required(j, "amount", v.amount);
}

void to_json(json& j, const RankReward& v) {
  j = {{"minRank", v.minRank},
       {"maxRank", v.maxRank},
       {"earned", v.earned},
       {"claimed", v.claimed},
       {"currencies", v.currencies}};
}
void from_json(const json& j, RankReward& v) {
  Optional(j, "minRank", v.minRank);
  Optional(j, "maxRank", v.maxRank);
  Optional(j, "earned", v.earned);
  Optional(j, "claimed", v.claimed);
  Optional(j, "currencies", v.currencies);
}

void to_json(json& j, const EventInfo& v) {
  j = {{"id", v.id},           {"name", v.name},
       {"boardId", v.boardId}, {"secondsRemaining", v.secondsRemaining},
       {"rank", v.rank},       {"rankRewards", v.rankRewards}};
}
void from_json(const json& j, EventInfo& v) {
  j.at("id").get_to(v.id);
  j.at("name").get_to(v.name);
  Optional(j, "boardId", v.boardId);
  Optional(j, "secondsRemaining", v.secondsRemaining);
  Optional(j, "rank", v.rank);
  Optional(j, "rankRewards", v.rankRewards);
}

void to_json(json& j, const Events& v) {
  // Starts from an object so that two absent lists give {} and not null.
  j = json::object();
  PutNullable(j, "running", v.running);
  PutNullable(j, "finished", v.finished);
}
// A missing list stays unset, while [] becomes a present, empty list; the two mean different
// things to the game.
void from_json(const json& j, Events& v) {
  Nullable(j, "running", v.running);
  Nullable(j, "finished", v.finished);
}

void to_json(json& j, const BoardRow& v) {
  j = {{"gamerTag", v.gamerTag}, {"rank", v.rank}, {"score", v.score}, {"stats", v.stats}};
}
void from_json(const json& j, BoardRow& v) {
  Required(j, "gamerTag", v.gamerTag);
  Required(j, "rank", v.rank);
  // Read with the library's conversion because a score may have a fraction; a whole 12 is accepted
  // too and becomes 12.0.
  j.at("score").get_to(v.score);
  Optional(j, "stats", v.stats);
}

void to_json(json& j, const Board& v) { j = {{"id", v.id}, {"rows", v.rows}}; }
void from_json(const json& j, Board& v) {
  j.at("id").get_to(v.id);
  Optional(j, "rows", v.rows);
}

void to_json(json& j, const AnnouncementInfo& v) {
  j = {{"id", v.id}, {"body", v.body}, {"read", v.read}, {"claimsAvailable", v.claimsAvailable}};
}
void from_json(const json& j, AnnouncementInfo& v) {
  j.at("id").get_to(v.id);
  j.at("body").get_to(v.body);
  Optional(j, "read", v.read);
  Optional(j, "claimsAvailable", v.claimsAvailable);
}

void to_json(json& j, const ServiceRequest& v) {
  // An explicit object, so a request without arguments still sends {}, which from_json insists on.
  json arguments = json::object();
  for (const auto& [name, argument] : v.arguments) {
    // Each argument is written as the type it holds, so the text "5" and the number 5 remain
    // different. The alias key is needed because C++17 lambdas cannot capture a structured binding
    // directly.
    std::visit([&, &key = name](const auto& held) { arguments[key] = held; }, argument);
  }
  j = {{"service", v.service}, {"endpoint", v.endpoint}, {"arguments", arguments}};
}
void from_json(const json& j, ServiceRequest& v) {
  j.at("service").get_to(v.service);
  j.at("endpoint").get_to(v.endpoint);
  // Cleared first, so arguments of a reused record do not mix with the new ones.
  v.arguments.clear();
  const json& arguments = j.at("arguments");
  if (!arguments.is_object()) throw json::type_error::create(302, "arguments must be an object", &arguments);
  for (const auto& [name, value] : arguments.items()) {
    // The JSON type picks the variant's alternative: "5" becomes text, true a bool and 5 a 64-bit
    // number. Anything else, such as 5.5, null or a list, throws with the argument's name.
    if (value.is_string()) {
      v.arguments[name] = value.get<std::string>();
    } else if (value.is_boolean()) {
      v.arguments[name] = value.get<bool>();
    } else if (value.is_number_integer()) {
      v.arguments[name] = value.get<std::int64_t>();
    } else {
      throw json::type_error::create(302, "argument " + name + " must be text, a whole number or a bool", &value);
    }
  }
}

}  // namespace crankels::online

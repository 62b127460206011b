#pragma once
#include <nlohmann/json.hpp>

#include "online/records.h"

namespace crankels::online {

// The JSON form of the wire records, shared by the client and the backend. Decoding checks every member's
// type and throws nlohmann::json::exception on a mismatch, which both sides turn into a clear refusal.

void to_json(nlohmann::json& json, const UserInfo& value);
void from_json(const nlohmann::json& json, UserInfo& value);
void to_json(nlohmann::json& json, const ItemInstance& value);
void from_json(const nlohmann::json& json, ItemInstance& value);
void to_json(nlohmann::json& json, const Inventory& value);
void from_json(const nlohmann::json& json, Inventory& value);
void to_json(nlohmann::json& json, const NewItem& value);
void from_json(const nlohmann::json& json, NewItem& value);
void to_json(nlohmann::json& json, const ItemChange& value);
void from_json(const nlohmann::json& json, ItemChange& value);
void to_json(nlohmann::json& json, const InventoryUpdate& value);
void from_json(const nlohmann::json& json, InventoryUpdate& value);
void to_json(nlohmann::json& json, const StatsQuery& value);
void from_json(const nlohmann::json& json, StatsQuery& value);
void to_json(nlohmann::json& json, const CurrencyAmount& value);
void from_json(const nlohmann::json& json, CurrencyAmount& value);
void to_json(nlohmann::json& json, const RankReward& value);
void from_json(const nlohmann::json& json, RankReward& value);
void to_json(nlohmann::json& json, const EventInfo& value);
void from_json(const nlohmann::json& json, EventInfo& value);
void to_json(nlohmann::json& json, const Events& value);
void from_json(const nlohmann::json& json, Events& value);
void to_json(nlohmann::json& json, const BoardRow& value);
void from_json(const nlohmann::json& json, BoardRow& value);
void to_json(nlohmann::json& json, const Board& value);
void from_json(const nlohmann::json& json, Board& value);
void to_json(nlohmann::json& json, const AnnouncementInfo& value);
void from_json(const nlohmann::json& json, AnnouncementInfo& value);
void to_json(nlohmann::json& json, const ServiceRequest& value);
void from_json(const nlohmann::json& json, ServiceRequest& value);

// Wire statuses, shared so that both sides agree on what a refusal means.
namespace status {
constexpr int kOk = 200;
constexpr int kInvalid = 400;
constexpr int kUnauthorized = 401;  // not signed in, or the sign-in has ended
constexpr int kForbidden = 403;     // wrong credentials or code, or not the caller's to see
constexpr int kNotFound = 404;
constexpr int kRefused = 409;
constexpr int kTooLarge = 413;
constexpr int kRateLimited = 429;
constexpr int kServer = 500;
constexpr int kUnavailable = 503;
}  // namespace status

}  // namespace crankels::online

#include "game/data/general_level_info.h"

namespace crankels {
namespace {

// Walks the table from its top down while the entries reach the intensity, so that the last one written is the
// lowest entry that still does.
template <typename T>
void TakeFromTable(const std::vector<GeneralLevelInfo::GenerateData::ValuePerIntensityLimit>& table,
                   Intensity intensity, T& field) {
  for (auto entry = table.rbegin(); entry != table.rend(); ++entry) {
    if (static_cast<int>(entry->intensity) < static_cast<int>(intensity)) break;
    field = static_cast<T>(static_cast<int>(entry->value));
  }
}

}  // namespace

void GeneralLevelInfo::SetUp(Intensity intensity, const GenerateData& data) {
  initialCurrency = data.currency;
  TakeFromTable(data.bonusLimits, intensity, bonus);
  TakeFromTable(data.healthLimits, intensity, maxHealth);
  initialHealth = maxHealth;
}

}  // namespace crankels

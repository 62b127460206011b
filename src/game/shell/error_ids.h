#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace crankels {

// The game-wide vocabulary of failures of online and advertisement operations. Every such operation reports
// its outcome as an ErrorIds value; an interactive caller shows the id's translated text in a message.
namespace ErrorSystem {

enum class ErrorIds : std::int32_t {
  None = 0,
  NoInternetConnection = 1,
  GenericError = 2,
  IncorrectCredentials = 5,
  PasswordsDontMatch = 6,
  RegistrationFailed = 7,
  InvalidFields = 8,
  EmailNotSent = 9,
  AdNotShown = 10,
  DataNotSaved = 11,
  DataNotLoaded = 12,
  InventoryNotUpdated = 13,
};

// The text key of an id; the empty key for a value outside the enumeration. None shares the generic text,
// since a caller that shows it has nothing more precise to say.
inline std::string_view LocalizationKey(ErrorIds id) {
  switch (id) {
    case ErrorIds::None:
    case ErrorIds::GenericError:
      return "Error_GenericError";
    case ErrorIds::NoInternetConnection:
      return "Error_NoInternetConnection";
    case ErrorIds::IncorrectCredentials:
      return "Error_IncorrectCredentials";
    case ErrorIds::PasswordsDontMatch:
      return "Error_PasswordsDontMatch";
    case ErrorIds::RegistrationFailed:
      return "Error_RegistrationFailed";
    case ErrorIds::InvalidFields:
      return "Error_InvalidFields";
    case ErrorIds::EmailNotSent:
      return "Error_EmailNotSent";
    case ErrorIds::AdNotShown:
      return "Error_AdNotShown";
    case ErrorIds::DataNotSaved:
      return "Error_DataNotSaved";
    case ErrorIds::DataNotLoaded:
      return "Error_DataNotLoaded";
    case ErrorIds::InventoryNotUpdated:
      return "Error_InventoryNotUpdated";
  }
  return {};
}

// The id's text in the current language, through the given translation look-up; the empty text, without a
// look-up, for a value outside the enumeration.
template <typename Translate>
std::string GetErrorLocalization(ErrorIds id, Translate&& translate) {
  const std::string_view key = LocalizationKey(id);
  if (key.empty()) return {};
  return std::string(translate(key));
}

}  // namespace ErrorSystem
}  // namespace crankels

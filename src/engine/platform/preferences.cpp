/*
 * Holds typed settings in a sorted map and moves them to and from a line-based text. The
 * constructor reads the storage once and feeds the text to Parse; getters and setters then work on
 * the map alone, and dirty_ records that a change awaits writing. Save turns the whole map into
 * text with Write and hands it to the storage, on a direct call or from the destructor. Escape and
 * Unescape must stay inverse to each other, because Parse splits on raw tabs and line breaks.
 */
#include "engine/platform/preferences.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "engine/core/log.h"
#include "engine/platform/data_folder.h"

namespace crankels {
namespace {

// The stored text: a first line naming the format, then one value a line, "kind<TAB>key<TAB>value", where kind
// is i (whole number), f (real) or s (string), and a backslash escapes itself, tabs and line breaks.
constexpr std::string_view formatLine = "crankels-preferences 1";

// Leaves no raw tab or line break, so a key or value cannot split its own line: a, tab, b becomes
// the four characters a\tb. The backslash is escaped as well, or a typed backslash followed by t
// would come back as a tab.
std::string Escape(std::string_view text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '\\':
        out += "\\\\";
        break;
      case '\t':
        out += "\\t";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      default:
        out += c;
    }
  }
  return out;
}

std::optional<std::string> Unescape(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\\') {
      out += text[i];
      continue;
    }
    // Steps from the backslash to the character it escapes; a backslash that ends the text has
    // none, so the field counts as damaged.
    if (++i == text.size()) return std::nullopt;
    switch (text[i]) {
      case '\\':
        out += '\\';
        break;
      case 't':
        out += '\t';
        break;
      case 'n':
        out += '\n';
        break;
      case 'r':
        out += '\r';
        break;
      default:
        return std::nullopt;
    }
  }
  return out;
}

std::vector<std::string_view> SplitTabs(std::string_view line) {
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  while (true) {
    const std::size_t tab = line.find('\t', start);
    // With no further tab the count is npos - start, which substr clamps to the rest of the line.
    // Empty fields are kept, so a string entry with an empty value still gives three parts.
    parts.push_back(line.substr(start, tab - start));
    if (tab == std::string_view::npos) break;
    start = tab + 1;
  }
  return parts;
}

std::optional<int> ParseInt(const std::string& text) {
  // strtol reads nothing from an empty text and leaves end on the terminator, which the test below
  // would accept as a 0.
  if (text.empty()) return std::nullopt;
  errno = 0;
  char* end = nullptr;
  const long value = std::strtol(text.c_str(), &end, 10);
  // errno catches a number too large for long, the range check one that fits a 64-bit long but not
  // an int, such as 3000000000. Text after the digits, as in 12px, leaves end on the p and is
  // refused.
  if (errno != 0 || *end != '\0' || value < INT32_MIN || value > INT32_MAX) return std::nullopt;
  return static_cast<int>(value);
}

std::optional<float> ParseFloat(const std::string& text) {
  if (text.empty()) return std::nullopt;
  errno = 0;
  char* end = nullptr;
  const float value = std::strtof(text.c_str(), &end);
  // strtof also accepts the words inf and nan, which isfinite turns down.
  if (errno != 0 || *end != '\0' || !std::isfinite(value)) return std::nullopt;
  return value;
}

}  // namespace

Preferences::Preferences(std::unique_ptr<PreferenceStorage> storage) : storage_(std::move(storage)) {
  std::string error;
  std::optional<std::string> text = storage_->Read(error);
  if (!error.empty()) Log::Error("preferences cannot be read: {}", error);
  // With nothing stored the map stays empty. Parse does not touch dirty_, so loading alone causes
  // no write at destruction.
  if (text && !Parse(*text)) storage_->SetAside();
}

Preferences::~Preferences() { Save(); }

int Preferences::GetInt(std::string_view key, int fallback) const {
  auto found = values_.find(key);
  if (found == values_.end()) return fallback;
  // Null when the entry holds another kind. Nothing is converted: a 3 stored as an int gives
  // GetFloat its fallback.
  const int* value = std::get_if<int>(&found->second);
  return value ? *value : fallback;
}

float Preferences::GetFloat(std::string_view key, float fallback) const {
  auto found = values_.find(key);
  if (found == values_.end()) return fallback;
  const float* value = std::get_if<float>(&found->second);
  return value ? *value : fallback;
}

std::string Preferences::GetString(std::string_view key, std::string_view fallback) const {
  auto found = values_.find(key);
  if (found == values_.end()) return std::string(fallback);
  const std::string* value = std::get_if<std::string>(&found->second);
  return value ? *value : std::string(fallback);
}

void Preferences::Set(std::string_view key, Entry value) {
  auto found = values_.find(key);
  // Variants are equal when both kind and value match, so setting int 1 again causes no write,
  // while float 1 in its place counts as a change.
  if (found != values_.end() && found->second == value) return;
  if (found == values_.end()) {
    values_.emplace(std::string(key), std::move(value));
  } else {
    found->second = std::move(value);
  }
  dirty_ = true;
}

void Preferences::Delete(std::string_view key) {
  auto found = values_.find(key);
  if (found == values_.end()) return;
  values_.erase(found);
  dirty_ = true;
}

void Preferences::DeleteAll() {
  if (values_.empty()) return;
  values_.clear();
  dirty_ = true;
}

bool Preferences::Save() {
  if (!dirty_) return true;
  std::string error;
  if (!storage_->Replace(Write(), error)) {
    Log::Error("preferences cannot be saved: {}", error);
    return false;
  }
  // Reached once the storage has accepted the text; cleared any earlier, a failed write would make
  // the next Save return true without writing.
  dirty_ = false;
  return true;
}

std::string Preferences::Write() const {
  std::string text(formatLine);
  text += '\n';
  // The map runs in key order, so equal contents give the same text whatever order they were set
  // in.
  for (const auto& [key, value] : values_) {
    if (const int* number = std::get_if<int>(&value)) {
      text += "i\t" + Escape(key) + "\t" + std::to_string(*number);
    } else if (const float* real = std::get_if<float>(&value)) {
      char buffer[32];
      std::snprintf(buffer, sizeof buffer, "%.9g", static_cast<double>(*real));  // enough digits to read back exactly
      text += "f\t" + Escape(key) + "\t" + buffer;
    } else {
      text += "s\t" + Escape(key) + "\t" + Escape(std::get<std::string>(value));
    }
    text += '\n';
  }
  return text;
}

bool Preferences::Parse(std::string_view text) {
  values_.clear();
  std::size_t start = 0;
  int lineNumber = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    // For a last line without a break, end is text.size(), so start lands beyond it and the loop
    // ends.
    start = end + 1;
    ++lineNumber;
    // Escape leaves no raw carriage return in a value, so one at the end of a line belongs to a
    // CRLF ending and is dropped without loss.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (lineNumber == 1) {
      if (line != formatLine) {
        Log::Error("preferences: line 1: not a preferences text; it is set aside and the defaults apply");
        return false;
      }
      continue;
    }
    if (line.empty()) continue;
    const std::vector<std::string_view> parts = SplitTabs(line);
    std::optional<std::string> key = parts.size() == 3 ? Unescape(parts[1]) : std::nullopt;
    std::optional<std::string> value = parts.size() == 3 ? Unescape(parts[2]) : std::nullopt;
    std::optional<Entry> entry;
    if (key && value && !key->empty()) {
      if (parts[0] == "i") {
        if (auto number = ParseInt(*value)) entry = *number;
      } else if (parts[0] == "f") {
        if (auto real = ParseFloat(*value)) entry = *real;
      } else if (parts[0] == "s") {
        entry = *value;
      }
    }
    if (entry) {
      // A key that appears twice keeps the value of its last readable line.
      values_[*key] = std::move(*entry);
    } else {
      Log::Error("preferences: line {}: damaged, skipped", lineNumber);
    }
  }
  return true;
}

std::optional<std::string> DataFolderPreferenceStorage::Read(std::string& error) {
  // The folder's Read gives none for a missing file and for an unreadable one; asking first keeps
  // a first run from being reported as an error.
  if (!folder_.Exists(fileName)) return std::nullopt;
  std::optional<std::string> text = folder_.Read(fileName);
  if (!text) error = std::string(fileName) + " cannot be read";
  return text;
}

bool DataFolderPreferenceStorage::Replace(std::string_view text, std::string& error) {
  if (folder_.Replace(fileName, text)) return true;
  error = std::string(fileName) + " cannot be written";
  return false;
}

void DataFolderPreferenceStorage::SetAside() { folder_.SetAside(fileName); }

}  // namespace crankels

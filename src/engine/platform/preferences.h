#pragma once
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace crankels {

class DataFolder;

// Where the preferences are kept between runs: one small text that is read whole and replaced whole.
class PreferenceStorage {
 public:
  PreferenceStorage() = default;
  PreferenceStorage(const PreferenceStorage&) = delete;
  PreferenceStorage& operator=(const PreferenceStorage&) = delete;
  virtual ~PreferenceStorage() = default;

  // None when nothing was stored yet; fills error and gives none when the text cannot be read.
  virtual std::optional<std::string> Read(std::string& error) = 0;
  // Replaces the stored text; a failed write leaves the old text in place.
  virtual bool Replace(std::string_view text, std::string& error) = 0;
  // Moves a stored text that is not a preferences text out of the way, so the next write does not destroy it.
  virtual void SetAside() {}
};

// The preferences file of the data folder.
class DataFolderPreferenceStorage : public PreferenceStorage {
 public:
  static constexpr const char* fileName = "preferences.txt";

  explicit DataFolderPreferenceStorage(DataFolder& folder) : folder_(folder) {}
  std::optional<std::string> Read(std::string& error) override;
  bool Replace(std::string_view text, std::string& error) override;
  void SetAside() override;

 private:
  DataFolder& folder_;
};

// Keeps the text in memory: tests, and a host that cannot store anything.
class MemoryPreferenceStorage : public PreferenceStorage {
 public:
  std::optional<std::string> Read(std::string&) override { return text; }
  bool Replace(std::string_view replacement, std::string&) override {
    text = std::string(replacement);
    ++writes;
    return true;
  }
  std::optional<std::string> text;
  int writes = 0;
};

// The player's settings: named whole numbers, reals and strings that survive restarts. A value is read back with
// the kind it was set with; asking for another kind, or for a name never set, gives the caller's default. Changes
// are written by Save, which does nothing when nothing changed; a damaged stored text is logged line by line and
// what can be read is kept.
class Preferences {
 public:
  explicit Preferences(std::unique_ptr<PreferenceStorage> storage);
  Preferences(const Preferences&) = delete;
  Preferences& operator=(const Preferences&) = delete;
  ~Preferences();  // saves what changed

  int GetInt(std::string_view key, int fallback = 0) const;
  float GetFloat(std::string_view key, float fallback = 0) const;
  std::string GetString(std::string_view key, std::string_view fallback = {}) const;
  bool Has(std::string_view key) const { return values_.find(key) != values_.end(); }

  void SetInt(std::string_view key, int value) { Set(key, value); }
  void SetFloat(std::string_view key, float value) { Set(key, value); }
  void SetString(std::string_view key, std::string_view value) { Set(key, std::string(value)); }
  void Delete(std::string_view key);
  void DeleteAll();

  // Writes the values when they changed since the last write; false (and logged) when the write failed, in which
  // case the next Save tries again.
  bool Save();
  bool dirty() const { return dirty_; }

  // The stored form, and reading it back; false when the text is not a preferences text at all.
  std::string Write() const;
  bool Parse(std::string_view text);

 private:
  using Entry = std::variant<int, float, std::string>;
  void Set(std::string_view key, Entry value);

  std::unique_ptr<PreferenceStorage> storage_;
  std::map<std::string, Entry, std::less<>> values_;
  bool dirty_ = false;
};

}  // namespace crankels

#pragma once
#include <filesystem>
#include <random>
#include <string>
#include <system_error>

namespace crankels::testing {

// A folder of its own under the system's temporary folder, removed with all it holds when the test is done.
// It is not made: the code under test makes what it needs.
class TempFolder {
 public:
  explicit TempFolder(const std::string& prefix = "crankels-test-") {
    std::random_device device;
    path_ = std::filesystem::temp_directory_path() / (prefix + std::to_string(device()));
  }
  ~TempFolder() {
    std::error_code error;
    std::filesystem::remove_all(path_, error);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

}  // namespace crankels::testing

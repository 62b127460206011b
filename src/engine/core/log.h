#pragma once
#include <fmt/format.h>

#include <functional>
#include <string>
#include <string_view>

namespace crankels {

enum class LogLevel { Info, Warning, Error };

// The engine's log. Lines go to standard error and to every listener, which is how tests and playtest notice
// an error. Nothing secret is ever passed here: callers log ids and outcomes, never passwords or tokens.
class Log {
 public:
  using Listener = std::function<void(LogLevel, std::string_view)>;

  template <typename... Args>
  static void Info(fmt::format_string<Args...> format, Args&&... args) {
    Write(LogLevel::Info, fmt::format(format, std::forward<Args>(args)...));
  }
  template <typename... Args>
  static void Warning(fmt::format_string<Args...> format, Args&&... args) {
    Write(LogLevel::Warning, fmt::format(format, std::forward<Args>(args)...));
  }
  template <typename... Args>
  static void Error(fmt::format_string<Args...> format, Args&&... args) {
    Write(LogLevel::Error, fmt::format(format, std::forward<Args>(args)...));
  }

  static void Write(LogLevel level, std::string_view line);

  // Returns an id for RemoveListener.
  static int AddListener(Listener listener);
  static void RemoveListener(int id);

  // Hides info lines on standard error (listeners still get them); tests and tools use it to stay quiet.
  static void SetQuiet(bool quiet);

  static int ErrorCount();
};

// Counts the errors logged while it lives; a test or tool asserts on it.
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  int errors() const { return errors_; }
  int warnings() const { return warnings_; }
  const std::string& text() const { return text_; }
  bool Contains(std::string_view part) const { return text_.find(part) != std::string::npos; }

 private:
  int id_;
  int errors_ = 0;
  int warnings_ = 0;
  std::string text_;
};

}  // namespace crankels

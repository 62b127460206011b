/*
 * Sends each line to standard error and then to the listeners, all from one shared state behind a
 * mutex. LogCapture is itself a listener, registered for as long as it lives.
 */
#include "engine/core/log.h"

#include <cstdio>
#include <mutex>
#include <vector>

namespace crankels {
namespace {

struct LogState {
  std::mutex mutex;
  std::vector<std::pair<int, Log::Listener>> listeners;
  int nextId = 1;
  int errors = 0;
  bool quiet = false;
};

LogState& State() {
  // Built on first use, so logging works even while other statics are being initialised.
  static LogState state;
  return state;
}

const char* Prefix(LogLevel level) {
  switch (level) {
    case LogLevel::Info:
      return "info";
    case LogLevel::Warning:
      return "warning";
    case LogLevel::Error:
      return "error";
  }
  return "";
}

}  // namespace

void Log::Write(LogLevel level, std::string_view line) {
  LogState& state = State();
  std::vector<std::pair<int, Listener>> listeners;
  {
    std::lock_guard lock(state.mutex);
    // Counted before the quiet test, which hides only info lines.
    if (level == LogLevel::Error) ++state.errors;
    if (!(state.quiet && level == LogLevel::Info)) {
      std::fprintf(stderr, "%s: %.*s\n", Prefix(level), static_cast<int>(line.size()), line.data());
    }
    // Listeners run from a copy after the lock is released, so one may log or change the list
    // without deadlocking on the mutex. One removed in the meantime can still receive this line.
    listeners = state.listeners;
  }
  for (auto& [id, listener] : listeners) listener(level, line);
}

int Log::AddListener(Listener listener) {
  LogState& state = State();
  std::lock_guard lock(state.mutex);
  state.listeners.emplace_back(state.nextId, std::move(listener));
  return state.nextId++;
}

void Log::RemoveListener(int id) {
  LogState& state = State();
  std::lock_guard lock(state.mutex);
  std::erase_if(state.listeners, [id](const auto& entry) { return entry.first == id; });
}

void Log::SetQuiet(bool quiet) {
  LogState& state = State();
  std::lock_guard lock(state.mutex);
  state.quiet = quiet;
}

int Log::ErrorCount() {
  LogState& state = State();
  std::lock_guard lock(state.mutex);
  return state.errors;
}

LogCapture::LogCapture() {
  // The listener holds this, so the object must stay at its address and unregister on destruction.
  id_ = Log::AddListener([this](LogLevel level, std::string_view line) {
    if (level == LogLevel::Error) ++errors_;
    if (level == LogLevel::Warning) ++warnings_;
    text_.append(line).push_back('\n');
  });
}

LogCapture::~LogCapture() { Log::RemoveListener(id_); }

}  // namespace crankels

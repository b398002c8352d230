#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { kInfo, kWarning, kError };

struct LogLine {
  LogLevel level;
  std::string text;
};

/// The World's log: lines go to standard error (unless muted) and are kept for tests.
class Log {
 public:
  void Info(std::string text) { Write(LogLevel::kInfo, std::move(text)); }
  void Warning(std::string text) { Write(LogLevel::kWarning, std::move(text)); }
  void Error(std::string text) { Write(LogLevel::kError, std::move(text)); }
  void Write(LogLevel level, std::string text);

  const std::vector<LogLine>& lines() const { return lines_; }
  /// True when a kept line of the level contains the text.
  bool Contains(LogLevel level, std::string_view text) const;
  int Count(LogLevel level) const;
  void Clear() { lines_.clear(); }

  /// Prefix printed before each line, so several Worlds in one process can be told apart.
  std::string prefix;
  bool echo = true;

 private:
  static constexpr size_t kMaxKeptLines = 4096;
  std::vector<LogLine> lines_;
};

}  // namespace engine

/*
 * Prints log lines to standard error and keeps the recent ones in memory, where they can be
 * searched and counted by level.
 */
#include "engine/core/log.h"

#include <cstdio>

namespace engine {

void Log::Write(LogLevel level, std::string text) {
  if (echo) {
    const char* tag = level == LogLevel::kError     ? "error: "
                      : level == LogLevel::kWarning ? "warning: "
                                                    : "";
    std::fprintf(stderr, "%s%s%s\n", prefix.c_str(), tag, text.c_str());
  }
  // At 4096 lines the oldest 2048 go at once, so the costly shift of the vector is rare; Contains
  // and Count see only what remains.
  if (lines_.size() >= kMaxKeptLines)
    lines_.erase(lines_.begin(), lines_.begin() + kMaxKeptLines / 2);
  lines_.push_back({level, std::move(text)});
}

bool Log::Contains(LogLevel level, std::string_view text) const {
  for (const LogLine& line : lines_) {
    if (line.level == level && line.text.find(text) != std::string::npos) return true;
  }
  return false;
}

int Log::Count(LogLevel level) const {
  int count = 0;
  for (const LogLine& line : lines_) count += line.level == level;
  return count;
}

}  // namespace engine

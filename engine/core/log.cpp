#include "engine/core/log.h"

#include <cstdio>

#include "engine/core/world.h"

namespace engine {

void Log::Write(LogLevel level, std::string text) {
  if (echo) {
    const char* tag = level == LogLevel::kError     ? "error: "
                      : level == LogLevel::kWarning ? "warning: "
                                                    : "";
    std::fprintf(stderr, "%s%s%s\n", prefix.c_str(), tag, text.c_str());
  }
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

void LogInfo(World& world, std::string text) {
  world.log().Info(std::move(text));
}
void LogWarning(World& world, std::string text) {
  world.log().Warning(std::move(text));
}
void LogError(World& world, std::string text) {
  world.log().Error(std::move(text));
}
void LogInfo(std::string text) {
  LogInfo(World::Current(), std::move(text));
}
void LogWarning(std::string text) {
  LogWarning(World::Current(), std::move(text));
}
void LogError(std::string text) {
  LogError(World::Current(), std::move(text));
}

}  // namespace engine

#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <variant>

namespace engine {

class Log;

/// Persistent key-value store of text and float values, kept as a JSON file. Every change
/// is written at once, atomically. A missing file reads as empty; so does a damaged one (no
/// regular file, larger than kMaxPrefsBytes, or no JSON object), which is moved aside to
/// "<file>.bad" with one logged warning.
class Prefs {
 public:
  static constexpr size_t kMaxPrefsBytes = 1u << 20;

  Prefs(std::filesystem::path file, Log& log);

  bool HasKey(const std::string& key) const;
  std::string GetString(const std::string& key, const std::string& fallback = "") const;
  float GetFloat(const std::string& key, float fallback = 0) const;
  void SetString(const std::string& key, const std::string& value);
  void SetFloat(const std::string& key, float value);
  void DeleteKey(const std::string& key);

  const std::filesystem::path& file() const { return file_; }

 private:
  void Load();
  void KeepAside(const std::string& reason);
  void Save();

  std::filesystem::path file_;
  Log& log_;
  std::map<std::string, std::variant<std::string, float>> values_;
};

}  // namespace engine

#pragma once

#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// The shortest decimal text that reads back as the same 32-bit float ("0.1", "2", "1e+30").
/// Not-a-number and the infinities have no JSON form and give "null".
std::string FloatText(float value);

/// Builds compact JSON text (no spaces, no line breaks) with the keys in the order they are
/// written. Floats use FloatText; text that is not UTF-8 is written with U+FFFD in place of
/// the broken bytes, so the result is always valid JSON.
class JsonWriter {
 public:
  JsonWriter& BeginObject();
  JsonWriter& EndObject();
  JsonWriter& BeginArray();
  JsonWriter& EndArray();
  JsonWriter& Key(std::string_view key);
  JsonWriter& String(std::string_view text);
  JsonWriter& Float(float value);
  JsonWriter& Bool(bool value);
  JsonWriter& Unsigned(uint64_t value);

  const std::string& text() const { return text_; }
  std::string Take() { return std::move(text_); }
  /// Room for the expected length, so big documents are not copied while they grow.
  void Reserve(size_t bytes) { text_.reserve(bytes); }

 private:
  void Separate();
  void Open(char bracket);
  void Close(char bracket);
  void Quoted(std::string_view text);

  std::string text_;
  bool needsComma_ = false;
};

/// Reads the members of one parsed JSON object. Every getter takes a fallback that it returns
/// when the key is missing or holds the wrong kind of value, and notes what is wrong by the
/// key's path ("levelObjects[2].position.x is missing"). Nested readers share the notes of the
/// reader they came from and must not outlive it.
class JsonReader {
 public:
  /// Parses the whole text; nullopt with the parser's reason in `error` when it is not JSON.
  /// Never throws.
  static std::optional<nlohmann::json> Parse(std::string_view text, std::string& error);
  /// A JSON number as a float; nullopt for anything else and for numbers beyond its range.
  static std::optional<float> ToFloat(const nlohmann::json& value);
  /// A number read as double as the float it names; nullopt beyond the float range.
  static std::optional<float> NarrowToFloat(double number);

  /// `value` need not be an object: a reader of anything else notes that and reads fallbacks.
  explicit JsonReader(const nlohmann::json& value);
  JsonReader(const JsonReader&) = delete;
  JsonReader& operator=(const JsonReader&) = delete;

  float Float(std::string_view key, float fallback);
  bool Bool(std::string_view key, bool fallback);
  std::string String(std::string_view key, std::string fallback);
  /// The nested object under `key` (a reader of nothing, noted, when it is not an object).
  JsonReader Object(std::string_view key);
  /// The array under `key`; null (noted) when it is not an array.
  const nlohmann::json* Array(std::string_view key);
  /// A reader of one element of the array under `key`, its path "<key>[index]".
  JsonReader Element(std::string_view key, size_t index, const nlohmann::json& element);

  bool ok() const { return notes_->empty(); }
  /// What was wrong, in reading order.
  const std::vector<std::string>& errors() const { return *notes_; }

 private:
  static constexpr size_t kNoIndex = ~size_t{0};
  JsonReader(const nlohmann::json* value, const JsonReader* parent, std::string_view key,
             size_t index);
  /// The member, or null (noted as missing).
  const nlohmann::json* Member(std::string_view key);
  /// The path of this reader's value, built only when something is noted.
  std::string Path() const;
  std::string PathOf(std::string_view key) const;
  void Note(std::string_view key, std::string_view problem);

  const nlohmann::json* value_;
  const JsonReader* parent_ = nullptr;
  std::string_view key_;
  size_t index_ = kNoIndex;
  std::vector<std::string> ownNotes_;
  std::vector<std::string>* notes_;
};

}  // namespace engine

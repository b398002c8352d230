/*
 * Builds JSON text through chained calls and reads parsed JSON with fallbacks. On the way out,
 * each value, key and opening bracket first passes through Separate, where one flag decides
 * whether a comma is due. On the way in, Parse makes the document, a root reader wraps it, and
 * nested readers point back to their parent. Problems do not stop the reading: they collect in the
 * root's list, with paths worked out by walking up the parents.
 */
#include "engine/core/json.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

namespace engine {

namespace {

// The length of the valid UTF-8 sequence starting at text[at], 0 when it is broken
// (overlong forms, surrogates and code points past U+10FFFF count as broken).
size_t Utf8SequenceLength(std::string_view text, size_t at) {
  auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
  unsigned char lead = byte(at);
  size_t length = 0;
  if (lead < 0x80) return 1;
  // 0xC0 and 0xC1 are left out because they could only start overlong forms; a stray continuation
  // byte such as 0x82 matches no range and leaves length 0.
  if (lead >= 0xC2 && lead <= 0xDF) length = 2;
  if (lead >= 0xE0 && lead <= 0xEF) length = 3;
  if (lead >= 0xF0 && lead <= 0xF4) length = 4;
  if (length == 0 || at + length > text.size()) return 0;
  for (size_t i = 1; i < length; ++i) {
    if ((byte(at + i) & 0xC0) != 0x80) return 0;
  }
  unsigned char second = byte(at + 1);
  if (lead == 0xE0 && second < 0xA0) return 0;  // overlong
  if (lead == 0xED && second > 0x9F) return 0;  // surrogate
  if (lead == 0xF0 && second < 0x90) return 0;  // overlong
  if (lead == 0xF4 && second > 0x8F) return 0;  // past U+10FFFF
  return length;
}

void AppendFloat(std::string& text, float value) {
  if (!std::isfinite(value)) {
    text += "null";
    return;
  }
  char buffer[32];
  auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  text.append(buffer, result.ptr);
}

}  // namespace

std::string FloatText(float value) {
  std::string text;
  AppendFloat(text, value);
  return text;
}

// Leaves the flag set for the next item; Key and Open clear it again, so {"a":1,"b":true} gets its
// one comma before "b".
void JsonWriter::Separate() {
  if (needsComma_) text_ += ',';
  needsComma_ = true;
}

void JsonWriter::Open(char bracket) {
  Separate();
  text_ += bracket;
  needsComma_ = false;
}

void JsonWriter::Close(char bracket) {
  // No Separate here: a comma is written only in front of an item, so a closing bracket never
  // follows one.
  text_ += bracket;
  needsComma_ = true;
}

JsonWriter& JsonWriter::BeginObject() {
  Open('{');
  return *this;
}

JsonWriter& JsonWriter::EndObject() {
  Close('}');
  return *this;
}

JsonWriter& JsonWriter::BeginArray() {
  Open('[');
  return *this;
}

JsonWriter& JsonWriter::EndArray() {
  Close(']');
  return *this;
}

JsonWriter& JsonWriter::Key(std::string_view key) {
  Separate();
  Quoted(key);
  text_ += ':';
  needsComma_ = false;
  return *this;
}

JsonWriter& JsonWriter::String(std::string_view text) {
  Separate();
  Quoted(text);
  return *this;
}

JsonWriter& JsonWriter::Float(float value) {
  Separate();
  AppendFloat(text_, value);
  return *this;
}

JsonWriter& JsonWriter::Bool(bool value) {
  Separate();
  text_ += value ? "true" : "false";
  return *this;
}

JsonWriter& JsonWriter::Unsigned(uint64_t value) {
  Separate();
  text_ += std::to_string(value);
  return *this;
}

void JsonWriter::Quoted(std::string_view text) {
  static constexpr char kHex[] = "0123456789abcdef";
  text_ += '"';
  for (size_t at = 0; at < text.size();) {
    unsigned char c = static_cast<unsigned char>(text[at]);
    if (c >= 0x80) {
      size_t length = Utf8SequenceLength(text, at);
      if (length == 0) {
        // Only one byte is skipped, so reading resumes at the next good character: E2 82 41 gives
        // two U+FFFD and then A.
        text_ += "\xEF\xBF\xBD";  // U+FFFD for one broken byte
        ++at;
      } else {
        text_.append(text.substr(at, length));
        at += length;
      }
      continue;
    }
    if (c == '"' || c == '\\') {
      text_ += '\\';
      text_ += static_cast<char>(c);
    } else if (c < 0x20) {
      text_ += "\\u00";
      text_ += kHex[c >> 4];
      text_ += kHex[c & 15];
    } else {
      text_ += static_cast<char>(c);
    }
    ++at;
  }
  text_ += '"';
}

std::optional<nlohmann::json> JsonReader::Parse(std::string_view text, std::string& error) {
  try {
    return nlohmann::json::parse(text);
  } catch (const nlohmann::json::exception& failure) {
    error = failure.what();
    return std::nullopt;
  }
}

std::optional<float> JsonReader::ToFloat(const nlohmann::json& value) {
  if (!value.is_number()) return std::nullopt;
  return NarrowToFloat(value.get<double>());
}

std::optional<float> JsonReader::NarrowToFloat(double number) {
  // Text a hair above the largest float ("3.4028235e+38") still names it.
  constexpr double kLargest = std::numeric_limits<float>::max();
  // Half the gap between the two largest floats, 2^103. Numbers less than this above kLargest
  // still round to it, and the clamp brings them there before the cast; 3.4028235e+38 passes,
  // 3.5e+38 gives nullopt.
  constexpr double kHalfStep = 0.5 * (kLargest - 0x1.fffffcp+127);
  if (!std::isfinite(number) || std::fabs(number) >= kLargest + kHalfStep) return std::nullopt;
  return static_cast<float>(std::clamp(number, -kLargest, kLargest));
}

JsonReader::JsonReader(const nlohmann::json& value) : JsonReader(&value, nullptr, {}, kNoIndex) {}

// Children write into the root's list through notes_. key_ is only a view, so the key text must
// live as long as the reader.
JsonReader::JsonReader(const nlohmann::json* value, const JsonReader* parent, std::string_view key,
                       size_t index)
    : value_(value),
      parent_(parent),
      key_(key),
      index_(index),
      notes_(parent ? parent->notes_ : &ownNotes_) {
  // A null value was already noted by Member. Clearing value_ after the note makes later getters
  // return fallbacks without a further note for each key.
  if (value_ && !value_->is_object()) {
    notes_->push_back((parent_ ? Path() : std::string("the document")) + " is not an object");
    value_ = nullptr;
  }
}

std::string JsonReader::Path() const {
  if (!parent_) return "";
  // Builds from the root down: key "items" with index 2 gives "items[2]", and PathOf("size") on
  // that reader gives "items[2].size".
  std::string path = parent_->PathOf(key_);
  if (index_ != kNoIndex) path += "[" + std::to_string(index_) + "]";
  return path;
}

std::string JsonReader::PathOf(std::string_view key) const {
  std::string path = Path();
  return path.empty() ? std::string(key) : path + "." + std::string(key);
}

void JsonReader::Note(std::string_view key, std::string_view problem) {
  notes_->push_back(PathOf(key) + " " + std::string(problem));
}

const nlohmann::json* JsonReader::Member(std::string_view key) {
  if (!value_) return nullptr;  // the object itself was already noted
  auto found = value_->find(key);
  if (found == value_->end()) {
    Note(key, "is missing");
    return nullptr;
  }
  return &*found;
}

float JsonReader::Float(std::string_view key, float fallback) {
  const nlohmann::json* member = Member(key);
  if (!member) return fallback;
  std::optional<float> number = ToFloat(*member);
  if (number) return *number;
  Note(key, member->is_number() ? "is out of range" : "is not a number");
  return fallback;
}

bool JsonReader::Bool(std::string_view key, bool fallback) {
  const nlohmann::json* member = Member(key);
  if (!member) return fallback;
  if (member->is_boolean()) return member->get<bool>();
  Note(key, "is not true or false");
  return fallback;
}

std::string JsonReader::String(std::string_view key, std::string fallback) {
  const nlohmann::json* member = Member(key);
  if (!member) return fallback;
  if (member->is_string()) return member->get<std::string>();
  Note(key, "is not text");
  return fallback;
}

JsonReader JsonReader::Object(std::string_view key) {
  const nlohmann::json* member = Member(key);
  // A missing member is passed on as null, so the child reads fallbacks and adds no second note.
  return JsonReader(member, this, key, kNoIndex);
}

const nlohmann::json* JsonReader::Array(std::string_view key) {
  const nlohmann::json* member = Member(key);
  if (member && !member->is_array()) {
    Note(key, "is not a list");
    return nullptr;
  }
  return member;
}

JsonReader JsonReader::Element(std::string_view key, size_t index, const nlohmann::json& element) {
  // Key and index only form the path; the element is not looked up again, so the caller must pass
  // the index that matches it.
  return JsonReader(&element, this, key, index);
}

}  // namespace engine

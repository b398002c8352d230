/*
 * Checks received text and number lists against their limits, stopping at the first fault. Text is
 * stripped of control characters in place before it is measured, so the caller goes on with the
 * stripped text.
 */
#include "engine/net/call_limits.h"

#include <algorithm>

#include "engine/core/utf8.h"

namespace engine {

namespace {
bool IsControl(char32_t code) {
  return code < 0x20 || (code >= 0x7f && code <= 0x9f);
}
}  // namespace

std::string WithoutControlCharacters(std::string_view text) {
  std::string kept;
  kept.reserve(text.size());
  for (size_t at = 0; at < text.size();) {
    size_t start = at;
    // Utf8Next moves `at` past one character, so `start` to `at` spans its bytes and a kept
    // character is copied unchanged: "a", a tab and "b" become "ab".
    if (!IsControl(Utf8Next(text, at))) kept.append(text.substr(start, at - start));
  }
  return kept;
}

const char* Limit<std::string>::Check(std::string& text) const {
  text = WithoutControlCharacters(text);
  size_t length = Utf8Length(text);
  if (length < minLength || length > maxLength) return "is too short or too long";
  auto listed = [&](const char* allowed) { return text == allowed; };
  if (!oneOf.empty() && std::none_of(oneOf.begin(), oneOf.end(), listed)) {
    return "is not one of the texts it may be";
  }
  return nullptr;
}

const char* Limit<std::vector<float>>::Check(std::vector<float>& values) const {
  if (values.size() < minCount || values.size() > maxCount) return "has the wrong count";
  for (float& value : values) {
    if (const char* reason = each.Check(value)) return reason;
  }
  return nullptr;
}

}  // namespace engine

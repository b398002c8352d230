#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

/// Decodes the code point that starts at byte `at`: returns its length in bytes (1 to 4) and
/// sets `code`, or returns 0 when the bytes there are not well-formed UTF-8 (a stray
/// continuation byte, a truncated, overlong or surrogate sequence, or more than U+10FFFF).
int DecodeUtf8(std::string_view text, size_t at, char32_t& code);

/// True when all of the text is well-formed UTF-8.
bool IsValidUtf8(std::string_view text);

/// Decodes the code point at `at` and moves `at` past it; bytes that are not well-formed
/// UTF-8 (see DecodeUtf8) give U+FFFD and move one byte, so any input terminates.
char32_t Utf8Next(std::string_view text, size_t& at);
/// Number of code points.
size_t Utf8Length(std::string_view text);
/// Byte offset of the start of the code point before `at`.
size_t Utf8Previous(std::string_view text, size_t at);
/// Keeps at most `maxCodePoints` code points.
std::string Utf8Truncate(std::string_view text, size_t maxCodePoints);

}  // namespace engine

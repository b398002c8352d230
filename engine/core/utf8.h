#pragma once

#include <cstddef>
#include <string_view>

namespace engine {

/// Decodes the code point that starts at byte `at`: returns its length in bytes (1 to 4) and
/// sets `code`, or returns 0 when the bytes there are not well-formed UTF-8 (a stray
/// continuation byte, a truncated, overlong or surrogate sequence, or more than U+10FFFF).
int DecodeUtf8(std::string_view text, size_t at, char32_t& code);

/// True when all of the text is well-formed UTF-8.
bool IsValidUtf8(std::string_view text);

}  // namespace engine

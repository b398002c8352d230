/*
 * Walks UTF-8 text by code point. DecodeUtf8 does the strict checking; Utf8Next turns its failure
 * into one replacement character and a one-byte step, so counting and truncating agree on
 * malformed text too.
 */
#include "engine/core/utf8.h"

#include <cstdint>

namespace engine {

int DecodeUtf8(std::string_view text, size_t at, char32_t& code) {
  // The caller must keep `at` below text.size(); on failure `code` is left as it was.
  const auto lead = static_cast<uint8_t>(text[at]);
  if (lead < 0x80) {
    code = lead;
    return 1;
  }
  // The lead byte tells the length; each length has a smallest code point it may carry.
  int length = 0;
  char32_t lowest = 0;
  if ((lead & 0xE0) == 0xC0) {
    length = 2;
    lowest = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3;
    lowest = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4;
    lowest = 0x10000;
  } else {
    return 0;
  }
  if (text.size() - at < static_cast<size_t>(length)) return 0;
  // For E2 82 AC the lead keeps its low 4 bits, 2; the next bytes make that 0x82, then 0x20AC.
  char32_t value = lead & (0x7F >> length);
  for (int k = 1; k < length; ++k) {
    const auto next = static_cast<uint8_t>(text[at + k]);
    if ((next & 0xC0) != 0x80) return 0;
    value = (value << 6) | (next & 0x3F);
  }
  // C0 80 decodes to 0, below the 0x80 a two-byte form must reach, so it is refused.
  if (value < lowest || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return 0;
  code = value;
  return length;
}

bool IsValidUtf8(std::string_view text) {
  char32_t code;
  for (size_t at = 0; at < text.size();) {
    int length = DecodeUtf8(text, at, code);
    if (length == 0) return false;
    at += length;
  }
  return true;
}

char32_t Utf8Next(std::string_view text, size_t& at) {
  char32_t code = 0;
  int length = DecodeUtf8(text, at, code);
  if (length == 0) {
    ++at;
    return 0xfffd;
  }
  at += length;
  return code;
}

size_t Utf8Length(std::string_view text) {
  size_t count = 0;
  for (size_t at = 0; at < text.size(); ++count) Utf8Next(text, at);
  return count;
}

size_t Utf8Previous(std::string_view text, size_t at) {
  if (at == 0) return 0;
  --at;
  while (at > 0 && (static_cast<unsigned char>(text[at]) & 0xc0) == 0x80) --at;
  return at;
}

std::string Utf8Truncate(std::string_view text, size_t maxCodePoints) {
  size_t at = 0;
  // Malformed bytes count as one code point each and are copied unchanged.
  for (size_t count = 0; count < maxCodePoints && at < text.size(); ++count) Utf8Next(text, at);
  return std::string(text.substr(0, at));
}

}  // namespace engine

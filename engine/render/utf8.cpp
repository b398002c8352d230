/*
 * Walks UTF-8 text by code point in both directions and counts or cuts it in code points, while
 * positions stay byte offsets.
 */
#include "engine/render/utf8.h"

#include "engine/core/utf8.h"

namespace engine {

char32_t Utf8Next(std::string_view text, size_t& at) {
  char32_t code = 0;
  int length = DecodeUtf8(text, at, code);
  // A byte that can't be decoded counts as one U+FFFD; stepping over it keeps the loops below
  // moving.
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
  // Goes back over bytes of the form 10xxxxxx: from offset 2, after a two-byte character, to 0.
  --at;
  while (at > 0 && (static_cast<unsigned char>(text[at]) & 0xc0) == 0x80) --at;
  return at;
}

std::string Utf8Truncate(std::string_view text, size_t maxCodePoints) {
  size_t at = 0;
  for (size_t count = 0; count < maxCodePoints && at < text.size(); ++count) Utf8Next(text, at);
  return std::string(text.substr(0, at));
}

}  // namespace engine

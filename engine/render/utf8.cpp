#include "engine/render/utf8.h"

namespace engine {

char32_t Utf8Next(std::string_view text, size_t& at) {
  auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
  unsigned char lead = byte(at);
  int length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xe ? 3 : (lead >> 3) == 0x1e ? 4 : 0;
  if (length == 0 || at + length > text.size()) {
    ++at;
    return 0xfffd;
  }
  char32_t code = length == 1 ? lead : lead & (0x7f >> length);
  for (int i = 1; i < length; ++i) {
    unsigned char next = byte(at + i);
    if ((next & 0xc0) != 0x80) {
      ++at;
      return 0xfffd;
    }
    code = (code << 6) | (next & 0x3f);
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
  for (size_t count = 0; count < maxCodePoints && at < text.size(); ++count) Utf8Next(text, at);
  return std::string(text.substr(0, at));
}

}  // namespace engine

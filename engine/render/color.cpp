/*
 * Converts colours between float channels, hex text and HSV, and blends them. Hex parsing and
 * writing both go through whole bytes, so text keeps 256 steps per channel. The HSV functions
 * share one layout, a hue circle cut into six sectors, which lets each undo the other for ordinary
 * colours.
 */
#include "engine/render/color.h"

#include <algorithm>
#include <cmath>

#include "engine/core/math.h"

namespace engine {

namespace {
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}
}  // namespace

std::optional<Color> Color::FromHex(std::string_view text) {
  if (!text.empty() && text.front() == '#') text.remove_prefix(1);
  if (text.size() != 6 && text.size() != 8) return std::nullopt;
  // Alpha starts at 255, so six digits give an opaque colour: "#ff8000" becomes 255, 128, 0, 255.
  uint8_t bytes[4] = {0, 0, 0, 255};
  for (size_t i = 0; i < text.size(); i += 2) {
    int high = HexDigit(text[i]), low = HexDigit(text[i + 1]);
    if (high < 0 || low < 0) return std::nullopt;
    bytes[i / 2] = static_cast<uint8_t>(high * 16 + low);
  }
  return Bytes(bytes[0], bytes[1], bytes[2], bytes[3]);
}

std::string Color::Hex() const {
  constexpr char kDigits[] = "0123456789abcdef";
  std::string text = "#";
  const float channels[] = {r, g, b, a};
  // Alpha is written only below 1; an alpha of 0.5 rounds to 128 and adds "80".
  for (size_t i = 0; i < (a >= 1 ? 3u : 4u); ++i) {
    const float channel = channels[i];
    const int byte = static_cast<int>(std::lround(std::clamp(channel, 0.0f, 1.0f) * 255));
    text += kDigits[byte / 16];
    text += kDigits[byte % 16];
  }
  return text;
}

HSV RGBToHSV(const Color& color) {
  float high = std::max({color.r, color.g, color.b});
  float low = std::min({color.r, color.g, color.b});
  float span = high - low;
  HSV hsv{0, high > 0 ? span / high : 0, high};
  if (span <= 0) return hsv;
  // The red sector runs from -1 to 1, so its negative half is wrapped below: (1, 0, 0.5) gives
  // -0.5, then -0.083, then 0.917.
  float sector = high == color.r   ? (color.g - color.b) / span
                 : high == color.g ? 2 + (color.b - color.r) / span
                                   : 4 + (color.r - color.g) / span;
  hsv.h = sector / 6;
  if (hsv.h < 0) hsv.h += 1;
  return hsv;
}

Color HSVToRGB(HSV hsv) {
  float h = std::isfinite(hsv.h) ? (hsv.h - std::floor(hsv.h)) * 6 : 0;
  float s = math::Clamp01(hsv.s), v = math::Clamp01(hsv.v);
  // A tiny negative hue can round to exactly 1 after wrapping, making h 6; the remainder brings it
  // back to sector 0.
  int sector = static_cast<int>(h) % 6;
  float f = h - std::floor(h);
  float p = v * (1 - s), q = v * (1 - s * f), t = v * (1 - s * (1 - f));
  switch (sector) {
    case 0:
      return {v, t, p};
    case 1:
      return {q, v, p};
    case 2:
      return {p, v, t};
    case 3:
      return {p, q, v};
    case 4:
      return {t, p, v};
    default:
      return {v, p, q};
  }
}

Color Lerp(const Color& a, const Color& b, float t) {
  t = math::Clamp01(t);
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
          a.a + (b.a - a.a) * t};
}

}  // namespace engine

#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

/// A colour with straight (not premultiplied) alpha, each channel 0..1.
struct Color {
  float r = 1, g = 1, b = 1, a = 1;

  constexpr Color() = default;
  constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}
  constexpr bool operator==(const Color&) const = default;

  constexpr Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
  /// Each channel multiplied (tints).
  constexpr Color operator*(const Color& o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }

  /// "#rrggbb" or "#rrggbbaa" (the '#' optional); nullopt when malformed.
  static std::optional<Color> FromHex(std::string_view text);
  /// "#rrggbb", or "#rrggbbaa" when not opaque: the form `FromHex` and rich text read.
  std::string Hex() const;
  static constexpr Color Bytes(uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255) {
    return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
  }

  static constexpr Color White() { return {1, 1, 1, 1}; }
  static constexpr Color Black() { return {0, 0, 0, 1}; }
  static constexpr Color Clear() { return {0, 0, 0, 0}; }
};

/// Hue, saturation and value, each 0..1 (hue 0 and 1 are red).
struct HSV {
  float h = 0, s = 0, v = 0;
};
HSV RGBToHSV(const Color& color);
/// The opaque colour of a hue, saturation and value; hue wraps, the others are clamped.
Color HSVToRGB(HSV hsv);

/// Linear blend of two colours, t clamped to 0..1.
Color Lerp(const Color& a, const Color& b, float t);

}  // namespace engine

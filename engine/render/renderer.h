#pragma once

#include <string>
#include <string_view>

#include "engine/render/color.h"

namespace engine {

/// One vertex of a coloured triangle in window pixels (origin top-left, y down), laid out
/// as SDL_Vertex so a batch goes to SDL without copying.
struct Vertex {
  float x = 0, y = 0;
  uint8_t r = 255, g = 255, b = 255, a = 255;
  float u = 0, v = 0;
};

/// A pixel rectangle in window pixels (origin top-left, y down).
struct PixelRect {
  float x = 0, y = 0, width = 0, height = 0;
};

/// Where a frame is drawn: a window, an off-screen target, or nothing (headless).
/// Coordinates here are the device's own: pixels, origin top-left, y down.
class Renderer {
 public:
  virtual ~Renderer() = default;

  virtual int width() const = 0;
  virtual int height() const = 0;
  /// False for the null renderer: callers may skip building geometry.
  virtual bool drawsPixels() const = 0;

  virtual void Clear(const Color& color) = 0;
  virtual void DrawTriangles(const Vertex* vertices, int vertexCount, const int* indices,
                             int indexCount) = 0;
  /// One line of text with its top-left corner at (x, y); pixelSize is the font's em size.
  virtual void DrawText(std::string_view utf8, float x, float y, float pixelSize,
                        const Color& color) = 0;
  virtual float TextWidth(std::string_view utf8, float pixelSize) = 0;
  /// Distance between two baselines.
  virtual float LineHeight(float pixelSize) = 0;
  /// Limits drawing to a rectangle; an empty rectangle (width 0) lifts the limit.
  virtual void SetClip(const PixelRect& rect) = 0;

  /// Writes what has been drawn since Clear as a PNG; false with a reason on failure.
  virtual bool SavePng(const std::string& file, std::string& error) = 0;
  virtual void Present() = 0;
};

}  // namespace engine

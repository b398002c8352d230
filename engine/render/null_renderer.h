/*
 * Lets the engine run without a display. RenderSystem starts with one of these, so sizes and text
 * measurements are available before another renderer is set.
 */
#pragma once

#include "engine/render/renderer.h"

namespace engine {

/// Draws nothing. Text is measured with a fixed advance so layouts behave as with a font.
class NullRenderer final : public Renderer {
 public:
  explicit NullRenderer(int width = 1280, int height = 720) : width_(width), height_(height) {}

  // Changes only the reported size, which callers see the next time they ask.
  void Resize(int width, int height) {
    width_ = width;
    height_ = height;
  }

  int width() const override { return width_; }
  int height() const override { return height_; }
  bool drawsPixels() const override { return false; }
  void Clear(const Color&) override {}
  void DrawTriangles(const Vertex*, int, const int*, int) override {}
  void DrawText(std::string_view, float, float, float, const Color&) override {}
  float TextWidth(std::string_view utf8, float pixelSize) override;
  float LineHeight(float pixelSize) override { return pixelSize * 1.2f; }
  void SetClip(const PixelRect&) override {}
  // Reports failure with a reason, so a caller doesn't go looking for a file that was never
  // written.
  bool SavePng(const std::string&, std::string& error) override {
    error = "nothing is drawn without a display";
    return false;
  }
  void Present() override {}

 private:
  int width_, height_;
};

}  // namespace engine

#pragma once

#include <memory>
#include <string>

#include "engine/render/renderer.h"

struct SDL_Renderer;

namespace engine {

/// The default font: DejaVu Sans (package fonts-dejavu-core).
inline constexpr const char* kDefaultFontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

/// Draws through an SDL_Renderer (a window's, or a software one on a surface). Text goes
/// through SDL2_ttf with one cached texture per glyph and size. The caller keeps the
/// SDL_Renderer alive for the lifetime of this object; TTF must be initialised.
class SdlRenderer final : public Renderer {
 public:
  explicit SdlRenderer(SDL_Renderer* renderer, std::string fontFile = kDefaultFontFile);
  ~SdlRenderer() override;

  int width() const override;
  int height() const override;
  bool drawsPixels() const override { return true; }
  void Clear(const Color& color) override;
  void DrawTriangles(const Vertex* vertices, int vertexCount, const int* indices,
                     int indexCount) override;
  void DrawText(std::string_view utf8, float x, float y, float pixelSize, const Color& color) override;
  float TextWidth(std::string_view utf8, float pixelSize) override;
  float LineHeight(float pixelSize) override;
  void SetClip(const PixelRect& rect) override;
  bool SavePng(const std::string& file, std::string& error) override;
  void Present() override;

 private:
  struct Fonts;
  SDL_Renderer* renderer_;
  std::unique_ptr<Fonts> fonts_;
};

}  // namespace engine

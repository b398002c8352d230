/*
 * Draws through an SDL_Renderer: triangles go straight to SDL, and text is drawn glyph by glyph
 * from cached textures. Fonts are opened on first use for each whole pixel size, and each keeps
 * its own glyph cache. Drawing and measuring text use the same cache, rounding and kerning, so
 * layouts match what appears. The SDL_Renderer is borrowed and must outlive this object.
 */
#include "engine/render/sdl_renderer.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <unordered_map>

#include "engine/core/utf8.h"

namespace engine {

// DrawTriangles casts Vertex arrays to SDL_Vertex, so a layout change in either must stop the
// build here.
static_assert(sizeof(Vertex) == sizeof(SDL_Vertex));
static_assert(offsetof(Vertex, r) == offsetof(SDL_Vertex, color));
static_assert(offsetof(Vertex, u) == offsetof(SDL_Vertex, tex_coord));

namespace {

constexpr int kMinFontPixels = 4;
constexpr int kMaxFontPixels = 256;

struct Glyph {
  SDL_Texture* texture = nullptr;  // white; tinted when drawn
  int width = 0, height = 0;
  int advance = 0;
};

struct SizedFont {
  TTF_Font* font = nullptr;
  int lineSkip = 0;
  std::unordered_map<char32_t, Glyph> glyphs;
};

// Fonts exist in whole pixel sizes; world labels at any zoom round to the nearest.
int PixelSizeKey(float pixelSize) {
  // A size of 12.4 uses the 12 pixel font, and 300 uses the 256 pixel one.
  return std::clamp(static_cast<int>(std::lround(pixelSize)), kMinFontPixels, kMaxFontPixels);
}

}  // namespace

struct SdlRenderer::Fonts {
  std::string file;
  bool failed = false;
  std::unordered_map<int, SizedFont> sizes;

  // Must run before the SDL_Renderer is destroyed and before TTF_Quit, since the textures and
  // fonts belong to them.
  ~Fonts() {
    for (auto& [size, sized] : sizes) {
      for (auto& [code, glyph] : sized.glyphs) {
        if (glyph.texture) SDL_DestroyTexture(glyph.texture);
      }
      if (sized.font) TTF_CloseFont(sized.font);
    }
  }

  // Returns the font for a size, opening it on first use, or null once any opening has failed. The
  // pointer stays valid when more sizes are added, because unordered_map doesn't move its
  // elements.
  SizedFont* Get(int size) {
    if (failed) return nullptr;
    auto it = sizes.find(size);
    if (it != sizes.end()) return &it->second;
    TTF_Font* font = TTF_OpenFont(file.c_str(), size);
    if (!font) {
      std::fprintf(stderr, "Font %s couldn't be opened: %s\n", file.c_str(), TTF_GetError());
      failed = true;  // reported once; text is then left out
      return nullptr;
    }
    // Light hinting keeps advances close to the outline's; full hinting spaces small text out.
    TTF_SetFontHinting(font, TTF_HINTING_LIGHT_SUBPIXEL);
    SizedFont& sized = sizes[size];
    sized.font = font;
    sized.lineSkip = TTF_FontLineSkip(font);
    return &sized;
  }

  // Returns the cached glyph, rendering it on first use. The entry is stored before anything can
  // fail, so a glyph that can't be rendered stays without a texture and isn't tried again on every
  // frame.
  const Glyph& GlyphOf(SDL_Renderer* renderer, SizedFont& sized, char32_t code) {
    auto it = sized.glyphs.find(code);
    if (it != sized.glyphs.end()) return it->second;
    Glyph& glyph = sized.glyphs[code];
    int minX, maxX, minY, maxY;
    if (TTF_GlyphMetrics32(sized.font, code, &minX, &maxX, &minY, &maxY, &glyph.advance) != 0) {
      return glyph;
    }
    // A space needs only its advance, so no texture is made.
    if (code == ' ') return glyph;
    // Rendered in white because the colour set at draw time multiplies the texture; one texture
    // then serves every text colour.
    SDL_Surface* surface = TTF_RenderGlyph32_Blended(sized.font, code, SDL_Color{255, 255, 255, 255});
    if (!surface) return glyph;
    glyph.texture = SDL_CreateTextureFromSurface(renderer, surface);
    glyph.width = surface->w;
    glyph.height = surface->h;
    SDL_FreeSurface(surface);
    if (glyph.texture) SDL_SetTextureBlendMode(glyph.texture, SDL_BLENDMODE_BLEND);
    return glyph;
  }
};

SdlRenderer::SdlRenderer(SDL_Renderer* renderer, std::string fontFile)
    : renderer_(renderer), fonts_(std::make_unique<Fonts>()) {
  fonts_->file = std::move(fontFile);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

// Defined here because the unique_ptr needs the complete Fonts type to delete it.
SdlRenderer::~SdlRenderer() = default;

int SdlRenderer::width() const {
  int w = 0, h = 0;
  // Asks for the output size in pixels, which can be larger than the window size on high-density
  // displays.
  SDL_GetRendererOutputSize(renderer_, &w, &h);
  return w;
}

int SdlRenderer::height() const {
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(renderer_, &w, &h);
  return h;
}

void SdlRenderer::Clear(const Color& color) {
  // The background is written opaque, whatever alpha the colour has.
  SDL_SetRenderDrawColor(renderer_, static_cast<Uint8>(color.r * 255), static_cast<Uint8>(color.g * 255),
                         static_cast<Uint8>(color.b * 255), 255);
  SDL_RenderClear(renderer_);
}

void SdlRenderer::DrawTriangles(const Vertex* vertices, int vertexCount, const int* indices,
                                int indexCount) {
  // With no texture, the triangles take their colour from the vertices alone.
  SDL_RenderGeometry(renderer_, nullptr, reinterpret_cast<const SDL_Vertex*>(vertices), vertexCount,
                     indices, indexCount);
}

void SdlRenderer::DrawText(std::string_view utf8, float x, float y, float pixelSize, const Color& color) {
  SizedFont* sized = fonts_->Get(PixelSizeKey(pixelSize));
  if (!sized || color.a <= 0) return;
  // Glyphs come in the rounded font size; scale them to the size asked for.
  const float scale = pixelSize / static_cast<float>(PixelSizeKey(pixelSize));
  float pen = x;
  char32_t previous = 0;
  for (size_t at = 0; at < utf8.size();) {
    char32_t code = Utf8Next(utf8, at);
    // Kerning is measured at the font's whole size, so it is scaled like the advances. The first
    // character has no pair.
    if (previous) pen += TTF_GetFontKerningSizeGlyphs32(sized->font, previous, code) * scale;
    previous = code;
    const Glyph& glyph = fonts_->GlyphOf(renderer_, *sized, code);
    if (glyph.texture) {
      // The texture is shared by all text of this size, so its tint is set again before each copy.
      SDL_SetTextureColorMod(glyph.texture, static_cast<Uint8>(color.r * 255),
                             static_cast<Uint8>(color.g * 255), static_cast<Uint8>(color.b * 255));
      SDL_SetTextureAlphaMod(glyph.texture, static_cast<Uint8>(color.a * 255));
      SDL_FRect target{pen, y, glyph.width * scale, glyph.height * scale};
      SDL_RenderCopyF(renderer_, glyph.texture, nullptr, &target);
    }
    pen += glyph.advance * scale;
  }
}

// Follows the same steps as the pen in DrawText, so the result is the distance the pen would
// travel. Without a font it is 0, matching text that isn't drawn.
float SdlRenderer::TextWidth(std::string_view utf8, float pixelSize) {
  SizedFont* sized = fonts_->Get(PixelSizeKey(pixelSize));
  if (!sized) return 0;
  // For size 12.4 the font has 12 pixels and the scale is about 1.033.
  const float scale = pixelSize / static_cast<float>(PixelSizeKey(pixelSize));
  float width = 0;
  char32_t previous = 0;
  for (size_t at = 0; at < utf8.size();) {
    char32_t code = Utf8Next(utf8, at);
    if (previous) width += TTF_GetFontKerningSizeGlyphs32(sized->font, previous, code) * scale;
    previous = code;
    width += fonts_->GlyphOf(renderer_, *sized, code).advance * scale;
  }
  return width;
}

float SdlRenderer::LineHeight(float pixelSize) {
  SizedFont* sized = fonts_->Get(PixelSizeKey(pixelSize));
  // Without a font this uses the same 1.2 ratio as NullRenderer, so lines still keep their
  // spacing.
  if (!sized) return pixelSize * 1.2f;
  return sized->lineSkip * pixelSize / static_cast<float>(PixelSizeKey(pixelSize));
}

void SdlRenderer::SetClip(const PixelRect& rect) {
  // SDL lifts the limit when given a null rectangle.
  if (rect.width <= 0) {
    SDL_RenderSetClipRect(renderer_, nullptr);
    return;
  }
  SDL_Rect clip{static_cast<int>(std::floor(rect.x)), static_cast<int>(std::floor(rect.y)),
                static_cast<int>(std::ceil(rect.width)), static_cast<int>(std::ceil(rect.height))};
  SDL_RenderSetClipRect(renderer_, &clip);
}

// Call it before Present, because SDL treats the back buffer's contents as invalid afterwards.
// Reading back also waits for the drawing to finish, so it is slow for every frame.
bool SdlRenderer::SavePng(const std::string& file, std::string& error) {
  const int w = width(), h = height();
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!surface) {
    error = SDL_GetError();
    return false;
  }
  bool ok = SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, surface->pixels,
                                 surface->pitch) == 0;
  if (ok) {
    // The frame is opaque whatever the blending left in the alpha channel.
    SDL_SetSurfaceBlendMode(surface, SDL_BLENDMODE_NONE);
    auto* pixels = static_cast<Uint32*>(surface->pixels);
    // At four bytes per pixel the rows have no padding, so the surface can be walked as one array
    // of w * h values.
    for (int i = 0; i < w * h; ++i) pixels[i] |= 0xff000000u;
    ok = IMG_SavePNG(surface, file.c_str()) == 0;
  }
  // SDL_image reports through SDL's own error text, so this covers both a failed read and a failed
  // save. It is read before the surface is freed, while the message is still the relevant one.
  if (!ok) error = SDL_GetError();
  SDL_FreeSurface(surface);
  return ok;
}

void SdlRenderer::Present() { SDL_RenderPresent(renderer_); }

}  // namespace engine

/*
 * Measures text as 0.6 em per counted character, without needing a font.
 */
#include "engine/render/null_renderer.h"

#include "engine/core/utf8.h"

namespace engine {

float NullRenderer::TextWidth(std::string_view utf8, float pixelSize) {
  return static_cast<float>(Utf8Length(utf8)) * pixelSize * 0.6f;
}

}  // namespace engine

#pragma once

#include "engine/render/color.h"
#include "engine/render/render_system.h"

namespace engine {

/// The sky behind a scene: the whole window filled from `top` at its upper edge to `bottom`
/// at its lower edge, whatever the camera looks at. Drawn first by default.
class Backdrop final : public WorldDrawable {
 public:
  static constexpr int kBehindEverything = -10000;

  Color top = Color::Bytes(120, 170, 230);
  Color bottom = Color::Bytes(220, 234, 246);

  Backdrop() { sortingOrder = kBehindEverything; }
  void Draw(DrawContext& context) override;
};

}  // namespace engine

#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {

/// The root of a screen-space UI. Its children are laid out in canvas units: the canvas
/// is referenceResolution in size whatever the window, scaled to fit (so a menu looks the
/// same at 1280x720 and 1920x1080). With another aspect ratio matchWidthOrHeight blends
/// between fitting the width (0) and the height (1).
class Canvas final : public Component {
 public:
  Vec2 referenceResolution{1280, 720};
  float matchWidthOrHeight = 0.5f;
  /// Canvases draw in ascending order; the highest takes the pointer first.
  int sortingOrder = 0;
  /// Tab and the arrow keys move between this canvas's buttons (menus; not touch controls).
  bool keyboardNavigation = false;

  /// Canvas units to screen pixels for a window of this size.
  float ScaleFor(Vec2 screenSize) const;

  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace engine

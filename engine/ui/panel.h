#pragma once

#include "engine/ui/widget.h"

namespace engine {

/// A filled (optionally rounded) rectangle. It takes the pointer by default, so clicks on
/// a menu's background do not reach the game.
class Panel final : public Widget {
 public:
  Color color = Color::Bytes(30, 36, 48, 220);
  float cornerRadius = 0;
  /// A dialog: while it is shown, keyboard navigation stays inside the top-most one.
  bool modal = false;

  void Draw(UIDrawContext& context) override { context.FillRect(rect(), color, cornerRadius); }
};

}  // namespace engine

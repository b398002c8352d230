#pragma once

#include "engine/ui/widget.h"

namespace engine {

/// A filled (optionally rounded) rectangle. It takes the pointer by default, so clicks on
/// a menu's background do not reach the game.
class Panel final : public Widget {
 public:
  Color color = Color::Bytes(30, 36, 48, 220);
  float cornerRadius = 0;

  void Draw(UIDrawContext& context) override { context.FillRect(rect(), color, cornerRadius); }
};

}  // namespace engine

#pragma once

#include <memory>

#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/render/null_renderer.h"
#include "engine/render/render_system.h"
#include "engine/ui/ui_builder.h"
#include "engine/ui/ui_system.h"
#include "engine/ui/widget.h"

namespace engine {

/// A headless World with a canvas and helpers that drive the mouse and fingers.
/// Screen points are pixels, origin bottom-left; at 1280x720 they equal canvas units.
struct UIFixture {
  World world;
  Input& input = world.Get<Input>();
  UISystem& ui = world.Get<UISystem>();
  GameObject& canvas;

  explicit UIFixture(int width = 1280, int height = 720)
      : canvas((world.Get<RenderSystem>().SetRenderer(std::make_unique<NullRenderer>(width, height)),
                ui::CreateCanvas(world, "Canvas"))) {}

  Transform& root() { return canvas.transform(); }
  void Frame() { world.Tick(1.0f / 60); }

  static Vec2 CenterOf(const Widget& widget) { return widget.rectTransform()->screenRect().center(); }

  void MouseDown(Vec2 at) {
    input.SetMousePosition(at);
    input.SetMouseButton(0, true);
    Frame();
  }
  void MouseUp(Vec2 at) {
    input.SetMousePosition(at);
    input.SetMouseButton(0, false);
    Frame();
  }
  void Click(Vec2 at) {
    MouseDown(at);
    MouseUp(at);
  }
  void Touch(int finger, Vec2 at, bool down) {
    input.SetTouch(finger, at, down);
  }
};

}  // namespace engine

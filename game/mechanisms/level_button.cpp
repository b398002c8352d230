#include "game/mechanisms/level_button.h"

#include "engine/render/sprite_renderer.h"

namespace vendle {

void LevelButton::FixedUpdate() {
  if (isServer()) Decide();
  if (engine::SpriteRenderer* sprite = marker.get()) sprite->color = value ? pressed : unpressed;
}

void LevelButton::Decide() {
  const engine::Transform* cap = button.get();
  const engine::Transform* mark = height.get();
  if (!cap || !mark) return;
  value = cap->position().y <= mark->position().y;
  OnEdge(
      value, lastState, [this] { rpcInvokeOnPressed(*this); },
      [this] { rpcInvokeOnUnpressed(*this); });
}

void LevelButton::RpcInvokeOnPressed() {
  OnPressed.Invoke();
}

void LevelButton::RpcInvokeOnUnpressed() {
  OnUnpressed.Invoke();
}

}  // namespace vendle

#pragma once

#include "engine/core/event_list.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"
#include "engine/net/remote_call.h"
#include "engine/render/color.h"
#include "game/mechanisms/signals.h"

namespace engine {
class SpriteRenderer;
}

namespace vendle {

/// A pressure button: on while its cap is down at (or below) the marker height. The server
/// runs OnPressed and OnUnpressed on every client when that changes; every peer colours the
/// marker from the value it has.
class LevelButton final : public LogicOutput {
 public:
  engine::EventList OnPressed;
  engine::EventList OnUnpressed;
  engine::Ref<engine::SpriteRenderer> marker;
  engine::Color pressed;
  engine::Color unpressed;
  /// The movable cap.
  engine::Ref<engine::Transform> button;
  /// Whose height marks the pressed position.
  engine::Ref<engine::Transform> height;
  /// The server's value of the previous step.
  bool lastState = false;

  void FixedUpdate() override;

  void RpcInvokeOnPressed();
  void RpcInvokeOnUnpressed();
  static const engine::ClientCall<&LevelButton::RpcInvokeOnPressed> rpcInvokeOnPressed;
  static const engine::ClientCall<&LevelButton::RpcInvokeOnUnpressed> rpcInvokeOnUnpressed;

 private:
  void Decide();
  void ShowState();
  void RestWithCap();
};

}  // namespace vendle

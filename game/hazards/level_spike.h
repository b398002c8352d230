#pragma once

#include "engine/core/ref.h"
#include "engine/net/remote_call.h"
#include "game/mechanisms/signals.h"

namespace engine {
class Rigidbody2D;
class SpriteRenderer;
}  // namespace engine

namespace vendle {

/// A spike that, armed, leaps out along its up axis on every peer the first time a body
/// faster than kTriggerSpeed enters its trigger area (the server decides, once in its life).
/// In every step of a solid contact it drops its first collider.
class LevelSpike final : public LevelSwitchable {
 public:
  /// Units per second; a body entering at this speed or slower sets nothing off.
  static constexpr float kTriggerSpeed = 2.0f;

  engine::Ref<engine::Rigidbody2D> body;
  /// Size of the leap's impulse.
  float force = 0;
  /// Red while armed, green while switched off.
  engine::Ref<engine::SpriteRenderer> marker;
  /// Server: it has leapt; never reset.
  bool jumped = false;

  void Update() override;
  void OnTriggerEnter2D(engine::Collider2D& other) override;
  void OnCollisionStay2D(const engine::Collision2D& collision) override;

  /// Every client: the leap.
  void Jump();
  static const engine::ClientCall<&LevelSpike::Jump> rpcJump;
};

}  // namespace vendle

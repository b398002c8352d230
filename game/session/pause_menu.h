#pragma once

#include "engine/core/ref.h"
#include "engine/net/network_behaviour.h"

namespace engine {
class Button;
class GameObject;
}  // namespace engine

namespace vendle {

/// The in-level menu: pause (the host's stops every peer, a client's is its own), respawn,
/// restart, skip, previous and leave.
class PauseMenu final : public engine::NetworkBehaviour {
 public:
  /// True while the host has paused everybody; written on the server only.
  SyncVar<bool> gamePaused{this};
  /// This peer has opened the menu.
  bool myGamePaused = false;
  engine::Ref<engine::GameObject> respawn;
  engine::Ref<engine::GameObject> pauseMenu;
  engine::Ref<engine::Button> prev;
  engine::Ref<engine::Button> skip;
  engine::Ref<engine::Button> restartButton;
  engine::Ref<engine::Button> continueButton;

  /// The respawn button shows at or below this health.
  static constexpr float kRespawnHealth = 0.5f;

  void PauseGame();
  void UnpauseGame();
  void Respawn();
  void ForceRespawn();
  void RestartGame();
  void SkipLevel();
  void PrevLevel();
  void ExitGame();

  void Update() override;

 private:
  bool RunsServer() const;
  /// The host's pause as this peer last saw it.
  bool hostPauseSeen_ = false;
  void LoadOffset(int offset);
};

}  // namespace vendle

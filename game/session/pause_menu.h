#pragma once

#include "engine/core/ref.h"
#include "engine/net/network_behaviour.h"

namespace engine {
class Button;
class GameObject;
class Text;
}  // namespace engine

namespace vendle {

class SettingsMenu;

/// The in-level menu: pause (the host's stops every peer, a client's is its own), respawn,
/// restart, skip, previous, settings and leave. The pause binding (Escape) or a controller's
/// Start opens and closes it.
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
  /// The key help, written from the current bindings.
  engine::Ref<engine::Text> controls;
  /// The settings panel opened from the menu; it takes Escape while open.
  engine::Ref<SettingsMenu> settings;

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
  void LoadOffset(int offset);
};

}  // namespace vendle

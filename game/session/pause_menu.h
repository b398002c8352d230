#pragma once

#include <string>

#include "engine/core/ref.h"
#include "engine/input/pad_button.h"
#include "engine/net/network_behaviour.h"
#include "game/common/settings.h"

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
  /// Says how to get a body; shown while the local player has none.
  engine::Ref<engine::GameObject> enterHint;
  /// The hint's words, which name the respawn binding.
  engine::Ref<engine::Text> enterHintText;
  engine::Ref<engine::GameObject> pauseMenu;
  engine::Ref<engine::Button> prev;
  engine::Ref<engine::Button> skip;
  engine::Ref<engine::Button> restartButton;
  engine::Ref<engine::Button> continueButton;
  /// The key help, written from the current bindings.
  engine::Ref<engine::Text> controls;
  /// The settings panel opened from the menu; it takes Escape while open.
  engine::Ref<SettingsMenu> settings;

  /// The respawn button shows at or below this health; while it shows, the respawn binding
  /// and this controller button press it.
  static constexpr float kRespawnHealth = 0.5f;
  static constexpr engine::PadButton kRespawnPadButton = engine::PadButton::kY;

  /// "Press R or (Y) to enter": the respawn binding and button.
  static std::string EnterHint(const Settings& settings);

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

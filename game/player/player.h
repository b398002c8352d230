#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"
#include "engine/render/color.h"

namespace engine {
struct Prefab;
class TextLabel;
class SpriteRenderer;
class Camera;
class PixelPerfectCamera;
}  // namespace engine

namespace vendle {

/// The networked player, one per connection on every peer: identity (nickname, team), the
/// current figure body, respawn counters, camera settings and the inputs that the sync relays.
class Player : public engine::Component {
 public:
  static constexpr int kLimbCount = 11;

  int team = 0;
  std::vector<engine::Color> teamColors;
  const engine::Prefab* ragdollPrefab = nullptr;
  const engine::Prefab* debrisPrefab = nullptr;
  engine::Ref<engine::TextLabel> nicknameMesh;
  engine::Ref<engine::Transform> cameraHolder;
  engine::Vec3 mouse;
  float input = 0;
  bool leftArm = false;
  bool rightArm = false;
  bool sprint = false;
  bool ragdoll = false;
  bool use = false;
  /// Standable ground below the body; written by the figure's probes.
  bool grounded = false;
  std::optional<std::string> nickname;
  engine::Vec3 lastSpawnpoint;
  int ragdollCount = 0;
  /// The ragdollCount for which this peer last built a body.
  int lastRagdollCount = -1;
  int cameraPixelSize = 16;
  /// Where the camera goes instead of the body; zero follows the body.
  engine::Vec3 cameraTargetPosition;
  std::vector<float> limbAngles = std::vector<float>(kLimbCount, 0.0f);
  /// Every sprite of every body this player has had.
  std::vector<engine::Ref<engine::SpriteRenderer>> spriteRenderers;
  engine::Ref<engine::Camera> mainCamera;
  float jumpForce = 0;
  float jumpDelay = 0;
  float nextJumpTime = 0;
  engine::Ref<engine::PixelPerfectCamera> ppc;

  /// This device's player in the current World, or nullptr.
  static Player* Local();
  /// The team picked in the lobby.
  static int& SelectedTeam();
  /// Every player started on this peer; destroyed entries read empty until the next start-up.
  static std::vector<engine::Ref<Player>>& Players();

  /// The stored preference "nickname", or no value.
  static std::optional<std::string> MyNickname();
  static void SetMyNickname(const std::string& name);

  /// Colours every sprite this player's bodies have had.
  void Colorize(const engine::Color& color);
};

}  // namespace vendle

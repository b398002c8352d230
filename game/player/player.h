#pragma once

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/log_rate_limit.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/core/sequence.h"
#include "engine/core/transform.h"
#include "engine/net/network_behaviour.h"
#include "engine/net/remote_call.h"
#include "engine/render/color.h"
#include "game/common/net_types.h"
#include "game/common/teams.h"
#include "game/levels/level.h"
#include "game/player/name_labels.h"
#include "game/player/player_input.h"
#include "game/player/sync_travel.h"

namespace engine {
struct Prefab;
class Rigidbody2D;
class TextLabel;
class SpriteRenderer;
class Camera;
class PixelPerfectCamera;
class NetworkIdentity;
class Joint2D;
}  // namespace engine

namespace vendle {

/// A part of a player's body that lies loose, and the number of its body (Ragdoll::number).
struct LoosePart {
  int body = -1;
  engine::Rigidbody2D* part = nullptr;
};

class LooseProp;
class Ragdoll;
class StickmanController;
class StickmanLimb;

/// The longest nickname in characters (code points), as the menu allows.
inline constexpr size_t kLongestNickname = 29;

/// What a player's commands, calls and synchronised variables may carry besides a sync
/// (kSyncLimits): a nickname of 1 to kLongestNickname characters or none, a team from 0 to
/// kTeamCount, a limb's name, a count of bodies from 0.
inline constexpr engine::Limit<std::optional<std::string>> kNicknameLimit{
    {.minLength = 1, .maxLength = kLongestNickname}};
inline constexpr engine::Limit<int32_t> kTeamLimit{0, kTeamCount};
inline constexpr engine::Limit<std::string> kLimbNameLimit{.oneOf = kLimbNames};
inline constexpr engine::Limit<int32_t> kBodyCountLimit{.min = 0};

/// The networked player, one per connection on every peer: identity (nickname, team), the
/// current figure body, respawn counters, camera settings and the inputs that the sync relays.
/// Each client is authoritative for its own figure; the server decides respawns.
class Player : public engine::NetworkBehaviour {
 public:
  /// Earlier bodies of one player that stay in the level.
  static constexpr size_t kKeptCorpses = 3;

  SyncVar<int32_t> team{this, 0, kTeamLimit};
  std::vector<engine::Color> teamColors;
  const engine::Prefab* ragdollPrefab = nullptr;
  const engine::Prefab* debrisPrefab = nullptr;
  engine::Ref<engine::TextLabel> nicknameMesh;
  engine::Ref<engine::Transform> cameraHolder;
  engine::Ref<StickmanController> controller;
  engine::Ref<Ragdoll> rag;
  /// The inputs as the last sync brought them (on the owner too: they come back with the echo).
  PlayerInput inputs;
  /// Standable ground below the body; written by the figure's probes.
  bool grounded = false;
  SyncVar<std::optional<std::string>> nickname{this, std::nullopt, kNicknameLimit};
  SyncVar<engine::Vec3> lastSpawnpoint{this, {}, engine::kWorldCoordinate};
  SyncVar<int32_t> ragdollCount{this, 0, kBodyCountLimit};
  /// The parts of the current body that came off: bit i for the i-th rigid body under the
  /// body, in hierarchy order. A peer that builds the body later takes them off too.
  SyncVar<uint32_t> lostLimbs{this};
  /// The player's place in join order, given by the server (the lowest free one when it
  /// joined): its colour outside team levels and its place in the row at a shared spawn point.
  SyncVar<int32_t> joinSlot{this};
  /// Colours of the players outside team levels, by joinSlot (wrapping round).
  std::vector<engine::Color> playerColors;
  /// The ragdollCount for which this peer last built a body.
  int lastRagdollCount = -1;
  int cameraPixelSize = 16;
  /// Where the camera goes instead of the body; zero follows the body.
  engine::Vec3 cameraTargetPosition;
  std::vector<float> limbAngles = std::vector<float>(kLimbCount, 0.0f);
  /// Every sprite of every body this player has had.
  std::vector<engine::Ref<engine::SpriteRenderer>> spriteRenderers;
  /// The networked object a hand holds.
  engine::Ref<engine::NetworkIdentity> handId;
  engine::Ref<engine::Camera> mainCamera;
  /// Force per limb of a jump.
  float jumpForce = 0;
  /// Least seconds between jumps.
  float jumpDelay = 0;
  /// Game-clock time before which no jump is granted.
  double nextJumpTime = 0;
  engine::Ref<engine::PixelPerfectCamera> ppc;

  /// This device's player in the World, or nullptr.
  static Player* Local(engine::World& world);
  /// The team picked in the lobby.
  static int& SelectedTeam(engine::World& world);
  /// Every player started on this peer; destroyed entries read empty until the next start-up.
  static std::vector<engine::Ref<Player>>& Players(engine::World& world);

  /// The World's stored preference "nickname", or no value.
  static std::optional<std::string> MyNickname(engine::World& world);
  static void SetMyNickname(engine::World& world, const std::string& name);

  /// Shakes this peer's camera for an event at `position`: later and weaker the farther away.
  static void ShakeCameraAtPoint(engine::World& world, engine::Vec3 position, float duration,
                                 float magnitude);
  /// The shake as a sequence for the caller to start on an object of its World.
  static engine::Sequence ShakeCamera(engine::World& world, float delay, float duration,
                                      float magnitude);

  /// 0 without a body or head, else the share of the controller's limbs still attached;
  /// NaN while the controller lists no limbs.
  float Health() const;
  bool HasBody() const;

  /// Colours every sprite this player's bodies have had.
  void Colorize(const engine::Color& color);

  /// Builds a body from ragdollPrefab at `position` and attaches it.
  void CreateNewRagdoll(engine::Vec3 position);
  /// Attaches a body; the previous one becomes a corpse. Past kKeptCorpses the oldest corpse
  /// goes, so repeated respawns cannot fill the level.
  void SetRagdoll(Ragdoll* body);
  /// Makes the current body limp and lifeless.
  void DisableRagdoll();
  /// The named limbs of this player's bodies that lie loose: every one of a corpse or of a
  /// dead body, the ones the living body lost (lostLimbs).
  std::vector<LoosePart> LooseParts();
  /// The current body or kept corpse built for body count `number`, or nullptr.
  Ragdoll* Body(int number);
  /// On a peer that joined after the body died: builds, lifeless, the kept corpse of body count
  /// `number`, when it is one (below the current count, within kKeptCorpses of it) and the
  /// current body stands. nullptr otherwise.
  Ragdoll* BuildCorpse(int number);
  /// The head came off: the body dies before the next physics step, once every joint that
  /// broke with the head has been handled (and, on the owner, reported).
  void LoseHead();
  /// Builds a level document in this session: plain pieces here, networked ones only on the
  /// server, which spawns them on every client (see vendle::LoadCustomLevel).
  void LoadCustomLevel(const vendle::Level& level);
  /// Breaks, on a copy, the limb joints of the object named `name`.
  void BreakJoint(const std::string& name);
  /// On the owner: tells the server that `limb` came off and lets its children fall off too.
  void SendLimbLoss(StickmanLimb& limb);

  // Commands (run on the server) and client calls (run on every client), their arguments
  // within the limits declared with them below.
  void CmdSetName(std::optional<std::string> name);
  /// Takes the team in a level played in teams; every other level has none (0).
  void CmdSetTeam(int32_t newTeam);
  void CmdSync(engine::Vec3 position, std::optional<std::vector<float>> angles, PlayerInput sent);
  void RpcSync(engine::Vec3 position, std::optional<std::vector<float>> angles, PlayerInput sent);
  void CmdAskForRespawn();
  void CmdBreakJoint(std::string name);
  void RpcBreakJoint(std::string name);
  /// Asks the server to use the held object.
  void Use();
  /// Server: uses `id` for this player when it is interactable and within reach of a hand.
  void CmdUse(engine::Ref<engine::NetworkIdentity> id);

  static const engine::Command<&Player::CmdSetName> cmdSetName;
  static const engine::Command<&Player::CmdSetTeam> cmdSetTeam;
  static const engine::Command<&Player::CmdSync> cmdSync;
  static const engine::ClientCall<&Player::RpcSync> rpcSync;
  static const engine::Command<&Player::CmdAskForRespawn> cmdAskForRespawn;
  static const engine::Command<&Player::CmdBreakJoint> cmdBreakJoint;
  static const engine::ClientCall<&Player::RpcBreakJoint> rpcBreakJoint;
  static const engine::Command<&Player::CmdUse> cmdUse;

  /// Server: the spawn point is chosen before the first state leaves, so the first body of
  /// every peer is built there.
  void OnStartServer() override;
  void Start() override;
  void Update() override;
  void FixedUpdate() override;

 private:
  void Jump(engine::Vec2 left, ActionButtons buttons);
  void ReadPoseAngles();
  void FeedController();
  void FaceSprites();
  void UpdateNameLabel();
  /// This player's name label where it would sit alone, or none without a body or label.
  std::optional<NameLabel> Label() const;
  void FollowWithCamera();
  void SendSync();

  void Grab();
  /// Server: where the next body of this player goes.
  engine::Vec3 ChooseSpawnPosition();
  /// Server: the sync's position is one the figure could have reached; logs a refusal.
  bool AcceptTravel(engine::Vec3 position);
  /// Server: marks the part named `name` of the current body as lost.
  void RecordLostLimb(const std::string& name);
  /// On a copy: takes off the lost parts this body still has.
  void ShowLostLimbs();
  void MoveCopyTo(engine::Vec3 position, std::optional<std::vector<float>> angles);
  bool TeamColor(engine::Color& color) const;
  /// The figure's and label's colour: the team's in team levels, else the player's own.
  bool BodyColor(engine::Color& color) const;
  /// Server: this connection's join slot, or the lowest one no connected player holds.
  int ClaimJoinSlot();
  void KeepCorpse(Ragdoll& body);
  void MakeLifeless(Ragdoll& body);
  void TakeSprites(Ragdoll& body);

  std::deque<engine::Ref<Ragdoll>> corpses_;       // oldest first
  std::vector<engine::Ref<LooseProp>> heldProps_;  // on the server: what the hands hold
  bool headLost_ = false;
  std::vector<engine::Ref<Ragdoll>> passedThrough_;  // figures the body appeared in
  SyncTravel travel_;                                // on the server
  uint32_t shownLostLimbs_ = 0;                      // the bits of lostLimbs this body has shown
  engine::LogRateLimit refusals_;
};

}  // namespace vendle

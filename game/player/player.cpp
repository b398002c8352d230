#include "game/player/player.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>

#include "engine/core/world.h"
#include "engine/net/network_identity.h"
#include "engine/net/network_server.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/hinge_joint2d.h"
#include "engine/physics/physics2d.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/utf8.h"
#include "game/common/layers.h"
#include "game/common/level_manager.h"
#include "game/interaction/grab.h"
#include "game/interaction/interactable.h"
#include "game/interaction/use.h"
#include "game/player/camera_shake.h"
#include "game/player/joysticks.h"
#include "game/player/name_labels.h"
#include "game/player/ragdoll.h"
#include "game/player/spawn_row.h"
#include "game/player/spawnpoint.h"
#include "game/player/stickman_controller.h"
#include "game/player/stickman_limb.h"

namespace vendle {

namespace {

constexpr const char* kNicknameKey = "nickname";
// A label's lower edge above the head's centre, and the head above a body that lost it.
constexpr float kLabelAboveHead = 0.3f;
constexpr float kHeadAboveBody = 0.7f;
constexpr float kDetachedDensity = 0.01f;
constexpr float kNoOverride = 0.00001f;

struct PlayerStatics {
  engine::Ref<Player> local;
  int selectedTeam = 0;
  std::vector<engine::Ref<Player>> players;
  /// Server: each connection's join slot, kept across scene changes while it stays connected.
  std::map<int, int> joinSlots;
};

PlayerStatics& Statics() {
  return engine::PerWorld<PlayerStatics>::Get();
}

}  // namespace

Player* Player::Local() {
  return Statics().local.get();
}
int& Player::SelectedTeam() {
  return Statics().selectedTeam;
}
std::vector<engine::Ref<Player>>& Player::Players() {
  return Statics().players;
}

std::optional<std::string> Player::MyNickname(engine::World& world) {
  engine::Prefs& prefs = world.prefs();
  if (!prefs.HasKey(kNicknameKey)) return std::nullopt;
  return prefs.GetString(kNicknameKey);
}

void Player::SetMyNickname(engine::World& world, const std::string& name) {
  world.prefs().SetString(kNicknameKey, name);
}

std::optional<std::string> Player::MyNickname() {
  return MyNickname(engine::World::Current());
}
void Player::SetMyNickname(const std::string& name) {
  SetMyNickname(engine::World::Current(), name);
}

// ---- camera ---------------------------------------------------------------------------

void Player::ShakeCameraAtPoint(engine::Vec3 position, float duration, float magnitude) {
  Player* local = Local();
  engine::Transform* camera = local ? MainCameraTransform(local->world()) : nullptr;
  if (!camera) return;
  float distance = engine::Distance(position.xy(), camera->position().xy());
  ShakeAtDistance shake = ShakeForDistance(distance, magnitude);
  local->StartSequence(ShakeCamera(shake.delay, duration, shake.magnitude));
}

engine::Sequence Player::ShakeCamera(float delay, float duration, float magnitude) {
  return ShakeCameraSequence(delay, duration, magnitude);
}

void Player::FollowWithCamera() {
  engine::Vec3 target = cameraTargetPosition;
  if (target.Length() < kNoOverride && HasBody() && rag->mouseOffset) {
    target = rag->mouseOffset->position();
  }
  cameraHolder->SetPosition(CameraFollowStep(cameraHolder->position(), target));
  if (ppc) ppc->assetsPPU = cameraPixelSize;
}

// ---- body and health ------------------------------------------------------------------

bool Player::HasBody() const {
  return static_cast<bool>(rag);
}

float Player::Health() const {
  if (!rag || !rag->head) return 0;
  if (!controller || controller->limbs.empty()) return std::numeric_limits<float>::quiet_NaN();
  int attached = 0;
  for (const auto& limb : controller->limbs) attached += limb ? 1 : 0;
  return static_cast<float>(attached) / static_cast<float>(controller->limbs.size());
}

void Player::Colorize(const engine::Color& color) {
  for (auto& sprite : spriteRenderers) {
    if (sprite) sprite->color = color;
  }
}

bool Player::BodyColor(engine::Color& color) const {
  if (LevelManager::Level().teams || playerColors.empty()) return TeamColor(color);
  int count = static_cast<int>(playerColors.size());
  color = playerColors[static_cast<size_t>(((joinSlot % count) + count) % count)];
  return true;
}

bool Player::TeamColor(engine::Color& color) const {
  int index = team;
  if (index < 0 || index >= static_cast<int>(teamColors.size())) return false;
  color = teamColors[index];
  return true;
}

void Player::CreateNewRagdoll(engine::Vec3 position) {
  if (!ragdollPrefab) {
    world().log().Error("Player " + gameObject().name + " has no body template");
    return;
  }
  engine::GameObject& body = world().Instantiate(*ragdollPrefab, &transform());
  body.transform().SetPosition(position);
  SetRagdoll(body.GetComponent<Ragdoll>());
}

void Player::SetRagdoll(Ragdoll* body) {
  if (rag) {
    DisableRagdoll();
    KeepCorpse(*rag);
  }
  rag = body;
  if (controller) controller->SetRagdoll(body);
  if (!body) return;
  // The figure's parts are siblings below the body's root, not children of its main body.
  engine::GameObject& parts = body->gameObject();
  // A copy's limbs come off only when the owner says so.
  if (!isLocalPlayer()) {
    for (auto* hinge : parts.GetComponentsInChildren<engine::HingeJoint2D>(true)) {
      hinge->breakForce = INFINITY;
    }
  }
  for (auto* sprite : parts.GetComponentsInChildren<engine::SpriteRenderer>(true)) {
    spriteRenderers.emplace_back(sprite);
  }
  if (engine::Color color; BodyColor(color)) Colorize(color);
}

void Player::KeepCorpse(Ragdoll& body) {
  corpses_.emplace_back(&body);
  std::erase_if(corpses_, [](const engine::Ref<Ragdoll>& corpse) { return !corpse; });
  while (corpses_.size() > kKeptCorpses) {
    world().Destroy(corpses_.front()->gameObject());
    corpses_.pop_front();
  }
  std::erase_if(spriteRenderers,
                [](const engine::Ref<engine::SpriteRenderer>& sprite) { return !sprite; });
}

void Player::DisableRagdoll() {
  if (!rag) return;
  for (StickmanLimb* limb : rag->gameObject().GetComponentsInChildren<StickmanLimb>(true)) {
    limb->gameObject().layer = Layers::kDeadStickman;
    world().Destroy(*limb);
  }
}

void Player::SendLimbLoss(StickmanLimb& limb) {
  cmdBreakJoint(*this, limb.gameObject().name);
  // The limb falls apart into its pieces in the next step.
  for (const auto& child : limb.childLimbs) {
    if (!child) continue;
    if (auto* hinge = child->GetComponent<engine::HingeJoint2D>()) hinge->breakForce = 0;
  }
}

void Player::BreakJoint(const std::string& name) {
  if (isLocalPlayer() || !rag) return;
  for (auto* hinge : rag->gameObject().GetComponentsInChildren<engine::HingeJoint2D>(true)) {
    engine::GameObject& part = hinge->gameObject();
    if (part.name != name) continue;
    hinge->breakForce = 0;
    if (auto* collider = part.GetComponent<engine::Collider2D>()) {
      collider->SetDensity(kDetachedDensity);
    }
    part.layer = Layers::kDeadStickman;
  }
}

// ---- start-up and the per-frame and per-step updates ------------------------------------

void Player::Start() {
  bool teams = LevelManager::Level().teams;
  if (isLocalPlayer()) {
    Player* previous = Local();
    if (previous && previous != this) previous->SetEnabled(false);
    Statics().local.Reset(this);
    world().Get<engine::Physics2D>().autoSimulation = true;
    if (controller) controller->movementEnabled = true;
    mainCamera = engine::Camera::main(world());
    if (mainCamera) {
      ppc = mainCamera->GetComponent<engine::PixelPerfectCamera>();
      cameraHolder = mainCamera->transform().parent();
    }
    cmdSetName(*this, MyNickname(world()));
    if (teams) cmdSetTeam(*this, SelectedTeam());
  }
  if (teams) lastRagdollCount = 0;
  auto& players = Players();
  std::erase_if(players, [](const engine::Ref<Player>& entry) { return !entry; });
  if (std::find(players.begin(), players.end(), this) == players.end()) players.emplace_back(this);
}

void Player::Update() {
  if (ragdollCount != lastRagdollCount) {
    lastRagdollCount = ragdollCount;
    CreateNewRagdoll(lastSpawnpoint);
  }
  if (isLocalPlayer() && HasBody()) {
    Jump(Joysticks::Left(), Joysticks::Buttons());
    ReadPoseAngles();
  }
  if (!HasBody()) {
    if (nicknameMesh) nicknameMesh->text.clear();
    return;
  }
  FeedController();
  FaceSprites();
  UpdateNameLabel();
}

void Player::Jump(engine::Vec2 left, ActionButtons buttons) {
  float now = static_cast<float>(world().time().time);
  if (!grounded || !AsksForJump(left, buttons) || now < nextJumpTime) return;
  nextJumpTime = now + jumpDelay;
  // The push starts from no fall: the probes already see the ground while the figure still
  // drops onto it, and a jump that only cancelled that fall would barely leave the ground.
  for (const auto& limb : rag->limbs) {
    engine::Rigidbody2D* body = limb ? limb->rb.get() : nullptr;
    if (!body) continue;
    engine::Vec2 velocity = body->velocity();
    if (velocity.y < 0) body->SetVelocity({velocity.x, 0});
    body->AddForce({0, jumpForce});
  }
}

void Player::ReadPoseAngles() {
  if (!controller) return;
  const auto& limbs = controller->limbs;
  for (int i = 0; i < kLimbCount && i < static_cast<int>(limbs.size()); ++i) {
    if (limbs[i] && limbs[i]->target) limbAngles[i] = limbs[i]->TargetAngle();
  }
}

void Player::FeedController() {
  if (!controller || controller->limbs.empty()) return;
  PlayerInput fed = inputs;
  fed.input = ControllerInput(inputs.input);
  controller->inputs = fed;
}

void Player::FaceSprites() {
  bool flip = controller && controller->inverted;
  for (auto& sprite : spriteRenderers) {
    if (sprite) sprite->flipX = flip;
  }
}

std::optional<NameLabel> Player::Label() const {
  if (!nicknameMesh || !rag || !rag->mainBody) return std::nullopt;
  // A headless body keeps its label where the head would be.
  engine::Vec2 top = rag->head ? rag->head->transform().position().xy()
                               : rag->mainBody->position() + engine::Vec2{0, kHeadAboveBody};
  float line = nicknameMesh->fontSize;
  return NameLabel{top + engine::Vec2{0, kLabelAboveHead + line / 2},
                   NameWidth(engine::Utf8Length(nickname->value_or(std::string())), line)};
}

void Player::UpdateNameLabel() {
  if (!Label()) return;
  // Every peer stacks the same labels in the same (join) order.
  std::vector<std::pair<const Player*, NameLabel>> shown;
  for (Player* other : world().FindObjectsOfType<Player>()) {
    if (std::optional<NameLabel> label = other->Label()) shown.emplace_back(other, *label);
  }
  std::sort(shown.begin(), shown.end(), [](const auto& a, const auto& b) {
    return std::pair(a.first->joinSlot.value(), a.first->netId()) <
           std::pair(b.first->joinSlot.value(), b.first->netId());
  });
  std::vector<NameLabel> labels;
  size_t at = 0;
  for (const auto& [other, label] : shown) {
    if (other == this) at = labels.size();
    labels.push_back(label);
  }
  engine::Vec2 placed = StackNameLabels(labels, nicknameMesh->fontSize)[at];
  nicknameMesh->transform().SetPosition({placed.x, placed.y, 0});
  nicknameMesh->text = nickname->value_or(std::string());
  if (engine::Color color; BodyColor(color)) nicknameMesh->color = color;
}

void Player::FixedUpdate() {
  if (isLocalPlayer() && cameraHolder) {
    FollowWithCamera();
    if (HasBody()) SendSync();
  }
  if (!HasBody()) return;
  Grab();
}

void Player::Grab() {
  GrabStep(rag->leftHand.get(), rag->rightHand.get(), inputs.use, handId);
}

void Player::SendSync() {
  if (!rag->mainBody) return;
  PlayerInput read =
      ReadPlayerInput(Joysticks::Left(), Joysticks::Right(), Joysticks::KeyboardSprint(),
                      Joysticks::Buttons());
  engine::Vec2 at = rag->mainBody->position();
  cmdSync(*this, engine::Vec3{at.x, at.y, 0}, std::optional<std::vector<float>>(limbAngles), read);
}

// ---- messages -------------------------------------------------------------------------

void Player::CmdSetName(std::optional<std::string> name) {
  nickname = name;
}

void Player::CmdSetTeam(int32_t newTeam) {
  team = newTeam;
}

void Player::MoveCopyTo(engine::Vec3 position, std::optional<std::vector<float>> angles) {
  if (HasBody() && rag->mainBody) rag->mainBody->MovePosition(position.xy());
  limbAngles = angles.value_or(std::vector<float>());
}

void Player::CmdSync(engine::Vec3 position, std::optional<std::vector<float>> angles,
                     PlayerInput sent) {
  SyncState state{position, std::move(angles), sent};
  if (!state.IsFinite()) {
    world().log().Warning("CmdSync from " + gameObject().name +
                          " dropped: it carries a value that is not a finite number");
    return;
  }
  // Relayed to every client: an oversized pose from one client would be multiplied by all.
  if (state.limbAngles && state.limbAngles->size() > static_cast<size_t>(kLimbCount)) {
    world().log().Warning("CmdSync from " + gameObject().name +
                          " dropped: " + std::to_string(state.limbAngles->size()) +
                          " pose angles for " + std::to_string(kLimbCount) + " limbs");
    return;
  }
  inputs = state.inputs;
  if (!isLocalPlayer()) MoveCopyTo(state.position, state.limbAngles);
  rpcSync(*this, state.position, state.limbAngles, state.inputs);
}

void Player::RpcSync(engine::Vec3 position, std::optional<std::vector<float>> angles,
                     PlayerInput sent) {
  inputs = sent;
  if (isLocalPlayer()) return;
  MoveCopyTo(position, std::move(angles));
}

int Player::ClaimJoinSlot() {
  std::map<int, int>& slots = Statics().joinSlots;
  const auto& connections = world().Get<engine::NetworkServer>().connections();
  std::erase_if(slots, [&](const auto& entry) { return !connections.contains(entry.first); });
  engine::NetworkConnection* mine = netIdentity()->connectionToClient();
  int connection = mine ? mine->connectionId() : -1;
  if (auto found = slots.find(connection); found != slots.end()) return found->second;
  int slot = 0;
  while (std::any_of(slots.begin(), slots.end(),
                     [slot](const auto& entry) { return entry.second == slot; })) {
    ++slot;
  }
  slots[connection] = slot;
  return slot;
}

engine::Vec3 Player::ChooseSpawnPosition() {
  Spawnpoint* chosen = Spawnpoint::Choose(world().FindObjectsOfType<Spawnpoint>(), team);
  if (!chosen) return {};
  const engine::Physics2D& physics = world().Get<engine::Physics2D>();
  return SpawnInRow(chosen->transform().position(), joinSlot,
                    [&physics](engine::Vec2 feet) { return FigureFits(physics, feet); });
}

void Player::OnStartServer() {
  joinSlot = ClaimJoinSlot();
  lastSpawnpoint = ChooseSpawnPosition();
}

void Player::CmdAskForRespawn() {
  lastSpawnpoint = ChooseSpawnPosition();
  ragdollCount = ragdollCount + 1;
}

void Player::CmdBreakJoint(std::string name) {
  BreakJoint(name);
  rpcBreakJoint(*this, name);
}

void Player::RpcBreakJoint(std::string name) {
  BreakJoint(name);
}

void Player::Use() {
  cmdUse(*this, handId);
}

void Player::CmdUse(engine::Ref<engine::NetworkIdentity> id) {
  if (!rag) return;
  IInteractable* usable = UsableInReach(id, rag->leftHand.get(), rag->rightHand.get());
  if (usable) usable->Interact(*this);
}

}  // namespace vendle

/*
 * Runs one player on each peer. A changed body count makes Update build a figure, and the figure
 * before it is kept as a limp corpse. On the owner, FixedUpdate sends position, pose angles and
 * inputs as a command; the server checks the distance travelled, applies the sync and relays it,
 * and copies move their main body from the relay. A lost limb reaches a copy by two routes, a call
 * at the moment of the break and the synchronised lostLimbs bits; both end in BreakJoint, which
 * tolerates repeats. Those bits count parts in hierarchy order, so figures must be built alike on
 * all peers.
 */
#include "game/player/player.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <utility>

#include "engine/core/utf8.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/net/network_identity.h"
#include "engine/net/network_server.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/hinge_joint2d.h"
#include "engine/physics/joint2d.h"
#include "engine/physics/physics2d.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/render/camera.h"
#include "engine/render/rich_text.h"
#include "engine/render/sprite_renderer.h"
#include "game/common/layers.h"
#include "game/common/level_manager.h"
#include "game/common/sounds.h"
#include "game/interaction/grab.h"
#include "game/interaction/interactable.h"
#include "game/interaction/loose_prop.h"
#include "game/interaction/use.h"
#include "game/player/camera_shake.h"
#include "game/player/figure_overlap.h"
#include "game/player/joysticks.h"
#include "game/player/name_labels.h"
#include "game/player/ragdoll.h"
#include "game/player/spawn_row.h"
#include "game/player/spawnpoint.h"
#include "game/player/stickman_controller.h"
#include "game/player/team_score.h"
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

PlayerStatics& Statics(engine::World& world) {
  return engine::PerWorld<PlayerStatics>::Get(world);
}

// No joint of the parts below `root` breaks by this peer's physics any more.
void KeepWhole(engine::GameObject& root) {
  for (auto* joint : root.GetComponentsInChildren<engine::Joint2D>(true)) {
    joint->breakForce = INFINITY;
  }
}

}  // namespace

Player* Player::Local(engine::World& world) {
  return Statics(world).local.get();
}
int& Player::SelectedTeam(engine::World& world) {
  return Statics(world).selectedTeam;
}
std::vector<engine::Ref<Player>>& Player::Players(engine::World& world) {
  return Statics(world).players;
}

std::optional<std::string> Player::MyNickname(engine::World& world) {
  engine::Prefs& prefs = world.prefs();
  if (!prefs.HasKey(kNicknameKey)) return std::nullopt;
  return prefs.GetString(kNicknameKey);
}

void Player::SetMyNickname(engine::World& world, const std::string& name) {
  world.prefs().SetString(kNicknameKey, name);
}

// ---- camera ---------------------------------------------------------------------------

void Player::ShakeCameraAtPoint(engine::World& world, engine::Vec3 position, float duration,
                                float magnitude) {
  // The sequence runs on the local player, so a peer without one, or without a main camera, does
  // not shake. Distance is measured in the plane, ignoring depth.
  Player* local = Local(world);
  engine::Transform* camera = local ? MainCameraTransform(world) : nullptr;
  if (!camera) return;
  float distance = engine::Distance(position.xy(), camera->position().xy());
  ShakeAtDistance shake = ShakeForDistance(distance, magnitude);
  local->StartSequence(ShakeCamera(world, shake.delay, duration, shake.magnitude));
}

engine::Sequence Player::ShakeCamera(engine::World& world, float delay, float duration,
                                     float magnitude) {
  return ShakeCameraSequence(world, delay, duration, magnitude);
}

void Player::FollowWithCamera() {
  engine::Vec3 target = cameraTargetPosition;
  // A zero vector means no override, so the camera cannot be sent to the world origin this way.
  // Without a body the target stays at zero and the camera heads there.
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
  // A missing controller gives NaN, not 0. Comparisons such as less-than or equal are false for
  // NaN, so callers must test for it separately from a dead figure.
  return controller ? controller->AttachedShare() : std::numeric_limits<float>::quiet_NaN();
}

void Player::Colorize(const engine::Color& color) {
  for (auto& sprite : spriteRenderers) {
    if (sprite) sprite->color = color;
  }
}

// Returns false and leaves `color` untouched when there is no colour to give, so callers must
// check the result before using it.
bool Player::BodyColor(engine::Color& color) const {
  if (LevelManager::Level(world()).teams || playerColors.empty()) return TeamColor(color);
  int count = static_cast<int>(playerColors.size());
  // The double remainder keeps the index in range for negative slots too. With 4 colours, slot 5
  // gives 1, and slot -1 gives -1, then 3, then 3.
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
  // The number has to be set before SetRagdoll: once this body is replaced, KeepCorpse sorts by it
  // and Body finds it by it.
  if (auto* built = body.GetComponent<Ragdoll>()) built->number = ragdollCount;
  // A new body is whole, so no bit counts as shown yet. ShowLostLimbs then takes off whatever
  // lostLimbs already lists, which is how a late joiner gets a figure with its limbs missing.
  shownLostLimbs_ = 0;
  SetRagdoll(body.GetComponent<Ragdoll>());
  // The syncs report the main body, which stands above the body's origin.
  travel_.Place(rag && rag->mainBody ? rag->mainBody->transform().position().xy() : position.xy());
}

// The old body is made lifeless before it joins the corpses, while `rag` still points to it.
// Passing nullptr leaves the player without a body, and the early return then skips all set-up of
// a new one.
void Player::SetRagdoll(Ragdoll* body) {
  if (rag) {
    DisableRagdoll();
    KeepCorpse(*rag);
  }
  // Left set, the flag would make the next FixedUpdate disable the new body.
  headLost_ = false;  // that was the old body's head
  rag = body;
  if (controller) controller->SetRagdoll(body);
  passedThrough_.clear();
  if (!body) return;
  IgnoreFiguresAround(*body, passedThrough_);
  // The figure's parts are siblings below the body's root, not children of its main body.
  engine::GameObject& parts = body->gameObject();
  // A copy's limbs come off only when the owner says so, and its hands never (a hand is not
  // a limb the owner reports): its parts follow two streams, its own and a held prop's, whose
  // small disagreements must not tear it.
  if (!isLocalPlayer()) KeepWhole(parts);
  TakeSprites(*body);
}

void Player::TakeSprites(Ragdoll& body) {
  for (auto* sprite : body.GetComponentsInChildren<engine::SpriteRenderer>(true)) {
    spriteRenderers.emplace_back(sprite);
  }
  // Colorize paints the whole sprite list, so the sprites of earlier bodies get the current colour
  // again as well.
  if (engine::Color color; BodyColor(color)) Colorize(color);
}

void Player::KeepCorpse(Ragdoll& body) {
  std::erase_if(corpses_, [](const engine::Ref<Ragdoll>& corpse) { return !corpse; });
  // Oldest first, also when a late joiner builds an earlier one after a later.
  auto later = std::find_if(corpses_.begin(), corpses_.end(),
                            [&](const engine::Ref<Ragdoll>& c) { return c->number > body.number; });
  // Inserting before the first higher number keeps the deque sorted. With corpses 2, 4 and 5 kept,
  // adding 3 gives 2, 3, 4, 5; that exceeds the limit of three, so the loop below destroys 2.
  corpses_.emplace(later, &body);
  while (corpses_.size() > kKeptCorpses) {
    world().Destroy(corpses_.front()->gameObject());
    corpses_.pop_front();
  }
  std::erase_if(spriteRenderers,
                [](const engine::Ref<engine::SpriteRenderer>& sprite) { return !sprite; });
}

void Player::DisableRagdoll() {
  if (rag) MakeLifeless(*rag);
}

void Player::MakeLifeless(Ragdoll& body) {
  // A corpse falls apart no further: a joint it lost now could no longer be reported.
  KeepWhole(body.gameObject());
  // Removing the limb components ends the pose following, while the hinges stay and hold the
  // corpse together. The dead layer goes on each limb's object before its component is destroyed.
  for (StickmanLimb* limb : body.gameObject().GetComponentsInChildren<StickmanLimb>(true)) {
    limb->gameObject().layer = Layers::kDeadStickman;
    world().Destroy(*limb);
  }
}

Ragdoll* Player::Body(int number) {
  if (rag && rag->number == number) return rag.get();
  for (const auto& corpse : corpses_) {
    if (corpse && corpse->number == number) return corpse.get();
  }
  return nullptr;
}

Ragdoll* Player::BuildCorpse(int number) {
  // With a count of 5 and three kept corpses, 2, 3 and 4 qualify: 5 is the current body and 1 is
  // too old. The cast to int matters for low counts, since 1 - 3 must be -2 and not a huge
  // unsigned number.
  const bool kept = number < ragdollCount && number >= ragdollCount - int{kKeptCorpses};
  // Unequal counts mean Update has yet to build the current body, so the call returns nullptr and
  // can succeed on a later try. A number that already has a body is refused, which prevents
  // duplicates.
  if (!kept || !ragdollPrefab || lastRagdollCount != ragdollCount || Body(number)) return nullptr;
  // Built where it stands nowhere in particular: its parts jump to the owner's at once.
  engine::GameObject& built = world().Instantiate(*ragdollPrefab, &transform());
  auto* body = built.GetComponent<Ragdoll>();
  if (!body) return nullptr;
  body->number = number;
  MakeLifeless(*body);
  KeepCorpse(*body);
  TakeSprites(*body);
  return body;
}

void Player::LoseHead() {
  headLost_ = true;
}

// Must run while the limb component still exists, because it reads the name, position and children
// from it. Only direct children are loosened here; a child that is itself a limb comes through
// HandleLimbJointBreak when its own hinge breaks, and so passes the loss further down and reports
// it under its own name.
void Player::SendLimbLoss(StickmanLimb& limb) {
  cmdBreakJoint(*this, limb.gameObject().name);
  PlaySoundAt(world(), Sound::kLimbSnap, limb.transform().position().xy());
  world().Get<engine::Input>().Rumble(kLostLimbRumble, kRumbleSeconds);
  // The limb falls apart into its pieces in the next step.
  for (const auto& child : limb.childLimbs) {
    if (!child) continue;
    if (auto* hinge = child->GetComponent<engine::HingeJoint2D>()) hinge->breakForce = 0;
  }
}

namespace {
// The parts of a body that can be marked lost, in the order of the lostLimbs bits.
std::vector<engine::Rigidbody2D*> LosableParts(Ragdoll& body) {
  // A part's index in this list is its bit number, so inserting or reordering rigid bodies in the
  // figure changes what the bits mean. Inactive objects are included to keep the numbering
  // independent of what is switched on.
  std::vector<engine::Rigidbody2D*> parts =
      body.gameObject().GetComponentsInChildren<engine::Rigidbody2D>(true);
  // The mask has 32 bits, and shifting a 32-bit value by 32 or more is undefined in C++. Parts
  // beyond the limit cannot be marked lost.
  if (parts.size() > 32) parts.resize(32);
  return parts;
}

// The lostLimbs bits of the parts named `name`.
uint32_t LimbBits(Ragdoll& body, const std::string& name) {
  std::vector<engine::Rigidbody2D*> parts = LosableParts(body);
  uint32_t bits = 0;
  for (size_t i = 0; i < parts.size(); ++i) {
    // Names need not be unique: if parts 2 and 5 share the name, the result is 4 + 32 = 36. An
    // unknown name gives 0.
    if (parts[i]->gameObject().name == name) bits |= uint32_t{1} << i;
  }
  return bits;
}
}  // namespace

// The name filter leaves out rigid bodies that are not listed limbs, such as hands, even when all
// bits are set. The result holds plain pointers, valid only as long as the bodies exist, so use it
// at once and do not store it.
std::vector<LoosePart> Player::LooseParts() {
  std::vector<LoosePart> loose;
  auto add = [&](Ragdoll& body, uint32_t bits) {
    std::vector<engine::Rigidbody2D*> parts = LosableParts(body);
    for (size_t i = 0; i < parts.size(); ++i) {
      const std::string& name = parts[i]->gameObject().name;
      bool limb = std::find(kLimbNames.begin(), kLimbNames.end(), name) != kLimbNames.end();
      if (limb && (bits & (uint32_t{1} << i))) loose.push_back({body.number, parts[i]});
    }
  };
  for (const auto& corpse : corpses_) {
    if (corpse) add(*corpse, ~uint32_t{0});
  }
  if (rag) {
    // A lost head means a dead figure, so all its limbs count as loose, even those whose own bits
    // are clear.
    bool dead = (lostLimbs & LimbBits(*rag, "Head")) != 0;
    add(*rag, dead ? ~uint32_t{0} : lostLimbs.value());
  }
  return loose;
}

void Player::RecordLostLimb(const std::string& name) {
  if (rag) lostLimbs = lostLimbs | LimbBits(*rag, name);
}

void Player::ShowLostLimbs() {
  // Keeps the bits that are set but not yet shown: lostLimbs 1010 with 0010 shown leaves 1000 in
  // binary. BreakJoint adds the bit to the shown ones, so the next frame finds nothing new.
  uint32_t fresh = lostLimbs & ~shownLostLimbs_;
  if (fresh == 0 || isLocalPlayer() || !rag) return;
  std::vector<engine::Rigidbody2D*> parts = LosableParts(*rag);
  for (size_t i = 0; i < parts.size(); ++i) {
    if (fresh & (uint32_t{1} << i)) BreakJoint(parts[i]->gameObject().name);
  }
}

void Player::BreakJoint(const std::string& name) {
  if (isLocalPlayer() || !rag) return;
  // Marked as shown even if no hinge is found below, otherwise ShowLostLimbs would try again every
  // frame.
  shownLostLimbs_ |= LimbBits(*rag, name);
  for (auto* hinge : rag->gameObject().GetComponentsInChildren<engine::HingeJoint2D>(true)) {
    engine::GameObject& part = hinge->gameObject();
    if (part.name != name || hinge->destroyRequested()) continue;  // broken already
    // A break force of zero means an earlier call already loosened this hinge, so the snap is
    // heard once even when the call and the synchronised bits both arrive before the joint is
    // gone.
    if (hinge->breakForce != 0) PlaySoundAt(world(), Sound::kLimbSnap, part.transform().position().xy());
    // Overrides the infinite break force that KeepWhole gave the joints of a copy.
    hinge->breakForce = 0;
    if (auto* collider = part.GetComponent<engine::Collider2D>()) {
      collider->SetDensity(kDetachedDensity);
    }
    part.layer = Layers::kDeadStickman;
  }
}

// ---- start-up and the per-frame and per-step updates ------------------------------------

void Player::Start() {
  bool teams = LevelManager::Level(world()).teams;
  if (isLocalPlayer()) {
    Player* previous = Local(world());
    if (previous && previous != this) previous->SetEnabled(false);
    Statics(world()).local.Reset(this);
    world().Get<engine::Physics2D>().autoSimulation = true;
    if (controller) controller->movementEnabled = true;
    mainCamera = engine::Camera::main(world());
    // FixedUpdate sends the owner's syncs only while cameraHolder is set. A main camera without a
    // parent therefore stops the syncs as well as the camera following.
    if (mainCamera) {
      ppc = mainCamera->GetComponent<engine::PixelPerfectCamera>();
      cameraHolder = mainCamera->transform().parent();
    }
    cmdSetName(*this, MyNickname(world()));
    if (teams) cmdSetTeam(*this, SelectedTeam(world()));
  }
  // The field starts at -1, which differs from a body count of 0, so Update builds a first body
  // right away. Setting it to 0 in team levels holds that body back until a respawn raises the
  // count.
  if (teams) lastRagdollCount = 0;
  auto& players = Players(world());
  std::erase_if(players, [](const engine::Ref<Player>& entry) { return !entry; });
  if (std::find(players.begin(), players.end(), this) == players.end()) players.emplace_back(this);
}

void Player::Update() {
  // Several respawns between two frames still build a single body, for the newest count. Building
  // comes before ShowLostLimbs so that a new figure loses its missing parts in the same frame.
  if (ragdollCount != lastRagdollCount) {
    lastRagdollCount = ragdollCount;
    CreateNewRagdoll(lastSpawnpoint);
  }
  ShowLostLimbs();
  if (isLocalPlayer() && HasBody()) {
    Jump(Joysticks::Left(world()), Joysticks::Buttons(world()));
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

// Needs a body; Update checks that first. The force is applied to every limb with a rigid body, so
// a figure that has lost limb components gets less push in total. With a delay of 0.5, a jump at
// 10.0 blocks further ones until 10.5.
void Player::Jump(engine::Vec2 left, ActionButtons buttons) {
  double now = world().time().time;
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
  // Bounded by both lists, because limbAngles holds kLimbCount entries on the owner while the
  // controller may list fewer limbs. A limb that is gone or has no target keeps its last angle.
  for (int i = 0; i < kLimbCount && i < static_cast<int>(limbs.size()); ++i) {
    if (limbs[i] && limbs[i]->target) limbAngles[i] = limbs[i]->TargetAngle();
  }
}

void Player::FeedController() {
  if (!controller || controller->limbs.empty()) return;
  // Works on a copy, so `inputs` keeps the values as they were sent. Converting in place would
  // convert an already converted value on the next frame without a sync.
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
  // The result is the label's centre. For a headless body at height 2 with a line of 0.4, that is
  // 2 + 0.7 + 0.3 + 0.2 = 3.2, which puts the lower edge at 3.0.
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
    // The net id breaks ties between equal join slots. Without it the order, and with it the
    // stacking, could differ from peer to peer.
    return std::pair(a.first->joinSlot.value(), a.first->netId()) <
           std::pair(b.first->joinSlot.value(), b.first->netId());
  });
  std::vector<NameLabel> labels;
  size_t at = 0;
  for (const auto& [other, label] : shown) {
    // Remembers this player's place in the sorted list. The early return above guarantees it is in
    // there, as `at` would otherwise silently name the first label.
    if (other == this) at = labels.size();
    labels.push_back(label);
  }
  engine::Vec2 placed = StackNameLabels(labels, nicknameMesh->fontSize)[at];
  nicknameMesh->transform().SetPosition({placed.x, placed.y, 0});
  // Escaped so that a nickname containing markup shows as plain text. Label measures the unescaped
  // name, since that is what is read on screen.
  nicknameMesh->text = engine::EscapeRichText(nickname->value_or(std::string()));
  if (engine::Color color; BodyColor(color)) nicknameMesh->color = color;
}

void Player::FixedUpdate() {
  // The exchange clears the flag as it reads it, so a lost head disables the body once.
  if (std::exchange(headLost_, false)) DisableRagdoll();
  if (isServer()) travel_.Step(world().time().fixedDeltaTime);
  if (isLocalPlayer() && cameraHolder) {
    FollowWithCamera();
    if (HasBody()) SendSync();
  }
  if (HasBody()) {
    RestoreSeparatedFigures(*rag, passedThrough_);
    Grab();
  }
  if (isServer()) {
    // Also runs without a body, passing null hands, so that heldProps_ is still updated after the
    // figure is gone.
    LooseProp::UpdateHolds(HasBody() ? rag->leftHand.get() : nullptr,
                           HasBody() ? rag->rightHand.get() : nullptr, *netIdentity(), heldProps_);
  }
}

void Player::Grab() {
  GrabStep(rag->leftHand.get(), rag->rightHand.get(), inputs.use, handId, netIdentity());
}

void Player::SendSync() {
  // Called only with a body present. The inputs read here are not stored in `inputs`; they arrive
  // there through CmdSync on a host or with the relay on a client.
  if (!rag->mainBody) return;
  PlayerInput read =
      ReadPlayerInput(Joysticks::Left(world()), Joysticks::Right(world()),
                      Joysticks::KeyboardSprint(world()), Joysticks::Buttons(world()));
  engine::Vec2 at = rag->mainBody->position();
  cmdSync(*this, engine::Vec3{at.x, at.y, 0}, std::optional<std::vector<float>>(limbAngles), read);
}

// ---- messages -------------------------------------------------------------------------

void Player::CmdSetName(std::optional<std::string> name) {
  nickname = name;
}

void Player::CmdSetTeam(int32_t newTeam) {
  // Not refused: the lobby's team choice may cross the host's change of level on the way.
  team = LevelManager::Level(world()).teams ? newTeam : 0;
}

void Player::MoveCopyTo(engine::Vec3 position, std::optional<std::vector<float>> angles) {
  if (HasBody() && rag->mainBody) rag->mainBody->MovePosition(position.xy());
  limbAngles = angles.value_or(std::vector<float>());
}

void Player::CmdSync(engine::Vec3 position, std::optional<std::vector<float>> angles,
                     PlayerInput sent) {
  // A host's own figure is already where its physics put it, so it is neither checked nor moved. A
  // refused sync is dropped whole: inputs and angles stay as they were and nothing is relayed.
  if (!isLocalPlayer() && !AcceptTravel(position)) return;
  inputs = sent;
  if (!isLocalPlayer()) MoveCopyTo(position, angles);
  rpcSync(*this, position, angles, sent);
}

bool Player::AcceptTravel(engine::Vec3 position) {
  if (travel_.Accept(position.xy(), world().time().fixedDeltaTime)) return true;
  // The limit applies to the log line only; the sync is refused whether or not a warning is
  // written.
  if (refusals_.Allow(0, world().time().unscaledTime)) {
    world().log().Warning("CmdSync from " + gameObject().name +
                          " refused: the figure cannot travel that far in a step");
  }
  return false;
}

void Player::RpcSync(engine::Vec3 position, std::optional<std::vector<float>> angles,
                     PlayerInput sent) {
  // Comes before the local check because the owner's controller is fed from `inputs` too. Position
  // and angles are skipped on the owner, where an echo would pull the figure back to an older
  // place.
  inputs = sent;
  if (isLocalPlayer()) return;
  MoveCopyTo(position, std::move(angles));
}

int Player::ClaimJoinSlot() {
  std::map<int, int>& slots = Statics(world()).joinSlots;
  const auto& connections = world().Get<engine::NetworkServer>().connections();
  // Slots of closed connections are freed before the search. With slots 0 and 2 still held, a new
  // connection gets 1, while one that is already listed keeps its number.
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
  // Without a spawn point the figure goes to the world origin.
  if (!chosen) return {};
  const engine::Physics2D& physics = world().Get<engine::Physics2D>();
  return SpawnInRow(chosen->transform().position(), joinSlot,
                    [&physics](engine::Vec2 feet) { return FigureFits(physics, feet); });
}

void Player::OnStartServer() {
  // The slot has to be claimed first, because ChooseSpawnPosition uses it to pick the place in the
  // row.
  joinSlot = ClaimJoinSlot();
  lastSpawnpoint = ChooseSpawnPosition();
}

void Player::CmdAskForRespawn() {
  lastSpawnpoint = ChooseSpawnPosition();
  // The new count is what makes each peer build a body. The lost bits are cleared with it, since
  // they describe the old body and would strip the new one.
  ragdollCount = ragdollCount + 1;
  lostLimbs = 0;
}

void Player::CmdBreakJoint(std::string name) {
  // A head counts once per body, however often its owner reports it.
  if (rag && name == "Head" && (lostLimbs & LimbBits(*rag, name)) == 0) {
    TeamScore::CountHeadLoss(world(), team);
  }
  RecordLostLimb(name);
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
  // A client's figure reaches from where the server last accepted it.
  IInteractable* usable = nullptr;
  if (isLocalPlayer()) {
    usable = UsableInReach(id, rag->leftHand.get(), rag->rightHand.get());
  } else if (std::optional<engine::Vec2> accepted = travel_.at()) {
    usable = UsableInReachOf(id, *accepted);
  }
  if (usable) usable->Interact(*this);
}

const engine::Command<&Player::CmdSetName> Player::cmdSetName{
    "Player", "CmdSetName", {kNicknameLimit}};
const engine::Command<&Player::CmdSetTeam> Player::cmdSetTeam{"Player", "CmdSetTeam", {kTeamLimit}};
const engine::Command<&Player::CmdSync> Player::cmdSync{"Player", "CmdSync", kSyncLimits};
const engine::ClientCall<&Player::RpcSync> Player::rpcSync{"Player", "RpcSync", kSyncLimits};
const engine::Command<&Player::CmdAskForRespawn> Player::cmdAskForRespawn{"Player",
                                                                          "CmdAskForRespawn"};
const engine::Command<&Player::CmdBreakJoint> Player::cmdBreakJoint{
    "Player", "CmdBreakJoint", {kLimbNameLimit}};
const engine::ClientCall<&Player::RpcBreakJoint> Player::rpcBreakJoint{
    "Player", "RpcBreakJoint", {kLimbNameLimit}};
const engine::Command<&Player::CmdUse> Player::cmdUse{"Player", "CmdUse", {engine::kAnyObject}};

}  // namespace vendle

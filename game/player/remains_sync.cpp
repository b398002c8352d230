/*
 * Carries the states of loose body parts from the owner's simulation to the other peers. On the
 * owner, FixedUpdate compares each loose part with what was last sent and issues a command; the
 * server checks that the part is loose there too, follows the state unless it is the owner itself,
 * and relays it. Received states land in followed_, keyed by body number and limb name, and
 * FixedUpdate steps an entry's follower once its part is found. A joining client asks for the
 * current states, which arrive by a targeted call and then take the same path.
 */
#include "game/player/remains_sync.h"

#include <algorithm>

#include "engine/core/world.h"
#include "engine/net/network_identity.h"
#include "engine/physics/rigidbody2d.h"
#include "game/player/ragdoll.h"

namespace vendle {

namespace {
// Change in metres and degrees (and per second) worth sending, as a networked body's.
constexpr float kPositionThreshold = 0.001f;
constexpr float kRotationThreshold = 0.05f;

engine::BodyState Read(const engine::Rigidbody2D& body) {
  return {body.position(), body.rotation(), body.velocity(), body.angularVelocity()};
}
}  // namespace

void RemainsSync::Awake() {
  player_ = GetComponent<Player>();
}

// ---- the owner ---------------------------------------------------------------------------

void RemainsSync::SendEveryInterval() {
  double now = world().time().fixedTime;
  if (!player_ || now - lastSendTime_ < syncInterval) return;
  // The interval restarts even when nothing turns out to have moved: after a round at 5.0 s, the
  // next comes no earlier than 5.1 s.
  lastSendTime_ = now;
  SendMoved();
}

void RemainsSync::SendMoved() {
  // Entries whose part is gone are dropped, or the list would grow with every discarded body.
  std::erase_if(sent_, [](const Sent& sent) { return !sent.part; });
  for (const LoosePart& loose : player_->LooseParts()) {
    engine::Rigidbody2D& part = *loose.part;
    auto sent = std::find_if(sent_.begin(), sent_.end(),
                             [&](const Sent& s) { return s.part.get() == &part; });
    const bool asleep = part.IsSleeping();
    engine::BodyState state = Read(part);
    if (sent != sent_.end()) {
      // A part that fell asleep has sent the state it sleeps in.
      if (asleep && sent->asleep) continue;
      // The comparison is with the last state sent, not the last one seen, so slow drift adds up:
      // 0.0004 m a round is sent on the third. A part that has just fallen asleep skips this test
      // and is sent even if unmoved.
      if (!asleep && !engine::Moved(state, sent->state, kPositionThreshold, kRotationThreshold)) {
        continue;
      }
    } else {
      // Inserting may reallocate the vector, so the search's iterator is replaced by the returned
      // one.
      sent = sent_.insert(sent_.end(), Sent{});
      sent->part = &part;
    }
    sent->state = state;
    sent->asleep = asleep;
    cmdPart(*this, loose.body, part.gameObject().name, state.position, state.rotation,
            state.velocity, state.angularVelocity);
  }
}

// ---- the server --------------------------------------------------------------------------

bool RemainsSync::Kept(int body) const {
  int count = player_ ? player_->ragdollCount.value() : 0;
  // The cast keeps the subtraction signed, so at a count of 0 the lower bound cannot wrap around
  // and body 0 still passes.
  return body <= count && body >= count - static_cast<int>(Player::kKeptCorpses);
}

void RemainsSync::CmdPart(int32_t body, std::string limb, engine::Vec2 position, float rotation,
                          engine::Vec2 velocity, float angularVelocity) {
  if (!player_) return;
  // Not malformed: a respawn or a lost limb may cross the state on its way. The server has
  // built every body its owner can name.
  bool loose = false;
  for (const LoosePart& part : player_->LooseParts()) {
    loose = loose || (part.body == body && part.part->gameObject().name == limb);
  }
  if (!loose) {
    // Only the warning is rate limited; the state is dropped either way.
    if (refusals_.Allow(0, world().time().unscaledTime)) {
      world().log().Warning("CmdPart from " + gameObject().name + " refused: " + limb +
                            " of body " + std::to_string(body) + " lies loose nowhere");
    }
    return;
  }
  engine::BodyState state{position, rotation, velocity, angularVelocity};
  // A host that owns the figure simulates these parts itself and must not follow its own states.
  if (!isLocalPlayer()) Receive(body, limb, state);
  rpcPart(*this, body, limb, position, rotation, velocity, angularVelocity);
}

void RemainsSync::CmdAskForRemains() {
  engine::NetworkConnection* asker = netIdentity()->connectionToClient();
  // Without a connection answered_ stays unset, so a later request can still be served.
  if (answered_ || !asker) return;
  answered_ = true;
  for (RemainsSync* remains : world().FindObjectsOfType<RemainsSync>()) {
    remains->SendPartsTo(*asker);
  }
}

// Where the server has them: the owner's states, or the host's own simulation.
void RemainsSync::SendPartsTo(engine::NetworkConnection& connection) {
  if (!player_) return;
  for (const LoosePart& loose : player_->LooseParts()) {
    engine::BodyState state = Read(*loose.part);
    targetPart(*this, &connection, loose.body, loose.part->gameObject().name, state.position,
               state.rotation, state.velocity, state.angularVelocity);
  }
}

// ---- the followers -----------------------------------------------------------------------

void RemainsSync::OnStartLocalPlayer() {
  // A host already has the parts as the server, so only a pure client asks.
  if (!isServer()) cmdAskForRemains(*this);
}

void RemainsSync::RpcPart(int32_t body, std::string limb, engine::Vec2 position, float rotation,
                          engine::Vec2 velocity, float angularVelocity) {
  if (isServer() || isLocalPlayer()) return;  // the server followed at the command
  Receive(body, limb, {position, rotation, velocity, angularVelocity});
}

void RemainsSync::TargetPart(int32_t body, std::string limb, engine::Vec2 position, float rotation,
                             engine::Vec2 velocity, float angularVelocity) {
  // Sharing the broadcast's path also skips the joining client's own figure, which it simulates
  // itself.
  RpcPart(body, std::move(limb), position, rotation, velocity, angularVelocity);
}

// The state within kRemainsPartLimits; the limb one the figure has, the body a kept one.
void RemainsSync::Receive(int body, const std::string& limb, const engine::BodyState& state) {
  if (!Kept(body)) return;
  auto followed = std::find_if(followed_.begin(), followed_.end(),
                               [&](const Followed& f) { return f.body == body && f.limb == limb; });
  if (followed == followed_.end()) {
    followed = followed_.insert(followed_.end(), Followed{});
    followed->body = body;
    followed->limb = limb;
  }
  followed->follower.Receive(state);
  // FixedUpdate suspends this component once nothing is followed, so a new state has to wake it.
  world().Resume(*this);
}

void RemainsSync::Find(Followed& followed, const std::vector<LoosePart>& loose) {
  if (followed.part || !player_) return;
  // The loose list was gathered before this call, so the parts of a corpse built here are matched
  // on a later step.
  if (!isServer() && !player_->Body(followed.body)) player_->BuildCorpse(followed.body);
  for (const LoosePart& part : loose) {
    if (part.body == followed.body && part.part->gameObject().name == followed.limb) {
      followed.part = part.part;
    }
  }
}

void RemainsSync::FixedUpdate() {
  // At most the kept bodies' limbs: every entry names a kept body and a limb.
  if (isLocalPlayer()) {
    SendEveryInterval();
    return;
  }
  // This has to precede the loop below, where Find could otherwise build a corpse for a body that
  // is no longer kept.
  std::erase_if(followed_, [&](const Followed& f) { return !Kept(f.body); });
  if (followed_.empty()) {
    world().Suspend(*this);
    return;
  }
  std::vector<LoosePart> loose = player_ ? player_->LooseParts() : std::vector<LoosePart>();
  for (Followed& followed : followed_) {
    Find(followed, loose);
    // The entry stays in the list, so the search is repeated next step.
    if (!followed.part) continue;
    followed.follower.SetFollowing(*followed.part, true);
    followed.follower.Step(*followed.part, world().time(), syncInterval, teleportDistance);
  }
}

const engine::Command<&RemainsSync::CmdPart> RemainsSync::cmdPart{"RemainsSync", "CmdPart",
                                                                  kRemainsPartLimits};
const engine::ClientCall<&RemainsSync::RpcPart> RemainsSync::rpcPart{"RemainsSync", "RpcPart",
                                                                     kRemainsPartLimits};
const engine::Command<&RemainsSync::CmdAskForRemains> RemainsSync::cmdAskForRemains{
    "RemainsSync", "CmdAskForRemains"};
const engine::TargetCall<&RemainsSync::TargetPart> RemainsSync::targetPart{
    "RemainsSync", "TargetPart", kRemainsPartLimits};

}  // namespace vendle

#pragma once

#include <cstdint>
#include <string>
#include <tuple>
#include <vector>

#include "engine/core/log_rate_limit.h"
#include "engine/core/ref.h"
#include "engine/net/body_follower.h"
#include "engine/net/network_behaviour.h"
#include "engine/net/network_rigidbody2d.h"
#include "engine/net/remote_call.h"
#include "game/player/player.h"

namespace engine {
class NetworkConnection;
}

namespace vendle {

/// What a remains part's state may carry: its body's number (from 0), a limb's name, then a
/// body's state as a networked body's (NetworkRigidbody2D::kStateLimits).
inline constexpr auto kRemainsPartLimits = std::tuple_cat(
    std::tuple{kBodyCountLimit, kLimbNameLimit}, engine::NetworkRigidbody2D::kStateLimits);

/// The figure's remains on every peer: its corpses and the limbs its living body lost. The
/// owner's peer, where the joints broke, simulates them and sends each moving part's state
/// (named by its body's number and the limb's name) at most every `syncInterval`; a part
/// asleep sends nothing after the state it fell asleep in. The server follows its owner's
/// states only and relays them; every other peer follows, and one that joins late asks once
/// for every remains part where the server has it, building the corpses it has not seen.
class RemainsSync final : public engine::NetworkBehaviour {
 public:
  float syncInterval = 0.1f;
  /// A follower further than this from the received pose jumps to it.
  float teleportDistance = 2.0f;

  void CmdPart(int32_t body, std::string limb, engine::Vec2 position, float rotation,
               engine::Vec2 velocity, float angularVelocity);
  void RpcPart(int32_t body, std::string limb, engine::Vec2 position, float rotation,
               engine::Vec2 velocity, float angularVelocity);
  /// A late joiner asks for the remains of every player; answered once per connection.
  void CmdAskForRemains();
  void TargetPart(int32_t body, std::string limb, engine::Vec2 position, float rotation,
                  engine::Vec2 velocity, float angularVelocity);

  static const engine::Command<&RemainsSync::CmdPart> cmdPart;
  static const engine::ClientCall<&RemainsSync::RpcPart> rpcPart;
  static const engine::Command<&RemainsSync::CmdAskForRemains> cmdAskForRemains;
  static const engine::TargetCall<&RemainsSync::TargetPart> targetPart;

  void Awake() override;
  void OnStartLocalPlayer() override;
  /// The owner sends what moved; every other peer follows what it received.
  void FixedUpdate() override;

 private:
  // A part as its owner last sent it.
  struct Sent {
    engine::Ref<engine::Rigidbody2D> part;
    engine::BodyState state;
    bool asleep = false;
  };
  // A part another peer simulates; `part` is found once it lies loose here too.
  struct Followed {
    int body = -1;
    std::string limb;
    engine::Ref<engine::Rigidbody2D> part;
    engine::BodyFollower follower;
  };

  void SendEveryInterval();
  void SendMoved();
  void Receive(int body, const std::string& limb, const engine::BodyState& state);
  /// The body numbers whose remains can exist: the current one and the kept corpses'.
  bool Kept(int body) const;
  void Find(Followed& followed, const std::vector<LoosePart>& loose);
  void SendPartsTo(engine::NetworkConnection& connection);

  engine::Ref<Player> player_;
  std::vector<Sent> sent_;
  std::vector<Followed> followed_;
  double lastSendTime_ = 0;
  bool answered_ = false;  // on the server: this connection's late-joiner question
  engine::LogRateLimit refusals_;
};

}  // namespace vendle

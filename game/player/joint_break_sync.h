#pragma once

#include "engine/core/ref.h"
#include "engine/net/network_behaviour.h"
#include "engine/net/remote_call.h"

namespace engine {
class Collider2D;
}

namespace vendle {

/// A glue joint of a level object: its trigger welds the first body on its own layer that
/// enters it; the server's physics decides when the weld breaks, and it breaks on every peer.
class JointBreakSync final : public engine::NetworkBehaviour {
 public:
  /// Break force of the weld on the server (clients' welds never break by themselves).
  static constexpr float breakForce = 2000;
  engine::Ref<engine::Collider2D> collider;

  /// Sets the break force of every joint on this object.
  void SetJointBreakForce(float force);

  void RpcBreakJoint();
  static inline const engine::ClientCall<&JointBreakSync::RpcBreakJoint> rpcBreakJoint{
      "JointBreakSync", "RpcBreakJoint"};

  void Awake() override;
  void OnTriggerEnter2D(engine::Collider2D& other) override;
  void OnJointBreak2D(engine::Joint2D& joint) override;
};

}  // namespace vendle

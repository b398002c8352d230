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
/// A client whose copy of the body follows the server's needs no weld of its own: its glue
/// turns solid when the server's welds, and shows the break when the server's breaks.
class JointBreakSync final : public engine::NetworkBehaviour {
 public:
  /// Break force of the weld on the server (clients' welds never break by themselves).
  static constexpr float breakForce = 2000;
  engine::Ref<engine::Collider2D> collider;
  /// The server's glue has welded a body.
  SyncVar<bool> welded{this};

  /// Sets the break force of every joint on this object.
  void SetJointBreakForce(float force);

  void RpcBreakJoint();
  static const engine::ClientCall<&JointBreakSync::RpcBreakJoint> rpcBreakJoint;

  void Awake() override;
  void OnTriggerEnter2D(engine::Collider2D& other) override;
  void OnJointBreak2D(engine::Joint2D& joint) override;
  /// Turns the glue solid once the server's has welded, then waits for the next change.
  void FixedUpdate() override;

 private:
  void ShowBreak(engine::Vec3 at);
};

}  // namespace vendle

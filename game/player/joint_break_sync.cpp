/*
 * Welds the first matching body that touches a glue trigger, and shows the break on every peer
 * when the weld gives way. Contact creates a FixedJoint2D locally, while the synced welded flag
 * makes the glue solid on peers that had no contact of their own. A break on the server goes out
 * as a client call, which either breaks the local weld or only shows the effect.
 */
#include "game/player/joint_break_sync.h"

#include "engine/core/world.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/fixed_joint2d.h"
#include "engine/physics/joint2d.h"
#include "engine/physics/rigidbody2d.h"
#include "game/player/player.h"

namespace vendle {

namespace {
constexpr float kShakeDuration = 0.05f;
constexpr float kShakeMagnitude = 0.05f;
}  // namespace

void JointBreakSync::Awake() {
  collider = GetComponent<engine::Collider2D>();
  // The glue starts as a trigger so that a body can enter it and be reported to OnTriggerEnter2D.
  if (collider) collider->SetIsTrigger(true);
}

void JointBreakSync::OnTriggerEnter2D(engine::Collider2D& other) {
  auto* body = other.GetComponent<engine::Rigidbody2D>();
  if (!body || other.gameObject().layer != gameObject().layer || !collider) return;
  auto& weld = gameObject().AddComponent<engine::FixedJoint2D>();
  weld.SetConnectedBody(body);
  // Only the server's weld gets a break force and only the server sets the synced flag, so the
  // server decides when it breaks.
  if (isServer()) {
    weld.breakForce = breakForce;
    welded = true;
  }
  // Solid from now on: the first contact on the right layer is the only weld.
  collider->SetIsTrigger(false);
}

void JointBreakSync::FixedUpdate() {
  if (welded && collider && collider->isTrigger()) collider->SetIsTrigger(false);
  // Sleeps until this object changes again, so an idle glue costs no work each step.
  world().Suspend(*this);
  world().ResumeOn(*this, *this);
}

void JointBreakSync::OnJointBreak2D(engine::Joint2D& joint) {
  if (isServer()) rpcBreakJoint(*this);
  ShowBreak(joint.transform().position());
}

void JointBreakSync::ShowBreak(engine::Vec3 at) {
  // Debris needs a local player that has a prefab for it; the camera shake is requested either
  // way.
  Player* local = Player::Local(world());
  if (local && local->debrisPrefab) world().Instantiate(*local->debrisPrefab, at, 0);
  Player::ShakeCameraAtPoint(world(), transform().position(), kShakeDuration, kShakeMagnitude);
}

void JointBreakSync::RpcBreakJoint() {
  if (gameObject().GetComponents<engine::Joint2D>().empty()) {
    if (!isServer()) ShowBreak(transform().position());  // the server showed its own
    return;
  }
  // With a weld present no effect is shown here: a force of zero makes the joint give way, and
  // OnJointBreak2D then shows the break.
  SetJointBreakForce(0);
}

void JointBreakSync::SetJointBreakForce(float force) {
  for (auto* joint : gameObject().GetComponents<engine::Joint2D>()) joint->breakForce = force;
}

const engine::ClientCall<&JointBreakSync::RpcBreakJoint> JointBreakSync::rpcBreakJoint{
    "JointBreakSync", "RpcBreakJoint"};

}  // namespace vendle

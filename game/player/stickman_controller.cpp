#include "game/player/stickman_controller.h"

#include <cmath>
#include <limits>

#include "engine/anim/animator.h"
#include "engine/anim/two_bone_ik.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/physics/constant_force2d.h"
#include "engine/physics/hinge_joint2d.h"
#include "engine/physics/physics2d.h"
#include "engine/physics/rigidbody2d.h"
#include "game/player/keep_upright.h"

namespace vendle {

void StickmanController::Start() {
  animator = GetComponent<engine::Animator>();
  if (rag) SetRagdoll(rag.get());
}

void StickmanController::SetRagdoll(::vendle::Ragdoll* body) {
  limbs.clear();
  rag = body;
  limp_ = false;  // a new body comes posed
  weightless_ = false;  // its support switches itself off at start when it is
  if (!body || !body->ragdoll) return;
  auto found = body->ragdoll->gameObject().GetComponentsInChildren<StickmanLimb>();
  for (size_t i = 0; i < found.size(); ++i) {
    if (i >= limbTargets.size()) {
      world().log().Error("SetRagdoll: the body has more limbs (" + std::to_string(found.size()) +
                          ") than the pose rig has bones (" + std::to_string(limbTargets.size()) +
                          ")");
      return;
    }
    found[i]->target = limbTargets[i];
    limbs.emplace_back(found[i]);
  }
}

float StickmanController::AttachedShare() const {
  if (limbs.empty()) return std::numeric_limits<float>::quiet_NaN();
  int attached = 0;
  for (const auto& limb : limbs) attached += limb ? 1 : 0;
  return static_cast<float>(attached) / static_cast<float>(limbs.size());
}

void StickmanController::Ragdoll(bool limp) {
  ::vendle::Ragdoll* body = rag.get();
  if (!body || !body->ragdoll || limp == limp_) return;
  // Only a change of the switch acts: the feeder writes it every frame.
  limp_ = limp;
  engine::GameObject& root = body->ragdoll->gameObject();
  if (!limp) UnwindTurns(root);
  for (StickmanLimb* limb : root.GetComponentsInChildren<StickmanLimb>()) {
    limb->SetEnabled(!limp);
    if (!limp) limb->EaseIn(kPoseEaseSeconds);
  }
  ApplySupport();
  if (limp) StartTopple();
}

// The upright support holds the figure up only while it is neither limp nor weightless; back
// on, it eases in as after a limp spell. A weightless figure's constant forces rest too.
void StickmanController::ApplySupport() {
  engine::GameObject& root = rag->ragdoll->gameObject();
  KeepUpright* upright = root.GetComponentInChildren<KeepUpright>(true);
  if (!upright) return;
  bool on = !limp_ && !weightless_;
  if (on && !upright->enabled()) upright->EaseIn(kSupportEaseSeconds);
  upright->SetEnabled(on);
  for (auto* push : upright->GetComponentsInChildren<engine::ConstantForce2D>(true)) {
    push->SetEnabled(!weightless_);
  }
}

// Gravity switched off (a zero-gravity zone) or back on since the last step.
void StickmanController::FollowGravity() {
  bool weightless = world().Get<engine::Physics2D>().gravity().Length() < KeepUpright::kNoGravity;
  if (weightless == weightless_ || !rag || !rag->ragdoll) return;
  weightless_ = weightless;
  ApplySupport();
}

// Whole turns the figure made while limp come off every part alike: the upright support then
// turns it back the short way, as its posing does (the two would otherwise cancel out with the
// figure upside down), and no joint finds its two parts a turn apart.
void StickmanController::UnwindTurns(engine::GameObject& root) const {
  if (!rag->mainBody) return;
  float turns = std::round(rag->mainBody->rotation() / 360.0f);
  if (turns == 0) return;
  for (auto* part : root.GetComponentsInChildren<engine::Rigidbody2D>()) {
    part->SetRotation(part->rotation() - turns * 360.0f);
  }
}

// A body that loses its footing topples about its feet; a small lean starts it the way the
// figure moves, or the way it faces when it stands still.
void StickmanController::StartTopple() const {
  constexpr float kMoving = 0.3f;  // m/s
  if (!rag->mainBody) return;
  float vx = rag->mainBody->velocity().x;
  float way = std::fabs(vx) > kMoving ? engine::math::Sign(vx) : (inverted ? -1.0f : 1.0f);
  float feet = INFINITY;
  for (const auto& limb : rag->limbs) {
    if (limb && limb->rb) feet = std::min(feet, limb->rb->position().y);
  }
  engine::Vec2 pivot{rag->mainBody->position().x, feet};
  float spin = -way * kToppleSpin;  // clockwise leans a figure facing right forward
  for (const auto& limb : rag->limbs) {
    engine::Rigidbody2D* body = limb ? limb->rb.get() : nullptr;
    if (!body) continue;
    engine::Vec2 arm = body->position() - pivot;
    float radians = spin * engine::kDeg2Rad;
    body->SetVelocity(body->velocity() + engine::Vec2{-arm.y * radians, arm.x * radians});
    body->SetAngularVelocity(body->angularVelocity() + spin);
  }
}

void StickmanController::Update() {
  if (!rag) return;
  Ragdoll(inputs.ragdoll);
  for (const auto& limb : limbs) {
    if (limb && limb->target) limb->targetRotation = limb->TargetAngle();
  }
}

void StickmanController::LateUpdate() {
  if (!rag) return;
  float input = inputs.input;
  running = input != 0;
  speed = std::fabs(input);
  if (input != 0) inverted = input < 0;

  engine::Vec3 aimPoint = inputs.mouse * 10;
  PlaceArmTarget(lArm.get(), inputs.leftArm, aimPoint);
  PlaceArmTarget(rArm.get(), inputs.rightArm, aimPoint);

  if (engine::Animator* anim = animator.get()) {
    anim->SetBool("Walking", input != 0 && !inputs.sprint);
    anim->SetBool("Running", input != 0 && inputs.sprint);
    anim->SetFloat("Speed", speed * animSpeed);
    anim->SetLayerWeight(1, inputs.leftArm || inputs.rightArm ? 1.0f : 0.8f);
  }

  engine::Vec3 facing = inverted ? engine::Vec3{-1, 1, 1} : engine::Vec3{1, 1, 1};
  if (iklegs) iklegs->SetLocalScale(facing);
  if (ikarms) ikarms->SetLocalScale(facing);
  if (rLeg) rLeg->flip = inverted;
  if (lLeg) lLeg->flip = inverted;
  if (rArm) rArm->flip = !inverted;
  if (lArm) lArm->flip = !inverted;

  ApplyHipLimits();
}

void StickmanController::PlaceArmTarget(engine::TwoBoneIK* arm, bool raised,
                                        engine::Vec3 aimPoint) const {
  if (!arm || arm->transform().childCount() == 0) return;
  engine::Transform* effector = arm->transform().GetChild(0);
  if (raised) {
    effector->SetPosition(aimPoint);
  } else {
    effector->SetLocalPosition({});
  }
}

void StickmanController::ApplyHipLimits() const {
  float s = inverted ? -1.0f : 1.0f;
  for (engine::HingeJoint2D* hinge : {rag->lLegHinge.get(), rag->rLegHinge.get()}) {
    if (hinge) hinge->SetLimits({legMinAngle * s, legMaxAngle * s});
  }
}

void StickmanController::FixedUpdate() {
  FollowGravity();
  // A dead body (no head) walks no more.
  if (!movementEnabled || !rag || !rag->head || !rag->characterController) return;
  float v = inputs.sprint ? runSpeed : walkSpeed;
  rag->characterController->Move(v * inputs.input, false, false);
}

}  // namespace vendle

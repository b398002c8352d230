#include "content/player/pose_rig.h"

#include <cmath>
#include <string>
#include <vector>

#include "content/player/figure_shape.h"
#include "engine/anim/animator.h"
#include "engine/anim/two_bone_ik.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "game/player/stickman_controller.h"

namespace content {

namespace {

using engine::Vec2;
using engine::Vec3;
using namespace figure;

// Drive values per unit of input: the ground mover aims for 10 × this many metres per second.
constexpr float kWalkSpeed = 0.3f;
constexpr float kRunSpeed = 0.5f;
constexpr int kKeysPerCycle = 24;
constexpr float kFadeSeconds = 0.15f;

// One way of moving, in degrees. The thigh swings `thigh` forward and `backSwing` × `thigh`
// back; the knee bends by `knee` always, up to `swingKnee` more while the leg swings forward
// and `stanceKnee` while it carries. `swingLate` above 1 moves the swing's deepest bend later,
// when the thigh is already forward: the knee leads and the foot stays low behind the body.
struct Gait {
  float thigh;
  float swingKnee;
  float stanceKnee;
  float knee;
  float arm;
  float elbow;
  float lean;
  float backSwing;
  float swingLate;
};

constexpr Gait kWalk{28, 32, 20, 8, 22, 18, 4, 0.7f, 1.6f};
constexpr Gait kRun{42, 95, 20, 12, 40, 80, 12, 1, 1};

// A leg's pose as the point its foot bone reaches, relative to the hip; forward is +x.
Vec2 FootAt(float thighDegrees, float kneeDegrees) {
  Vec2 thigh = engine::Rotate({0, -kThighLength}, thighDegrees);
  Vec2 shin = engine::Rotate({0, -kShinLength}, thighDegrees - kneeDegrees);
  return thigh + shin;
}

// An arm's pose as the point its wrist reaches, relative to the shoulder.
Vec2 HandAt(float armDegrees, float elbowDegrees) {
  Vec2 upper = engine::Rotate({0, -kUpperArmLength}, armDegrees);
  Vec2 fore = engine::Rotate({0, -kForearmLength}, armDegrees + elbowDegrees);
  return upper + fore;
}

// The leg at `phase` of its stride: it swings forward while cos(phase) > 0.
Vec2 GaitFoot(const Gait& gait, float phase) {
  float reach = std::sin(phase);
  float thigh = gait.thigh * reach * (reach < 0 ? gait.backSwing : 1);
  float swing = std::cos(phase);
  float knee = gait.knee - gait.stanceKnee * swing;
  if (swing > 0) {
    // How far through the swing, 0 at toe-off to 1 at heel strike.
    float through = engine::math::Clamp01(std::remainder(phase + engine::kPi / 2, 2 * engine::kPi) /
                                          engine::kPi);
    knee = gait.knee + gait.swingKnee * std::sin(engine::kPi * std::pow(through, gait.swingLate));
  }
  return FootAt(thigh, knee);
}

Vec2 GaitHand(const Gait& gait, float phase) {
  return HandAt(-gait.arm * std::sin(phase), gait.elbow);
}

// Seconds per stride at a ground speed: the stride grows with the thigh swing.
float StridePeriod(float metresPerSecond, const Gait& gait) {
  float rate =
      0.8f * engine::kPi * metresPerSecond / (2 * kHipY * std::sin(gait.thigh * engine::kDeg2Rad));
  return 2 * engine::kPi / rate;
}

template <class F>
std::vector<Vec2> Cycle(F&& at) {
  std::vector<Vec2> keys;
  for (int i = 0; i <= kKeysPerCycle; ++i) {
    keys.push_back(at(2 * engine::kPi * static_cast<float>(i) / kKeysPerCycle));
  }
  return keys;
}

const char* kLeftLegIK = "Rig/iklegs/LeftLegIK";
const char* kRightLegIK = "Rig/iklegs/RightLegIK";
const char* kLeftArmIK = "Rig/ikarms/LeftArmIK";
const char* kRightArmIK = "Rig/ikarms/RightArmIK";
const char* kTorsoBone = "Rig/ikarms/Torso";
const char* kPelvisBone = "Rig/iklegs/Pelvis";

// Standing: legs a little apart, arms slightly forward and bent, so that the limbs do not
// hide behind each other and the figure does not read as a pole.
constexpr float kStandThigh = 5;
constexpr float kStandKnee = 4;
constexpr float kStandNearArm = 12;
constexpr float kStandFarArm = -8;
constexpr float kStandElbow = 10;

engine::AnimationClip LegClip(const char* name, const Gait& gait, float length) {
  return engine::AnimationClip::Looping(name, length)
      .Move(kLeftLegIK, Cycle([&](float phase) { return GaitFoot(gait, phase); }))
      .Move(kRightLegIK, Cycle([&](float phase) { return GaitFoot(gait, phase + engine::kPi); }))
      .Rotate(kTorsoBone, {-gait.lean})
      .Rotate(kPelvisBone, {-gait.lean});
}

engine::AnimationClip ArmClip(const char* name, const Gait& gait, float length) {
  return engine::AnimationClip::Looping(name, length)
      .Move(kLeftArmIK, Cycle([&](float phase) { return GaitHand(gait, phase); }))
      .Move(kRightArmIK, Cycle([&](float phase) { return GaitHand(gait, phase + engine::kPi); }));
}

engine::AnimationClip StandLegs() {
  return engine::AnimationClip::Looping("Idle", 1)
      .Move(kLeftLegIK, {FootAt(kStandThigh, kStandKnee)})
      .Move(kRightLegIK, {FootAt(-kStandThigh, kStandKnee)})
      .Rotate(kTorsoBone, {0})
      .Rotate(kPelvisBone, {0});
}

engine::AnimationClip StandArms() {
  return engine::AnimationClip::Looping("Idle", 1)
      .Move(kLeftArmIK, {HandAt(kStandFarArm, kStandElbow)})
      .Move(kRightArmIK, {HandAt(kStandNearArm, kStandElbow)});
}

// Idle, "Walking" and "Running" states; the moving ones play at the rate "Speed".
void AddStates(engine::AnimatorLayer& layer, engine::AnimationClip idle, engine::AnimationClip walk,
               engine::AnimationClip run) {
  layer.AddState("Idle", std::move(idle));
  layer.AddState("Walking", std::move(walk)).speedParameter = "Speed";
  layer.AddState("Running", std::move(run)).speedParameter = "Speed";
  layer.AddTransition("", "Running", {{"Running", true}}, kFadeSeconds);
  layer.AddTransition("", "Walking", {{"Walking", true}}, kFadeSeconds);
  layer.AddTransition("", "Idle", {{"Walking", false}, {"Running", false}}, kFadeSeconds);
}

engine::Transform& Bone(engine::World& world, const char* name, engine::Transform& parent,
                        Vec2 localPosition) {
  engine::GameObject& bone = world.CreateObject(name, &parent);
  bone.transform().SetLocalPosition(localPosition);
  return bone.transform();
}

// Upper bone, lower bone and the end point the IK solver moves, hanging straight down.
struct Chain {
  engine::Transform* upper;
  engine::Transform* lower;
  engine::Transform* end;
};

Chain LimbBones(engine::World& world, engine::Transform& rig, const std::string& side,
                const char* upper, const char* lower, const char* end, float topY,
                float upperLength, float lowerLength) {
  engine::Transform& a = Bone(world, (side + upper).c_str(), rig, {0, topY});
  engine::Transform& b = Bone(world, (side + lower).c_str(), a, {0, -upperLength});
  engine::Transform& c = Bone(world, (side + end).c_str(), b, {0, -lowerLength});
  return {&a, &b, &c};
}

// Facing right, knees bend forward and elbows back (the controller keeps this up to date).
engine::TwoBoneIK& Solver(engine::World& world, const char* name, engine::Transform& ikRoot,
                          Vec2 rest, engine::Transform& end, bool bendsBack) {
  engine::Transform& at = Bone(world, name, ikRoot, rest);
  Bone(world, "Target", at, {});
  auto& solver = at.gameObject().AddComponent<engine::TwoBoneIK>();
  solver.end = &end;
  solver.flip = bendsBack;
  return solver;
}

}  // namespace

vendle::StickmanController& AddStickmanController(engine::GameObject& owner) {
  engine::World& world = owner.world();
  auto& controller = owner.AddComponent<vendle::StickmanController>();
  controller.legMinAngle = kHipBack;
  controller.legMaxAngle = kHipForward;
  controller.walkSpeed = kWalkSpeed;
  controller.runSpeed = kRunSpeed;

  engine::Transform& rig = Bone(world, "Rig", owner.transform(), {0, -kShoulderY});
  Chain leftArm = LimbBones(world, rig, "Left", "UpperArm", "Forearm", "Wrist", kShoulderY,
                            kUpperArmLength, kForearmLength);
  Chain rightArm = LimbBones(world, rig, "Right", "UpperArm", "Forearm", "Wrist", kShoulderY,
                             kUpperArmLength, kForearmLength);
  Chain leftLeg =
      LimbBones(world, rig, "Left", "Thigh", "Shin", "Foot", kHipY, kThighLength, kShinLength);
  Chain rightLeg =
      LimbBones(world, rig, "Right", "Thigh", "Shin", "Foot", kHipY, kThighLength, kShinLength);

  // Parts that face the way the figure walks sit below the chains' roots, which mirror.
  engine::Transform& iklegs = Bone(world, "iklegs", rig, {0, kHipY});
  engine::Transform& ikarms = Bone(world, "ikarms", rig, {0, kShoulderY});
  engine::Transform& pelvis = Bone(world, "Pelvis", iklegs, {0, (kWaistY + kHipY) / 2 - kHipY});
  engine::Transform& torso = Bone(world, "Torso", ikarms, {0, kTorsoCenterY - kShoulderY});
  engine::Transform& head = Bone(world, "Head", torso, {0, kHeadCenterY - kTorsoCenterY});

  controller.iklegs = &iklegs;
  controller.ikarms = &ikarms;
  controller.lLeg =
      &Solver(world, "LeftLegIK", iklegs, FootAt(kStandThigh, kStandKnee), *leftLeg.end, false);
  controller.rLeg =
      &Solver(world, "RightLegIK", iklegs, FootAt(-kStandThigh, kStandKnee), *rightLeg.end, false);
  controller.lArm =
      &Solver(world, "LeftArmIK", ikarms, HandAt(kStandFarArm, kStandElbow), *leftArm.end, true);
  controller.rArm =
      &Solver(world, "RightArmIK", ikarms, HandAt(kStandNearArm, kStandElbow), *rightArm.end, true);

  // The same order as the body's limbs (figure::kParts).
  controller.limbTargets = {&torso,        &head,          &pelvis,        leftArm.upper,
                            leftArm.lower, rightArm.upper, rightArm.lower, leftLeg.upper,
                            leftLeg.lower, rightLeg.upper, rightLeg.lower};

  float walkLength = StridePeriod(10 * kWalkSpeed, kWalk) * controller.animSpeed;
  float runLength = StridePeriod(10 * kRunSpeed, kRun) * controller.animSpeed;
  auto& animator = owner.AddComponent<engine::Animator>();
  animator.AddBool("Walking");
  animator.AddBool("Running");
  animator.AddFloat("Speed");
  AddStates(animator.AddLayer("Base"), StandLegs(), LegClip("Walk", kWalk, walkLength),
            LegClip("Run", kRun, runLength));
  AddStates(animator.AddLayer("Arms", 0.8f), StandArms(), ArmClip("Walk", kWalk, walkLength),
            ArmClip("Run", kRun, runLength));
  return controller;
}

}  // namespace content

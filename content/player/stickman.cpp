/*
 * Turns the part table into a figure's physical body. BuildStickman makes one rigid body for each
 * part, ties the parts together with breakable joints, then hangs the hands, the ground mover, the
 * upright support and the probes on them. The steps build on each other: joints need their
 * parent's body to exist, and blood streams and limits look up the hinges that the joint pass
 * added. RegisterStickman stores this as a template, which SpawnFigure loads and places under a
 * fresh controller, so registration has to come first.
 */
#include "content/player/stickman.h"

#include <string>

#include "content/player/figure_shape.h"
#include "content/player/pose_rig.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/physics/colliders.h"
#include "engine/physics/fixed_joint2d.h"
#include "engine/physics/hinge_joint2d.h"
#include "engine/physics/relative_joint2d.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/render/particle_system.h"
#include "engine/render/sprite_renderer.h"
#include "game/common/layers.h"
#include "game/interaction/hand.h"
#include "game/mechanisms/blood_stream_limiter.h"
#include "game/player/character_controller2d.h"
#include "game/player/grounded.h"
#include "game/player/keep_upright.h"
#include "game/player/no_collide_children.h"
#include "game/player/ragdoll.h"
#include "game/player/stickman_controller.h"
#include "game/player/stickman_limb.h"

namespace content {

namespace {

using namespace figure;
using engine::Vec2;

constexpr engine::Color kNearColor = engine::Color::Bytes(24, 24, 28);
constexpr engine::Color kFarColor = engine::Color::Bytes(92, 92, 104);
constexpr float kStroke = 0.042f;  // half the width of a drawn segment

// Upright support: it carries most of the weight from the torso so the posed legs only have to
// balance. Torque and force scale with the figure's mass.
constexpr float kSupportDistance = 1.4f;     // longer than the standing torso height
// A share of the figure's whole weight; BuildStickman turns it into the support's force.
constexpr float kSupportShare = 0.75f;       // lower and the legs give way, higher and it hovers
constexpr float kSupportTorquePerKg = 0.3f;  // per degree
constexpr float kGripRadius = 0.1f;

// Borrowed pointers to one part, kept in an array only while BuildStickman runs, so that later
// steps can reach a part by its table index.
struct BuiltPart {
  engine::GameObject* object;
  engine::Rigidbody2D* body;
};

constexpr engine::Color kBlood = engine::Color::Bytes(170, 14, 20);

// A short red spurt from where a limb's joint held, played when the joint breaks; its
// limiter removes it a few seconds later.
engine::ParticleSystem& BloodStream(engine::World& world, engine::GameObject& limb) {
  // A child of the limb, so the spurt travels with the piece that came off.
  engine::GameObject& spout = world.CreateObject("Blood Stream", &limb.transform());
  auto& stream = spout.AddComponent<engine::ParticleSystem>();
  stream.playOnAwake = false;
  stream.loop = false;
  stream.duration = 1.2f;
  // 40 drops a second over 1.2 seconds make about 48; each lives 0.6 seconds, so the last is gone
  // about 1.8 seconds after the start.
  stream.rateOverTime = 40;
  stream.spread = 50;
  stream.startSpeed = 2.5f;
  stream.startLifetime = 0.6f;
  stream.startSize = 0.07f;
  stream.gravity = 9.81f;
  stream.startColor = kBlood;
  // The end colour has zero alpha, so drops fade out instead of vanishing at once.
  stream.endColor = engine::Color::Bytes(120, 8, 12, 0);
  spout.AddComponent<vendle::BloodStreamLimiter>();
  return stream;
}

BuiltPart BuildPart(engine::World& world, engine::Transform& root, const Part& part) {
  engine::GameObject& object = world.CreateObject(part.name, &root);
  object.layer = vendle::Layers::kStickman;
  // Table heights count up from the soles, which lie at the root's origin. All parts start
  // unrotated on the line x = 0, and Connect relies on that for its anchors.
  object.transform().SetLocalPosition({0, CenterY(part)});
  auto& body = object.AddComponent<engine::Rigidbody2D>();

  auto& sprite = object.AddComponent<engine::SpriteRenderer>();
  bool far = part.side == Side::kFar;
  sprite.color = far ? kFarColor : kNearColor;
  // Far parts are drawn behind near ones. The bot prefab tells the sides apart by the sign of this
  // order when it recolours them, so far parts must stay below zero.
  sprite.sortingOrder = far ? -1 : 1;
  // The body gets its weight through its collider: area times density gives back the table's mass,
  // for example 2 kg over 0.1 square units is a density of 20. A change to a collider's shape must
  // be matched in Area.
  float density = part.mass / Area(part);
  if (part.shape == Shape::kCircle) {
    // A hand's shape sits on an object of its own: explosions push the bodies of the colliders
    // they reach, and a hand, far lighter than the other parts, would be torn off.
    engine::GameObject& shapeAt =
        part.joint == Joint::kWeld ? world.CreateObject("Palm", &object.transform()) : object;
    // Layers belong to single objects, so the palm needs its own; for any other circle this sets
    // the same layer again.
    shapeAt.layer = vendle::Layers::kStickman;
    auto& collider = shapeAt.AddComponent<engine::CircleCollider2D>();
    collider.SetRadius(part.radius);
    collider.SetDensity(density);
    sprite.shape = engine::SpriteShape::kCircle;
    sprite.size = {2 * part.radius, 2 * part.radius};
  } else {
    // Top and bottom are the centres of the round ends, so the full capsule is one radius longer
    // at each end: a length of 0.4 with radius 0.05 becomes 0.1 by 0.5.
    float length = part.top - part.bottom;
    auto& collider = object.AddComponent<engine::CapsuleCollider2D>();
    collider.SetSize({2 * part.radius, length + 2 * part.radius});
    collider.SetDensity(density);
    // Every segment is drawn with the same thin stroke, whatever its collider's girth.
    sprite.shape = engine::SpriteShape::kCapsule;
    sprite.size = {2 * kStroke, length + 2 * kStroke};
  }
  return {&object, &body};
}

void Connect(const Part& part, BuiltPart& built, engine::Rigidbody2D& parent) {
  // The anchor is relative to the part's centre: a joint at height 1.0 on a part centred at 0.8
  // gives 0.2, the upper end of the part.
  Vec2 anchor{0, part.jointY - CenterY(part)};
  if (part.joint == Joint::kWeld) {
    auto& weld = built.object->AddComponent<engine::FixedJoint2D>();
    weld.anchor = anchor;
    weld.breakForce = kBreakForce;
    weld.SetConnectedBody(&parent);
    return;
  }
  auto& hinge = built.object->AddComponent<engine::HingeJoint2D>();
  hinge.anchor = anchor;
  hinge.breakForce = kBreakForce;
  hinge.SetConnectedBody(&parent);
  // Knees are recognised by address, so the caller must pass the element of kParts itself; a copy
  // would silently get the ordinary joint friction.
  bool knee = &part == &kParts[kLeftShin] || &part == &kParts[kRightShin];
  // A motor with target speed zero works as friction: it resists turning in either direction, up
  // to the given torque.
  hinge.SetMotor({0, knee ? kKneeFriction : kJointFriction});
  hinge.SetUseMotor(true);
}

engine::Transform& Point(engine::World& world, const char* name, engine::Transform& parent,
                         Vec2 local) {
  engine::GameObject& point = world.CreateObject(name, &parent);
  point.transform().SetLocalPosition(local);
  return point.transform();
}

vendle::Hand& AddHand(engine::World& world, BuiltPart& built) {
  auto& grip = world.CreateObject("Grip", &built.object->transform());
  grip.layer = vendle::Layers::kIgnoreRaycast;
  auto& area = grip.AddComponent<engine::CircleCollider2D>();
  area.SetRadius(kGripRadius);
  area.SetIsTrigger(true);
  // Without density the grip area adds nothing to the hand's mass.
  area.SetDensity(0);

  auto& joint = built.object->AddComponent<engine::RelativeJoint2D>();
  // The hand holds nothing yet, so the joint starts switched off; the force cap below bounds how
  // hard it can pull once it is on.
  joint.SetEnabled(false);
  joint.SetMaxForce(kGripForce);
  auto& hand = built.object->AddComponent<vendle::Hand>();
  hand.rigidbody2d = built.body;
  hand.relativeJoint2d = &joint;
  return hand;
}

}  // namespace

void BuildStickman(engine::GameObject& root) {
  engine::World& world = root.world();
  root.layer = vendle::Layers::kStickman;
  auto& ragdoll = root.AddComponent<vendle::Ragdoll>();
  root.AddComponent<vendle::NoCollideChildren>();
  ragdoll.ragdoll = &root.transform();

  std::array<BuiltPart, kPartCount> built{};
  std::array<vendle::StickmanLimb*, kLimbCount> limbs{};
  for (int i = 0; i < kPartCount; ++i) {
    built[i] = BuildPart(world, root.transform(), kParts[i]);
    // The table must list the limbs first: entries from kLimbCount on are the hands, which get a
    // body and a joint but no StickmanLimb.
    if (i < kLimbCount) limbs[i] = &built[i].object->AddComponent<vendle::StickmanLimb>();
  }
  // A second pass, so a part may name a parent that stands later in the table. A negative parent
  // marks the part that hangs from nothing and gets no joint.
  for (int i = 0; i < kPartCount; ++i) {
    if (kParts[i].parent >= 0) Connect(kParts[i], built[i], *built[kParts[i].parent].body);
  }

  for (vendle::StickmanLimb* limb : limbs) {
    // A limb without a hinge has no joint to break, so it needs no stream.
    if (limb->GetComponent<engine::HingeJoint2D>()) {
      limb->particleSystemsOnJointBreak.emplace_back(&BloodStream(world, limb->gameObject()));
    }
  }

  // What hangs from what: a limb that comes off takes these with it, piece by piece.
  limbs[kPelvis]->childLimbs = {limbs[kLeftThigh], limbs[kRightThigh], limbs[kTorso]};
  limbs[kTorso]->childLimbs = {limbs[kHead], limbs[kLeftUpperArm], limbs[kRightUpperArm]};
  limbs[kLeftUpperArm]->childLimbs = {limbs[kLeftForearm]};
  limbs[kRightUpperArm]->childLimbs = {limbs[kRightForearm]};
  limbs[kLeftThigh]->childLimbs = {limbs[kLeftShin]};
  limbs[kRightThigh]->childLimbs = {limbs[kRightShin]};

  // Posing turns the limbs from the torso out; the pelvis turns with the torso.
  for (int i = 0; i < kLimbCount; ++i) {
    if (i == kTorso) continue;
    // In the body the torso hangs from the pelvis, but in posing the pelvis follows the torso. The
    // torso is skipped above because taking its table parent would make the two each other's pose
    // parent.
    limbs[i]->poseParent = limbs[i == kPelvis ? kTorso : kParts[i].parent];
  }

  auto* waist = built[kTorso].object->GetComponent<engine::HingeJoint2D>();
  // Connect leaves every hinge without limits; only the waist and the two hips get them here.
  waist->SetLimits({-kWaistBend, kWaistBend});
  waist->SetUseLimits(true);
  for (int thigh : {kLeftThigh, kRightThigh}) {
    auto* hinge = built[thigh].object->GetComponent<engine::HingeJoint2D>();
    hinge->SetLimits({kHipBack, kHipForward});
    hinge->SetUseLimits(true);
  }
  ragdoll.lLegHinge = built[kLeftThigh].object->GetComponent<engine::HingeJoint2D>();
  ragdoll.rLegHinge = built[kRightThigh].object->GetComponent<engine::HingeJoint2D>();
  ragdoll.head = limbs[kHead];
  ragdoll.leftHand = &AddHand(world, built[kLeftHand]);
  ragdoll.rightHand = &AddHand(world, built[kRightHand]);

  // The torso is the main body: it stops quicker than the pelvis under the ground mover.
  engine::GameObject& torso = *built[kTorso].object;
  engine::Transform& torsoAt = torso.transform();
  ragdoll.mainBody = built[kTorso].body;
  ragdoll.mouseOffset = &Point(world, "MouseOffset", torsoAt, {0, 0});
  auto& mover = torso.AddComponent<vendle::CharacterController2D>();
  mover.m_WhatIsGround = vendle::Layers::kStandable;
  // Points are local to the torso, so its standing height is subtracted: this one ends up 0.09
  // above the soles, the next one at the top of the head.
  mover.m_GroundCheck = &Point(world, "GroundCheck", torsoAt, {0, 0.09f - kTorsoCenterY});
  mover.m_CeilingCheck = &Point(world, "CeilingCheck", torsoAt, {0, kHeadTopY - kTorsoCenterY});
  ragdoll.characterController = &mover;

  float weight = TotalMass() * 9.81f;
  auto& upright = torso.AddComponent<vendle::KeepUpright>();
  upright.angle = 0;
  upright.torque = kSupportTorquePerKg * TotalMass();
  upright.distance = kSupportDistance;
  // Chosen so that force × support distance / standing torso height equals 75% of the weight. With
  // a torso centre at 1.05, say, the force is 0.75 × 1.05 / 1.4, about 0.56 of the weight.
  upright.force = kSupportShare * weight * kTorsoCenterY / kSupportDistance;
  upright.layerMask = vendle::Layers::kStandable;
  upright.limb = limbs[kPelvis];

  auto& probe = built[kPelvis].object->AddComponent<vendle::Grounded>();
  // The pelvis's standing height plus 0.15, so the range goes slightly past the soles.
  probe.range = CenterY(kParts[kPelvis]) + 0.15f;
  probe.layerMask = vendle::Layers::kStandable;
}

void RegisterStickman(engine::Resources& resources) {
  resources.Register(kStickmanPrefab, BuildStickman);
}

vendle::StickmanController& SpawnFigure(engine::World& world, Vec2 feet, const char* name) {
  vendle::StickmanController* made = nullptr;
  world.Build([&] {
    engine::GameObject& owner = world.CreateObject(name);
    auto& controller = AddStickmanController(owner);
    // The template is used straight away, so RegisterStickman must have run on this world's
    // resources.
    const engine::Prefab* prefab = world.resources().Load(kStickmanPrefab);
    engine::GameObject& body = world.Instantiate(*prefab, &owner.transform());
    // Only the body moves to the feet; the owner with the pose rig stays at the world origin.
    body.transform().SetPosition(feet);
    controller.rag = body.GetComponent<vendle::Ragdoll>();
    made = &controller;
  });
  return *made;
}

}  // namespace content

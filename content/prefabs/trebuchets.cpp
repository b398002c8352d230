#include "content/prefabs/trebuchets.h"

#include <cmath>

#include "content/parts/scene_parts.h"
#include "content/prefabs/weapon_parts.h"
#include "engine/core/game_object.h"
#include "engine/net/network_identity.h"
#include "engine/physics/colliders.h"
#include "engine/physics/hinge_joint2d.h"
#include "engine/physics/rigidbody2d.h"
#include "game/mechanisms/trigger_list.h"
#include "game/weapons/trebuchet.h"

namespace content {

namespace {

using engine::Color;
using engine::GameObject;
using engine::Vec2;

// The root stands on the ground under the axle. The arm rests with its long end (the basket)
// down on the left and its short end up on the right, where the counterweight hangs; a
// heavy counterweight drops, the long end sweeps up and over, and the arm stops against its
// hinge limit with the basket high on the left, so the load flies on up and to the right.
// A mirrored trebuchet (`facing` -1 instead of 1) throws to the left: every x and every
// angle changes sign.
constexpr float kAxleHeight = 3.2f;
constexpr float kRestAngle = 35;
// How far the arm turns (clockwise) before its hinge stops it.
constexpr float kSwing = 80;
constexpr float kLongArm = 4.6f;
constexpr float kShortArm = 1.2f;
constexpr float kArmThickness = 0.25f;
constexpr float kArmDensity = 2;
constexpr Vec2 kWeightSize{0.6f, 0.6f};
constexpr float kBasketWidth = 1.6f;
constexpr float kLipHeight = 0.6f;

constexpr Color kFrameWood = Color::Bytes(112, 74, 40);
constexpr Color kArmWood = Color::Bytes(150, 104, 58);
constexpr Color kRope = Color::Bytes(196, 170, 120);
constexpr Color kStone = Color::Bytes(110, 112, 118);

void ArmBox(GameObject& arm, const char* name, Vec2 center, Vec2 size, Color color) {
  GameObject& part = Part(arm, name, center);
  auto& collider = part.AddComponent<engine::BoxCollider2D>();
  collider.SetSize(size);
  collider.SetDensity(kArmDensity);
  AddSprite(part, size, color, 2);
}

GameObject& BuildArm(GameObject& root, vendle::Trebuchet& trebuchet, float facing) {
  GameObject& arm = Part(root, "Arm", {0, kAxleHeight});
  arm.transform().SetLocalRotation(kRestAngle * facing);
  arm.AddComponent<engine::Rigidbody2D>();
  float back = (-kLongArm - 0.1f) * facing;
  float front = (kShortArm + 0.1f) * facing;
  ArmBox(arm, "Beam", {(back + front) / 2, 0}, {std::fabs(front - back), kArmThickness}, kArmWood);
  // The basket: a cup on the beam's upper side at the long end.
  float cupBack = -kLongArm * facing;
  float cupFront = cupBack + kBasketWidth * facing;
  Vec2 lip{0.12f, kLipHeight};
  ArmBox(arm, "Back Lip", {cupBack, kLipHeight / 2}, lip, kFrameWood);
  ArmBox(arm, "Front Lip", {cupFront, kLipHeight / 2}, lip, kFrameWood);
  GameObject& basket = Part(arm, "Basket", {(cupBack + cupFront) / 2, kLipHeight / 2 + 0.1f});
  auto& area = basket.AddComponent<engine::BoxCollider2D>();
  area.SetSize({kBasketWidth - 0.15f, kLipHeight + 0.2f});
  area.SetIsTrigger(true);
  area.SetDensity(0);
  trebuchet.triggerList = &basket.AddComponent<vendle::TriggerList>();
  PartSprite(arm, "Axle", {0, 0}, {0.3f, 0.3f}, kIronRim, 3, engine::SpriteShape::kCircle);

  auto& hinge = arm.AddComponent<engine::HingeJoint2D>();
  hinge.SetConnectedBody(root.GetComponent<engine::Rigidbody2D>());
  hinge.SetLimits({-kSwing * facing, 0});
  hinge.SetUseLimits(true);
  ServerBody(arm, false);
  return arm;
}

engine::Collider2D& BuildCounterweight(GameObject& root, GameObject& arm, float facing) {
  float turn = kRestAngle * engine::kDeg2Rad;
  Vec2 end{kShortArm * std::cos(turn) * facing, kAxleHeight + kShortArm * std::sin(turn)};
  float drop = kWeightSize.y / 2 + 0.35f;
  GameObject& weight = Part(root, "Counterweight", {end.x, end.y - drop});
  weight.AddComponent<engine::Rigidbody2D>();
  auto& collider = weight.AddComponent<engine::BoxCollider2D>();
  collider.SetSize(kWeightSize);
  collider.SetDensity(vendle::Trebuchet::kRestDensity);
  AddSprite(weight, kWeightSize, kStone, 3);
  PartSprite(weight, "Rope", {0, drop / 2 + 0.05f}, {0.06f, drop - kWeightSize.y / 2 + 0.1f},
             kRope, 2);
  auto& hinge = weight.AddComponent<engine::HingeJoint2D>();
  hinge.anchor = {0, drop};
  hinge.SetConnectedBody(arm.GetComponent<engine::Rigidbody2D>());
  ServerBody(weight, false);
  return collider;
}

void BuildTrebuchet(GameObject& root, float facing) {
  root.AddComponent<engine::NetworkIdentity>();
  root.AddComponent<engine::Rigidbody2D>().SetBodyType(engine::RigidbodyType2D::Static);
  // The sill between the legs: what a hand reaches for.
  auto& sill = root.AddComponent<engine::BoxCollider2D>();
  sill.SetSize({3.0f, 0.5f});
  sill.SetOffset({0, 0.25f});
  PartSprite(root, "Sill", {0, 0.25f}, {3.0f, 0.5f}, kFrameWood, 1);
  for (float side : {-1.0f, 1.0f}) {
    Polygon(root, "Leg",
            {{1.2f * side - 0.2f, 0.4f}, {1.2f * side + 0.2f, 0.4f}, {0.12f, kAxleHeight},
             {-0.12f, kAxleHeight}},
            kFrameWood, 1);
  }
  auto& trebuchet = root.AddComponent<vendle::Trebuchet>();
  GameObject& arm = BuildArm(root, trebuchet, facing);
  trebuchet.weight = &BuildCounterweight(root, arm, facing);
}

}  // namespace

void RegisterTrebuchets(engine::Resources& resources) {
  resources.Register(
      kTrebuchetPrefab, [](GameObject& root) { BuildTrebuchet(root, 1); },
      engine::Replication::kNetworked);
  resources.Register(
      kLeftTrebuchetPrefab, [](GameObject& root) { BuildTrebuchet(root, -1); },
      engine::Replication::kNetworked);
}

}  // namespace content

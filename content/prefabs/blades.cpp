/*
 * Builds the templates for a sword to carry and a saw blade that turns in place. Both pair a solid
 * collider with a separate trigger for the cutting area, and a Melee on the root acts on what that
 * trigger touches. RegisterBlades stores the two builders as networked prefabs.
 */
#include "content/prefabs/blades.h"

#include <cmath>
#include <vector>

#include "content/parts/scene_parts.h"
#include "content/prefabs/weapon_parts.h"
#include "engine/core/game_object.h"
#include "engine/net/network_identity.h"
#include "engine/physics/colliders.h"
#include "engine/physics/rigidbody2d.h"
#include "game/interaction/grip_point.h"
#include "game/mechanisms/mover.h"
#include "game/weapons/melee.h"

namespace content {

namespace {

using engine::Color;
using engine::GameObject;
using engine::Vec2;

constexpr Color kSteelBlade = Color::Bytes(206, 212, 222);
constexpr Color kEdge = Color::Bytes(240, 244, 250);
constexpr Color kLeather = Color::Bytes(92, 52, 34);
constexpr Color kGold = Color::Bytes(214, 170, 64);

// The cutting area: a trigger over the blade that the Melee on the object's body hears.
void Edge(GameObject& parent, Vec2 at, Vec2 size) {
  GameObject& edge = Part(parent, "Edge", at);
  auto& area = edge.AddComponent<engine::BoxCollider2D>();
  area.SetSize(size);
  area.SetIsTrigger(true);
  area.SetDensity(0);
}

// The grip lies at the origin, where the hand takes hold; the blade runs along +x.
void BuildSword(GameObject& root) {
  constexpr float kGripBack = -0.16f;
  constexpr float kTip = 1.15f;
  constexpr float kBladeFrom = 0.16f;
  root.AddComponent<engine::Rigidbody2D>();
  MakeLooseProp(root);  // the holder's client moves it
  root.AddComponent<vendle::GripPoint>();
  // One solid box from pommel to tip: 1.31 long and centred at 0.495, so it spans -0.16 to 1.15.
  // The 0.4 is its mass.
  Box(root, {kTip - kGripBack, 0.1f}, 0.4f, {(kTip + kGripBack) / 2, 0});
  PartSprite(root, "Grip", {0, 0}, {0.3f, 0.07f}, kLeather, kWeaponOrder);
  PartSprite(root, "Pommel", {kGripBack, 0}, {0.09f, 0.09f}, kGold, kWeaponOrder,
             engine::SpriteShape::kCircle);
  PartSprite(root, "Guard", {0.14f, 0}, {0.06f, 0.32f}, kGold, kWeaponOrder + 1);
  Polygon(root, "Blade",
          {{kBladeFrom, 0.05f}, {kTip - 0.12f, 0.05f}, {kTip, 0}, {kTip - 0.12f, -0.05f},
           {kBladeFrom, -0.05f}},
          kSteelBlade);
  // Spans 0.305 to 0.905, so it ends before the blade starts to taper at 1.03.
  PartSprite(root, "Fuller", {(kBladeFrom + kTip) / 2 - 0.05f, 0}, {0.6f, 0.015f}, kEdge,
             kWeaponOrder + 1);
  // Cuts from 0.21 to the tip at 1.15, leaving out the first 0.05 of the blade by the guard. At
  // 0.16 high it stands out 0.03 on either side of the 0.1 solid box, so it can overlap a limb
  // that the box keeps out.
  Edge(root, {(kBladeFrom + 0.05f + kTip) / 2, 0}, {kTip - kBladeFrom - 0.05f, 0.16f});
  root.AddComponent<vendle::Melee>();
}

// A toothed disc turning on a fixed hub: its rim cuts, its hub stops crates.
void BuildSawBlade(GameObject& root) {
  constexpr float kRadius = 0.8f;
  constexpr int kTeeth = 12;
  root.AddComponent<engine::NetworkIdentity>();
  // Kinematic, so neither gravity nor hits move it, while the Spinner can still turn it.
  root.AddComponent<engine::Rigidbody2D>().SetBodyType(engine::RigidbodyType2D::Kinematic);
  root.AddComponent<engine::CircleCollider2D>().SetRadius(0.25f);
  std::vector<Vec2> teeth;
  for (int i = 0; i < kTeeth * 2; ++i) {
    float angle = engine::kPi * i / kTeeth;
    // 24 points, 15 degrees apart, alternate between tips at 0.92 and notches at 0.76, which gives
    // 12 teeth.
    float reach = i % 2 == 0 ? kRadius + 0.12f : kRadius - 0.04f;
    teeth.push_back({reach * std::cos(angle), reach * std::sin(angle)});
  }
  Polygon(root, "Teeth", std::move(teeth), kSteelBlade, 2);
  // Its radius of 0.75 stays just inside the notches, so only the teeth show around it.
  PartSprite(root, "Disc", {0, 0}, {2 * kRadius - 0.1f, 2 * kRadius - 0.1f}, kIronRim, 3,
             engine::SpriteShape::kCircle);
  PartSprite(root, "Hub", {0, 0}, {0.4f, 0.4f}, kIron, 4, engine::SpriteShape::kCircle);
  // Off centre on purpose: on a round disc this mark makes the turning visible.
  PartSprite(root, "Slot", {0.4f, 0}, {0.35f, 0.06f}, kIron, 4);
  auto& edge = Part(root, "Edge", {0, 0}).AddComponent<engine::CircleCollider2D>();
  // At 0.88 the trigger lies between notches and tips, so the tips reach 0.04 beyond the cutting
  // area.
  edge.SetRadius(kRadius + 0.08f);
  edge.SetIsTrigger(true);
  root.AddComponent<vendle::Melee>();
  root.AddComponent<vendle::Spinner>().speed = 360;
}
}  // namespace

void RegisterBlades(engine::Resources& resources) {
  resources.Register(kSwordPrefab, BuildSword, engine::Replication::kNetworked);
  resources.Register(kSawBladePrefab, BuildSawBlade, engine::Replication::kNetworked);
}

}  // namespace content

#pragma once

#include <set>
#include <string>

#include "content/player/figure_shape.h"
#include "content/prefabs/weapons.h"
#include "engine/core/game_object.h"
#include "engine/net/network_server.h"
#include "engine/physics/colliders.h"
#include "engine/physics/hinge_joint2d.h"
#include "engine/physics/relative_joint2d.h"
#include "engine/physics/rigidbody2d.h"
#include "game/interaction/hand.h"
#include "game/player/ragdoll.h"
#include "game/player/stickman_limb.h"
#include "tests/game/player/session_fixture.h"

namespace testing_support {

/// Makes a copy of a template on the host and spawns it on every client.
inline engine::GameObject& SpawnOnHost(Peer& host, const char* prefab, engine::Vec2 at,
                                       float rotation = 0) {
  engine::World& world = *host.world;
  engine::World::Scope scope(world);
  engine::GameObject& object =
      world.Instantiate(*world.resources().Load(prefab), {at.x, at.y, 0}, rotation);
  world.Get<engine::NetworkServer>().Spawn(object);
  return object;
}

/// A peer's copy of a networked object of the host, or nullptr.
inline engine::GameObject* CopyOn(Peer& peer, engine::GameObject& onHost) {
  uint32_t id = onHost.GetComponent<engine::NetworkIdentity>()->netId();
  engine::World::Scope scope(*peer.world);
  for (auto* identity : peer.world->FindObjectsOfType<engine::NetworkIdentity>()) {
    if (identity->netId() == id) return &identity->gameObject();
  }
  return nullptr;
}

template <class T>
T* CopyOn(Peer& peer, engine::GameObject& onHost) {
  engine::GameObject* copy = CopyOn(peer, onHost);
  return copy ? copy->GetComponent<T>() : nullptr;
}

inline engine::Vec2 RightHand(vendle::Player& player) {
  return player.rag->rightHand->transform().position().xy();
}

/// Moves a figure that this peer owns by `by`, in hops short enough for one physics step
/// each, so the server accepts every sync and the copies follow. The figure is carried: each
/// hop starts it at rest, so it does not pick up speed falling on a long way through the air.
inline void MoveFigure(Session& session, Peer& owner, engine::Vec2 by) {
  constexpr float kHop = 0.5f;
  vendle::Ragdoll& figure = *owner.local()->rag;
  const engine::Vec2 target = figure.mainBody->position() + by;
  for (int hop = 0; hop < 200; ++hop) {
    engine::Vec2 left = target - figure.mainBody->position();
    if (left.Length() < 0.05f) return;
    if (left.Length() > kHop) left = left * (kHop / left.Length());
    for (auto* part : figure.gameObject().GetComponentsInChildren<engine::Rigidbody2D>()) {
      part->SetVelocity({0, 0});
      part->SetAngularVelocity(0);
    }
    engine::Transform& body = figure.transform();
    body.SetPosition(body.position() + engine::Vec3{left.x, left.y, 0});
    session.Step();
  }
}

/// The parts of a player's figure whose hinge is gone (limbs that came off).
inline std::set<std::string> LostLimbs(vendle::Player& player) {
  std::set<std::string> lost;
  if (!player.rag) return lost;
  for (const content::figure::Part& part : content::figure::kParts) {
    if (part.joint != content::figure::Joint::kHinge) continue;
    engine::Transform* piece = player.rag->transform().Find(part.name);
    if (piece && !piece->gameObject().GetComponent<engine::HingeJoint2D>()) lost.insert(part.name);
  }
  return lost;
}

/// Runs the session until `done` holds, at most `seconds`; returns whether it held.
template <class F>
bool RunUntil(Session& session, F done, float seconds = 3) {
  for (float t = 0; t < seconds; t += 1.0f / 60) {
    if (done()) return true;
    session.Run(1.0f / 60);
  }
  return done();
}

}  // namespace testing_support

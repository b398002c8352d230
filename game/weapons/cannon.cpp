/*
 * Takes a cannon from lighting to firing. Interact spends a charge on the server and lights the
 * fuse on the peers; after the fuse, rpcBoom brings them to Boom for the effects, and the server
 * alone fires the ball there. ignitedBy carries the firer from Interact to FireBall.
 */
#include "game/weapons/cannon.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/net/network_identity.h"
#include "engine/net/network_server.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/render/particle_system.h"
#include "game/player/player.h"
#include "game/weapons/firearm.h"
#include "game/weapons/launch_velocity.h"
#include "game/weapons/net_identity_follow_camera.h"

namespace vendle {

namespace {

constexpr float kShakeDuration = 0.2f;
constexpr float kShakeMagnitude = 0.3f;

engine::Sequence BoomAfterFuse(Cannon& cannon) {
  co_await engine::WaitSeconds{Cannon::kFuseSeconds};
  Cannon::rpcBoom(cannon);
}

}  // namespace

void Cannon::Interact(Player& player) {
  // ignited blocks a second lighting until Boom clears it, so one fuse costs one charge.
  if (ignited || charges <= 0 || !isServer()) return;
  charges = charges - 1;
  ignited = true;
  if (fire) fire->Play();
  rpcIgnite(*this);
  ignitedBy = engine::Ref<engine::NetworkIdentity>(player.netIdentity());
  StartSequence(BoomAfterFuse(*this));
}

void Cannon::RpcIgnite() {
  ignited = true;
  // The server's flame already burns since Interact, so it is not restarted if the call reaches
  // that copy too.
  if (fire && !fire->isPlaying()) fire->Play();
}

void Cannon::RpcBoom() {
  Boom();
}

void Cannon::Boom() {
  ignited = false;
  if (fire) fire->Stop();
  if (explode) explode->Play();
  if (cannonballPoint) {
    Player::ShakeCameraAtPoint(world(), cannonballPoint->position(), kShakeDuration,
                               kShakeMagnitude);
  }
  if (isServer()) FireBall();
  if (fallAfterUse) DropOut();
}

void Cannon::FireBall() {
  if (cannonball && cannonballPoint) {
    engine::Vec2 right = cannonballPoint->right();
    engine::GameObject& ball =
        world().Instantiate(*cannonball, cannonballPoint->position(), DirectionAngle(right));
    auto* body = ball.GetComponent<engine::Rigidbody2D>();
    if (body) body->AddForce(right * force, engine::ForceMode2D::Impulse);
    if (auto* launch = ball.GetComponent<LaunchVelocity>(); launch && body) {
      // Read after the impulse; before it the ball has not been given its launch speed.
      launch->velocity = body->velocity();
    }
    if (auto* camera = ball.GetComponent<NetIdentityFollowCamera>())
      camera->firedBy = ignitedBy.value();
    if (auto* own = GetComponent<engine::Rigidbody2D>()) {
      // The recoil pushes against the shot, at kRecoil times its impulse.
      own->AddForce(right * (-force * kRecoil), engine::ForceMode2D::Impulse);
    }
    // Last, once velocity and firer are set, so that the ball is complete when it goes to the
    // clients.
    world().Get<engine::NetworkServer>().Spawn(ball);
  }
  ignitedBy = engine::Ref<engine::NetworkIdentity>();
}

// Every collider of the cannon and of its active parts becomes a trigger: it falls through.
void Cannon::DropOut() {
  for (auto* collider : gameObject().GetComponentsInChildren<engine::Collider2D>()) {
    collider->SetIsTrigger(true);
  }
}

const engine::ClientCall<&Cannon::RpcIgnite> Cannon::rpcIgnite{"Cannon", "RpcIgnite"};
const engine::ClientCall<&Cannon::RpcBoom> Cannon::rpcBoom{"Cannon", "RpcBoom"};

}  // namespace vendle

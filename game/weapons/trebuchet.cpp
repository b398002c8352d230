/*
 * A use on the server clears ready, makes the counterweight heavy and starts two timed sequences:
 * Boost speeds up the loads after 1.5 seconds, and Reload restores the weight and ready after 2.
 * The user's client is told which load to follow and waits out the same 1.5 seconds by itself.
 */
#include "game/weapons/trebuchet.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/net/network_identity.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/rigidbody2d.h"
#include "game/mechanisms/trigger_list.h"
#include "game/player/player.h"
#include "game/weapons/camera_follow_until_hit.h"

namespace vendle {

void Trebuchet::Interact(Player& player) {
  if (!isServer() || !ready) return;
  ready = false;
  std::vector<engine::Ref<engine::Rigidbody2D>> loads;
  // Copied at the moment of use: a body that leaves the basket during the swing is still boosted,
  // one that lands in it later is not.
  if (triggerList) loads = triggerList->bodies;
  SetWeight(kThrowDensity);
  for (const auto& load : loads) {
    auto* identity = load ? load->GetComponent<engine::NetworkIdentity>() : nullptr;
    if (!identity) continue;
    targetFollow(*this, player.netIdentity()->connectionToClient(),
                 engine::Ref<engine::NetworkIdentity>(identity));
    break;
  }
  StartSequence(Boost(std::move(loads)));
  StartSequence(Reload());
}

// A resting counterweight sleeps: it wakes to feel its new weight.
void Trebuchet::SetWeight(float density) {
  if (!weight) return;
  weight->SetDensity(density);
  if (engine::Rigidbody2D* body = weight->attachedRigidbody()) body->WakeUp();
}

engine::Sequence Trebuchet::Boost(std::vector<engine::Ref<engine::Rigidbody2D>> loads) {
  co_await engine::WaitSeconds{kBoostSeconds};
  for (const auto& load : loads) {
    // A load may have been destroyed during the wait.
    if (!load) continue;
    // Scales the speed the arm has given the load: with boost 3, a load moving at 4 leaves at 12.
    load->SetVelocity(load->velocity() * boost);
    if (auto* collider = load->GetComponent<engine::Collider2D>()) {
      collider->SetDensity(collider->density() * kLoadDensityFactor);
    }
  }
}

engine::Sequence Trebuchet::Reload() {
  co_await engine::WaitSeconds{kReloadSeconds};
  SetWeight(kRestDensity);
  ready = true;
}

void Trebuchet::TargetFollow(engine::Ref<engine::NetworkIdentity> netid) {
  StartSequence(Follow(std::move(netid)));
}

engine::Sequence Trebuchet::Follow(engine::Ref<engine::NetworkIdentity> load) {
  co_await engine::WaitSeconds{kBoostSeconds};
  if (!load) co_return;
  load->gameObject().AddComponent<CameraFollowUntilHit>().maxTime = kFollowSeconds;
}

const engine::TargetCall<&Trebuchet::TargetFollow> Trebuchet::targetFollow{
    "Trebuchet", "TargetFollow", {engine::kAnyObject}};

}  // namespace vendle

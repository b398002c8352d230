/*
 * Moves the local player's camera target along with this object until its first collision, then
 * leaves it at the impact. The time limit, the end of the watch, disabling and destruction all
 * finish in Off, which can therefore run more than once.
 */
#include "game/weapons/camera_follow_until_hit.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "game/player/player.h"

namespace vendle {

namespace {

engine::Sequence OffAfter(CameraFollowUntilHit& follow, float seconds) {
  co_await engine::WaitSeconds{seconds};
  follow.Off();
}

}  // namespace

void CameraFollowUntilHit::Off() {
  if (followed_) {
    if (Player* local = Player::Local(world())) local->cameraTargetPosition = {};
  }
  // Skipped when Off runs from a destruction already under way.
  if (!destroyRequested()) world().Destroy(*this);
}

void CameraFollowUntilHit::Update() {
  followed_ = true;
  if (!hit) {
    if (Player* local = Player::Local(world()))
      local->cameraTargetPosition = transform().position();
  }
  time += world().time().deltaTime;
  if (time > maxTime) Off();
}

void CameraFollowUntilHit::OnCollisionEnter2D(const engine::Collision2D& /*collision*/) {
  if (!hit && enabled()) StartSequence(OffAfter(*this, kWatchImpact));
  hit = true;
}

void CameraFollowUntilHit::OnDisable() {
  Off();
}

void CameraFollowUntilHit::OnDestroy() {
  Off();
}

}  // namespace vendle

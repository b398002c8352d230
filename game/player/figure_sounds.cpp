/*
 * Derives a figure's sounds from the change in its main body's position between frames. LateUpdate
 * compares the new velocity with the previous frame's, so it needs one frame to set a baseline
 * before it can play anything.
 */
#include "game/player/figure_sounds.h"

#include <cmath>

#include "engine/core/world.h"
#include "engine/physics/rigidbody2d.h"
#include "game/common/sounds.h"
#include "game/player/player.h"
#include "game/player/ragdoll.h"

namespace vendle {

void FigureSounds::Start() {
  player_.Reset(GetComponent<Player>());
}

void FigureSounds::LateUpdate() {
  Player* player = player_.get();
  engine::Rigidbody2D* body = player && player->rag ? player->rag->mainBody.get() : nullptr;
  const float dt = world().time().deltaTime;
  if (!body || dt <= 0) {
    // Forces a new baseline; otherwise the gap between an old and a new body's position would read
    // as a huge speed.
    tracking_ = false;
    return;
  }
  const engine::Vec2 at = body->position();
  if (!tracking_) {
    // A new body, or the first frame: nothing has moved yet.
    tracking_ = true;
    last_ = at;
    velocity_ = {};
    return;
  }
  const engine::Vec2 velocity = (at - last_) / dt;
  last_ = at;
  if (velocity.y > kJumpSpeed && std::fabs(velocity_.y) < kLevelSpeed) {
    PlaySoundAt(world(), Sound::kJump, at);
  } else if (velocity_.y < -kLandingSpeed && velocity.y > -1) {
    // A fall at -6 followed by -0.5 is a landing; slowing only to -2 is not.
    PlaySoundAt(world(), Sound::kLanding, at);
  }
  if (std::fabs(velocity.x) > kWalkingSpeed && std::fabs(velocity.y) < kLevelSpeed) {
    walked_ += std::fabs(velocity.x) * dt;
    if (walked_ >= kStride) {
      // Keeps the remainder so strides stay even: 0.95 walked leaves 0.05.
      walked_ -= kStride;
      PlaySoundAt(world(), Sound::kFootstep, at);
    }
  }
  velocity_ = velocity;
}

}  // namespace vendle

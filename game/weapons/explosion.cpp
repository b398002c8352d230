#include "game/weapons/explosion.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/core/world.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/physics2d.h"
#include "engine/physics/rigidbody2d.h"
#include "game/common/sounds.h"
#include "game/player/camera_shake.h"
#include "game/player/player.h"
#include "game/weapons/dynamite.h"

namespace vendle {

void Explosion::Start() {
  engine::Vec3 center = transform().position();
  PlaySoundAt(world(), Sound::kExplosion, center.xy());
  std::vector<engine::Collider2D*> hits =
      world().Get<engine::Physics2D>().OverlapCircleAll(center.xy(), kRadius);

  // The shake belongs to the explosion and ends with it.
  if (engine::Transform* camera = MainCameraTransform(world())) {
    float distance = engine::Distance(center.xy(), camera->position().xy());
    ShakeAtDistance shake = ShakeForDistance(distance, kShakeMagnitude);
    StartSequence(Player::ShakeCamera(world(), shake.delay, kShakeDuration, shake.magnitude));
  }

  Push(hits);
  SetOffDynamite(hits);
}

// Bodies are pushed once per collider of their own; colliders of child objects without a
// body of their own push nothing.
void Explosion::Push(const std::vector<engine::Collider2D*>& hits) {
  engine::Vec3 center = transform().position();
  for (engine::Collider2D* collider : hits) {
    engine::Rigidbody2D* body = collider->attachedRigidbody();
    engine::GameObject& object = collider->gameObject();
    if (!body || &body->gameObject() != &object) continue;
    engine::Vec2 offset = (object.transform().position() - center).xy();
    float distance = offset.Length();
    float k = distance > 0 ? engine::math::Clamp(1 / distance, 0, power) : power;
    body->AddForce(offset * (power * k), engine::ForceMode2D::Impulse);
  }
}

// The server sets off every dynamite that one of the hit colliders belongs to.
void Explosion::SetOffDynamite(const std::vector<engine::Collider2D*>& hits) {
  auto caught = Dynamite::Enabled(world());  // a copy: detonating takes a dynamite off the list
  for (const engine::Ref<Dynamite>& dynamite : caught) {
    if (!dynamite || !dynamite->isServer()) continue;
    engine::GameObject& object = dynamite->gameObject();
    bool hit = std::any_of(hits.begin(), hits.end(), [&](const engine::Collider2D* collider) {
      return &collider->gameObject() == &object;
    });
    if (hit) dynamite->Detonate();
  }
}

}  // namespace vendle

#include "game/weapons/explosion.h"

#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/core/world.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/physics2d.h"
#include "engine/physics/rigidbody2d.h"
#include "game/player/camera_shake.h"
#include "game/player/player.h"
#include "game/weapons/dynamite.h"

namespace vendle {

void Explosion::Start() {
  engine::Vec3 center = transform().position();
  std::vector<engine::Collider2D*> hits =
      world().Get<engine::Physics2D>().OverlapCircleAll(center.xy(), kRadius);

  // The shake belongs to the explosion and ends with it.
  if (engine::Transform* camera = MainCameraTransform()) {
    float distance = engine::Distance(center.xy(), camera->position().xy());
    ShakeAtDistance shake = ShakeForDistance(distance, kShakeMagnitude);
    StartSequence(Player::ShakeCamera(shake.delay, kShakeDuration, shake.magnitude));
  }

  for (engine::Collider2D* collider : hits) {
    engine::GameObject& object = collider->gameObject();
    if (auto* body = object.GetComponent<engine::Rigidbody2D>()) {
      engine::Vec2 offset = (object.transform().position() - center).xy();
      float distance = offset.Length();
      float k = distance > 0 ? engine::math::Clamp(1 / distance, 0, power) : power;
      body->AddForce(offset * (power * k), engine::ForceMode2D::Impulse);
    }
    auto* dynamite = object.GetComponent<Dynamite>();
    if (dynamite && dynamite->isServer()) dynamite->Detonate();
  }
}

}  // namespace vendle

/*
 * Turns a fast body entering the trigger into one leap: the server checks and sends the call, and
 * Jump applies the push to the body. The marker follows `active` each frame, and solid contacts
 * strip colliders from the spike.
 */
#include "game/hazards/level_spike.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/collision2d.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/render/sprite_renderer.h"

namespace vendle {

namespace {
constexpr engine::Color kArmed{1, 0, 0, 1};
constexpr engine::Color kOff{0, 1, 0, 1};
}  // namespace

void LevelSpike::Update() {
  if (marker) marker->color = active ? kArmed : kOff;
}

// Trigger events reach a switched-off component too; `jumped` is what keeps it to one leap.
void LevelSpike::OnTriggerEnter2D(engine::Collider2D& other) {
  if (!isServer() || jumped || !active) return;
  auto* mover = other.gameObject().GetComponent<engine::Rigidbody2D>();
  if (!mover || !(mover->velocity().Length() > kTriggerSpeed)) return;
  rpcJump(*this);
  jumped = true;
}

void LevelSpike::Jump() {
  engine::Rigidbody2D* spike = body.get();
  if (!spike) return;
  // Must precede the impulse, which moves only a dynamic body.
  spike->SetBodyType(engine::RigidbodyType2D::Dynamic);
  spike->AddForce(transform().up() * force, engine::ForceMode2D::Impulse);
}

void LevelSpike::OnCollisionStay2D(const engine::Collision2D& collision) {
  // Goes on only if the contact's otherCollider sits on this very object, so a contact made
  // through a child's collider removes nothing.
  if (&collision.otherCollider->gameObject() != &gameObject()) return;
  if (auto* first = GetComponent<engine::Collider2D>()) world().Destroy(*first);
}

const engine::ClientCall<&LevelSpike::Jump> LevelSpike::rpcJump{"LevelSpike", "Jump"};

}  // namespace vendle

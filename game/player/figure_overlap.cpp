/*
 * Switches collisions off between a body and the figures it appears in, and on again once they are
 * apart. The caller owns the list of ignored figures that links the two functions: the first
 * appends to it, the second removes from it. Both measure between the same centres against the
 * same clearance.
 */
#include "game/player/figure_overlap.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/physics2d.h"
#include "engine/physics/rigidbody2d.h"
#include "game/player/player.h"
#include "game/player/ragdoll.h"

namespace vendle {

namespace {

// Main bodies closer than this may have parts inside each other (a figure is 1.8 m tall).
constexpr float kClearance = 2.2f;

engine::Vec2 Center(const Ragdoll& body) {
  return body.mainBody ? body.mainBody->transform().position().xy()
                       : body.transform().position().xy();
}

// Sets the flag for each pairing of the two figures' colliders, so two figures of ten colliders
// each take 100 calls. Restoring has to walk the same pairs.
void SetPassThrough(Ragdoll& a, Ragdoll& b, bool passThrough) {
  auto& physics = a.world().Get<engine::Physics2D>();
  auto theirs = b.gameObject().GetComponentsInChildren<engine::Collider2D>(true);
  for (auto* mine : a.gameObject().GetComponentsInChildren<engine::Collider2D>(true)) {
    for (auto* other : theirs) physics.IgnoreCollision(*mine, *other, passThrough);
  }
}

}  // namespace

void IgnoreFiguresAround(Ragdoll& body, std::vector<engine::Ref<Ragdoll>>& ignored) {
  for (const engine::Ref<Player>& player : Player::Players(body.world())) {
    Ragdoll* other = player ? player->rag.get() : nullptr;
    // Skips players without a body, the body itself and figures that have lost their head.
    if (!other || other == &body || !other->head) continue;
    if (engine::Distance(Center(*other), Center(body)) >= kClearance) continue;
    SetPassThrough(body, *other, true);
    ignored.emplace_back(other);
  }
}

void RestoreSeparatedFigures(Ragdoll& body, std::vector<engine::Ref<Ragdoll>>& ignored) {
  std::erase_if(ignored, [&](const engine::Ref<Ragdoll>& other) {
    // An empty reference has no colliders left to restore, so the entry is just dropped.
    if (!other) return true;
    if (engine::Distance(Center(*other), Center(body)) < kClearance) return false;
    SetPassThrough(body, *other, false);
    return true;
  });
}

}  // namespace vendle

/*
 * Lists one entry per entered collider, so a body with two colliders inside appears twice and
 * stays listed until both have left.
 */
#include "game/mechanisms/trigger_list.h"

#include <algorithm>

#include "engine/physics/collider2d.h"
#include "engine/physics/rigidbody2d.h"
#include "game/player/stickman_limb.h"

namespace vendle {

void TriggerList::OnTriggerEnter2D(engine::Collider2D& other) {
  auto* body = other.GetComponent<engine::Rigidbody2D>();
  if (!body || other.GetComponent<StickmanLimb>()) return;
  bodies.emplace_back(body);
}

void TriggerList::OnTriggerExit2D(engine::Collider2D& other) {
  auto* body = other.GetComponent<engine::Rigidbody2D>();
  if (!body) return;
  // Erases a single entry for the one collider that left; a limb, skipped on entry, finds no
  // match.
  auto first = std::find_if(
      bodies.begin(), bodies.end(),
      [body](const engine::Ref<engine::Rigidbody2D>& listed) { return listed.get() == body; });
  if (first != bodies.end()) bodies.erase(first);
}

}  // namespace vendle

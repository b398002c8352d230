/*
 * Tracks which colliders are inside the hand's trigger area and reports the body its joint holds
 * while that joint is enabled.
 */
#include "game/interaction/hand.h"

#include <algorithm>

#include "engine/physics/collider2d.h"
#include "engine/physics/relative_joint2d.h"

namespace vendle {

engine::Rigidbody2D* Hand::held() const {
  if (!relativeJoint2d || !relativeJoint2d->enabled()) return nullptr;
  return relativeJoint2d->connectedBody();
}

void Hand::OnTriggerEnter2D(engine::Collider2D& other) {
  colliders.emplace_back(&other);
}

void Hand::OnTriggerExit2D(engine::Collider2D& other) {
  // Erases one entry per exit, so a collider listed twice stays until its second exit.
  auto first = std::find(colliders.begin(), colliders.end(), &other);
  if (first != colliders.end()) colliders.erase(first);
}

}  // namespace vendle

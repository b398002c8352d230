#include "game/interaction/hand.h"

#include <algorithm>

#include "engine/physics/collider2d.h"

namespace vendle {

void Hand::OnTriggerEnter2D(engine::Collider2D& other) {
  colliders.emplace_back(&other);
}

void Hand::OnTriggerExit2D(engine::Collider2D& other) {
  auto first = std::find(colliders.begin(), colliders.end(), &other);
  if (first != colliders.end()) colliders.erase(first);
}

}  // namespace vendle

#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {
class Rigidbody2D;
}

namespace vendle {

/// The bodies inside this object's trigger area, one entry per collider that entered on an
/// object with its own body; limbs of figures are never listed.
class TriggerList final : public engine::Component {
 public:
  std::vector<engine::Ref<engine::Rigidbody2D>> bodies;

  void OnTriggerEnter2D(engine::Collider2D& other) override;
  void OnTriggerExit2D(engine::Collider2D& other) override;
};

}  // namespace vendle

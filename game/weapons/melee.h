#pragma once

#include "engine/net/network_behaviour.h"
#include "game/interaction/interactable.h"

namespace vendle {

/// A blade: a limb of this peer's own figure that enters its trigger area is cut off, however
/// slowly it came; the figure then reports the loss to everybody. A hand may hold it, but
/// using it does nothing.
class Melee final : public engine::NetworkBehaviour, public IInteractable {
 public:
  bool Usable() const override { return false; }
  void Interact(Player& /*player*/) override {}

  void OnTriggerEnter2D(engine::Collider2D& other) override;
};

}  // namespace vendle

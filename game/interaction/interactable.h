#pragma once

namespace vendle {

class Player;

/// A usable object: a figure holds it and its player presses use. The component that
/// implements it sits on the object that also carries the body and the network identity.
class IInteractable {
 public:
  virtual ~IInteractable() = default;

  /// Whether the object counts as usable.
  virtual bool Usable() const = 0;
  /// One use by `player`; runs on the server only and guards against repeats by itself.
  virtual void Interact(Player& player) = 0;
};

}  // namespace vendle

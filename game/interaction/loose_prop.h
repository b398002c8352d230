#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/ref.h"
#include "engine/net/network_behaviour.h"

namespace engine {
struct Collision2D;
class NetworkIdentity;
class Rigidbody2D;
}  // namespace engine

namespace vendle {

class Hand;

/// A loose body of the level (crate, ball, gun, dynamite). Its networked body is simulated by
/// the server while it lies loose, and by the holder's client while a player's hand holds it
/// or that player's figure pushes it (so the pusher's own figure does not run into a copy that
/// lags behind); one player holds it at a time, and the server says who.
class LooseProp final : public engine::NetworkBehaviour {
 public:
  /// The network id of the player object whose hand holds the prop; 0 while nobody does.
  SyncVar<uint32_t> holderId{this};

  /// Whether the hands of the player `player` may hold it: the server gave it to that player,
  /// or nobody holds it and this peer decides for that player (the server, or the player's
  /// own client, which the server then confirms or overrules).
  bool MayBeHeldBy(const engine::NetworkIdentity& player) const;
  /// The prop on a body's object, or nullptr.
  static LooseProp* Of(const engine::Rigidbody2D& body);

  /// Server: hands the player `player` the props its hands took hold of since the last call
  /// and takes back those they let go. `held` keeps what the player holds between calls.
  static void UpdateHolds(const Hand* left, const Hand* right, engine::NetworkIdentity& player,
                          std::vector<engine::Ref<LooseProp>>& held);

  /// The holder's connection went away or the server took the prop back: it lies loose.
  void OnAuthorityChanged() override;
  /// Server: a living figure that touches a loose prop pushes it.
  void OnCollisionEnter2D(const engine::Collision2D& collision) override;
  void OnCollisionExit2D(const engine::Collision2D& collision) override;
  /// Server: a pushed prop goes back to the server a moment after its pusher let it be.
  void FixedUpdate() override;

 private:
  static engine::NetworkIdentity* FigureOwner(const engine::Collision2D& collision);
  void TakeBy(engine::NetworkIdentity& player);
  void Release();

  bool pushed_ = false;
  int pusherContacts_ = 0;
  double untouchedSince_ = 0;
};

}  // namespace vendle

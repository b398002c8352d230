#pragma once

#include "engine/core/math.h"
#include "engine/core/ref.h"

namespace engine {
class NetworkIdentity;
}

namespace vendle {

class Hand;
class IInteractable;

/// The usable object of `id` when either hand is close enough to it, else nullptr. Runs on
/// the server, against its copy of the figure.
IInteractable* UsableInReach(engine::Ref<engine::NetworkIdentity> id, const Hand* left,
                             const Hand* right);
/// The same for a client's figure, whose copy is only where the client's syncs put it: within
/// reach of a hand of a figure whose main body the server last accepted at `body`.
IInteractable* UsableInReachOf(engine::Ref<engine::NetworkIdentity> id, engine::Vec2 body);

}  // namespace vendle

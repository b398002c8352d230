#pragma once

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

}  // namespace vendle

#pragma once

#include "engine/core/ref.h"

namespace engine {
class NetworkIdentity;
}

namespace vendle {

class Hand;

/// One physics step of a figure's grip. With `use` off both hands let go and `handId` is
/// cleared. Otherwise each empty hand (left, then right) fastens to every body in its contact
/// list in turn, keeping the last; the networked objects it meets choose `handId`: the first
/// one while none is held, then any later one that is interactable. A hand of the player
/// `holder` takes and keeps a loose prop only while LooseProp::MayBeHeldBy allows it. An empty
/// hand that touches nothing it can hold then grips the nearest usable body within a short
/// reach (0.35 units).
void GrabStep(Hand* left, Hand* right, bool use, engine::Ref<engine::NetworkIdentity>& handId,
              const engine::NetworkIdentity* holder = nullptr);

}  // namespace vendle

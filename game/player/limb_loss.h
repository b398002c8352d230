#pragma once

namespace engine {
class Joint2D;
}

namespace vendle {

class StickmanLimb;

/// A limb's joint broke on this peer: the owner reports it and lets the limb's children go,
/// every peer plays the limb's effects, a lost head kills the figure (Player::LoseHead), and
/// the limb stops following its pose bone.
void HandleLimbJointBreak(StickmanLimb& limb, engine::Joint2D& joint);

}  // namespace vendle

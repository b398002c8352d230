#pragma once

namespace engine {
class GameObject;
class Joint2D;
}  // namespace engine

namespace vendle {

class StickmanLimb;

/// A limb's joint broke on this peer: the owner reports it and lets the limb's children go
/// (the server reports a bot's to its clients), every peer plays the limb's effects, a lost head kills the figure (Player::LoseHead), and
/// the limb stops following its pose bone.
void HandleLimbJointBreak(StickmanLimb& limb, engine::Joint2D& joint);

/// Weakens the figure `piece` belongs to when it is a limb of a figure this peer simulates
/// (its own player's, or a bot's on the server): its hinge gets break force 0 and breaks in
/// the next physics step. Another player's limbs are left to that player's client, a bot's
/// to the server; pieces without a hinge, a player or a bot are not cut.
void WeakenLocalLimb(engine::GameObject& piece);

}  // namespace vendle

#pragma once

namespace engine {
class GameObject;
}
namespace vendle {
class StickmanController;
}

namespace content {

/// Builds the pose rig below `owner` (the object of `controller` and of the rig's Animator):
/// bones for the eleven limbs, leg and arm IK chains, clips for standing, walking and running
/// and an arm layer. The shoulders sit at `owner`'s origin, so put `owner` at the world origin:
/// the arms reach for the world point aim × 10 and point along the aim only from there.
/// Fills the controller's rig fields (`limbTargets`, IK chains) and its speeds.
void BuildPoseRig(engine::GameObject& owner, vendle::StickmanController& controller);

}  // namespace content

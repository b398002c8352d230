#pragma once

namespace engine {
class GameObject;
}
namespace vendle {
class StickmanController;
}

namespace content {

/// Adds a figure's body controller to `owner` with its hip limits, speeds and the pose rig
/// below it (the rig's Animator on `owner`): bones for the eleven limbs, leg and arm IK chains,
/// clips for standing, walking and running and an arm layer. The shoulders sit at `owner`'s
/// origin, so put `owner` at the world origin: the arms reach for the world point aim × 10 and
/// point along the aim only from there.
vendle::StickmanController& AddStickmanController(engine::GameObject& owner);

}  // namespace content

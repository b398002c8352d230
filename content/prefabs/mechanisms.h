#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/event_list.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "game/levels/link_ends.h"
#include "game/mechanisms/logic.h"

namespace engine {
class GameObject;
class Resources;
}  // namespace engine

namespace vendle {
class LevelButton;
class LevelLever;
class SinSwitcher;
}  // namespace vendle

namespace content {

/// Paths of the mechanism templates in the level editor's folder.
inline constexpr const char* kButtonPrefab = "Level Prefabs/Button";
inline constexpr const char* kLeverPrefab = "Level Prefabs/Lever";
inline constexpr const char* kSineClockPrefab = "Level Prefabs/Sine Clock";
inline constexpr const char* kDoorPrefab = "Level Prefabs/Door";
inline constexpr const char* kSwingingPlatformPrefab = "Level Prefabs/Swinging Platform";
inline constexpr const char* kFreeWheelPrefab = "Level Prefabs/Free Wheel";
inline constexpr const char* kSpinnerPrefab = "Level Prefabs/Spinner";
inline constexpr const char* kDriftingCloudPrefab = "Level Prefabs/Drifting Cloud";
inline constexpr const char* kShipPrefab = "Level Prefabs/Ship";
/// Pieces that links in the editor connect.
inline constexpr const char* kLampPrefab = "Level Prefabs/Lamp";
inline constexpr const char* kAndGatePrefab = "Level Prefabs/AND Gate";
inline constexpr const char* kOrGatePrefab = "Level Prefabs/OR Gate";
/// Wired assemblies, each one object.
inline constexpr const char* kButtonDoorPrefab = "Level Prefabs/Button Door";
inline constexpr const char* kTwoLeverGatePrefab = "Level Prefabs/Two Lever Gate";
inline constexpr const char* kClockPlatformPrefab = "Level Prefabs/Clock Platform";
inline constexpr const char* kActionerBridgePrefab = "Level Prefabs/Actioner Bridge";
inline constexpr const char* kFanSwitchPrefab = "Level Prefabs/Fan Switch";

// The switches and the wiring that other families' assemblies are built from; each builds a
// child of `parent` at the local position `at`.

/// A pressure button whose marker shows red when up, green when pressed.
vendle::LevelButton& BuildButton(engine::GameObject& parent, engine::Vec2 at);
/// A lever that is on while pushed over to the left, with a lamp showing it.
vendle::LevelLever& BuildLever(engine::GameObject& parent, engine::Vec2 at);
/// A post with a lamp lit while the clock is on.
vendle::SinSwitcher& BuildSineClock(engine::GameObject& parent, engine::Vec2 at);
/// A gate box over `sources`, with a lamp showing its result.
vendle::Logic& BuildGate(engine::GameObject& parent, engine::Vec2 at, vendle::LogicType type,
                         std::vector<engine::Ref<vendle::LogicOutput>> sources);
/// A drawn wire between two local points of `parent`.
void Wire(engine::GameObject& parent, engine::Vec2 from, engine::Vec2 to);
/// Switches `target` on with the first list and off with the second.
void WireSwitch(engine::EventList& on, engine::EventList& off, vendle::LevelSwitchable& target);

/// Marks a template's root with what links may do with the piece: take its signal, feed its
/// `inputs` (a gate's sources when `gateInputs`).
void SetLinkEnds(engine::GameObject& root, vendle::LinkEnds::Output output, uint32_t inputs,
                 bool gateInputs = false);

/// Registers a template whose root is one networked object holding everything `build` makes.
void RegisterNetworked(engine::Resources& resources, const char* path,
                       void (*build)(engine::GameObject& root));

/// Registers the switches, machinery and their wired assemblies.
void RegisterMechanisms(engine::Resources& resources);

}  // namespace content

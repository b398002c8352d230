#pragma once

#include <array>
#include <optional>

#include "engine/core/math.h"
#include "engine/net/call_limits.h"
#include "engine/physics/rigidbody2d.h"

namespace engine {

class GameObject;

/// Red, green, blue and alpha, each 0..1.
using Tint = std::array<float, 4>;

/// How a template copy was placed beyond its pose (a level's scale, body type and tint). It
/// travels with the copy's spawn, so every client's copy is placed alike.
struct Placement {
  Vec3 scale{1, 1, 1};
  /// The root body's type, when the root has a body.
  std::optional<RigidbodyType2D> bodyType;
  /// The tint of its colourable sprites, when it has any (NetworkClient::applyTint).
  std::optional<Tint> tint;

  bool operator==(const Placement&) const = default;
};

/// What a received placement may hold: each scale component within ±1000 (any finite
/// number a level could want, far from the float range), a known body type, tint channels
/// within 0..1.
inline constexpr Limit<float> kPlacementScale{-1000, 1000};
inline constexpr Limit<float> kTintChannel{0, 1};

/// The placement as it goes after a spawn's pose: the scale, a body type byte (0 for none,
/// else 1 + the type), and a presence byte followed by the four tint channels.
void WritePlacement(NetworkWriter& writer, const Placement& placement);
/// Reads a placement; throws NetworkRefusal when a value is beyond the limits above.
Placement ReadPlacement(NetworkReader& reader);

/// Gives a copy its placement's scale and body type (the tint is the game's to apply).
void ApplyPlacement(GameObject& object, const Placement& placement);

}  // namespace engine

#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/world_bound.h"
#include "engine/render/color.h"

namespace vendle {

/// One placed object of a custom level. Field order is the key order of the file.
struct LevelObject {
  /// The template's name in "Level Prefabs".
  std::string prefabName;
  engine::Vec2 position;
  engine::Vec2 scale{1, 1};
  /// Degrees, in [0, 360) when captured.
  float rotation = 0;
  /// A dynamic body (true) or a static one.
  bool physics = false;
  /// Tint of the colourable sprites; opaque black when the object has none.
  engine::Color color = engine::Color::Black();

  bool operator==(const LevelObject&) const = default;
};

/// A wire between two placed objects: the object at index `target` of levelObjects takes
/// its input number `input` from the signal of the object at index `source`.
struct LevelLink {
  uint32_t target = 0;
  uint32_t input = 0;
  uint32_t source = 0;

  bool operator==(const LevelLink&) const = default;
};

/// A custom level document: the placed objects in the level root's child order, and the
/// links between them. The file keeps the links under a key of their own after
/// "levelObjects", and only when there are any, so a level without links is written exactly
/// as one of placed objects alone.
struct Level {
  std::vector<LevelObject> levelObjects;
  std::vector<LevelLink> links{};

  bool operator==(const Level&) const = default;
};

/// What a level file may hold; a file beyond them is refused or its values are brought
/// within them when the objects are spawned.
inline constexpr size_t kMaxLevelFileBytes = 32u << 20;
inline constexpr size_t kMaxLevelObjects = 20000;
/// Every object may take two links at most (a gate's two sources).
inline constexpr size_t kMaxLevelLinks = 2 * kMaxLevelObjects;
inline constexpr float kMaxLevelCoordinate = engine::kWorldBound;
inline constexpr float kMinLevelScale = 0.05f;
inline constexpr float kMaxLevelScale = 100;

/// The level as one compact JSON object with every key in declaration order.
std::string SerializeLevel(const Level& level);

/// Parses a level file's text. Keys the records do not have are ignored. Text that is not
/// JSON, a missing or mistyped key, a number beyond the float range, more than
/// kMaxLevelObjects entries or kMaxLevelLinks links, or a link index that is not a whole
/// number of at least 0 give nullopt and the reason in `error`, and so does a level whose
/// moving pieces are piled on one another (PiledPieces). A link may name an index that no
/// object has; whoever builds the level refuses that link alone.
std::optional<Level> ParseLevel(std::string_view text, std::string& error);

/// The largest level document a peer accepts from another (the host's level, sent to every
/// client): a fraction of a file's cap, and still room for every object a file may hold.
inline constexpr size_t kMaxLevelDocumentBytes = 4u << 20;

/// Reads a level document that came from another peer: refused beyond
/// kMaxLevelDocumentBytes, else read as ParseLevel reads a file. Any bytes at all may come
/// in; nullopt with the reason in `error` for whatever is not a level.
std::optional<Level> ReadLevelDocument(std::span<const uint8_t> bytes, std::string& error);

/// The record with its values brought within the limits above: coordinates clamped, scale
/// magnitudes kept in [kMinLevelScale, kMaxLevelScale] with their sign, rotation in
/// [0, 360), colour channels in 0..1.
LevelObject WithinLevelLimits(LevelObject object);

/// A scale whose magnitudes lie in [kMinLevelScale, kMaxLevelScale], signs kept.
engine::Vec2 WithinScaleLimits(engine::Vec2 scale);

}  // namespace vendle

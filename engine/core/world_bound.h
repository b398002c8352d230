#pragma once

namespace engine {

/// How far from the origin, along either axis, anything in play may be (metres): a level
/// file's coordinates are brought within it and a position beyond it is refused at the wire.
inline constexpr float kWorldBound = 10000;

}  // namespace engine

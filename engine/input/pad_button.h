#pragma once

namespace engine {

/// Buttons of a game controller, named as on an Xbox pad; the right trigger counts as a button
/// once pulled past half way.
enum class PadButton {
  kA, kB, kX, kY,
  kLeftShoulder, kRightShoulder, kRightTrigger,
  kStart, kBack,
  kDpadUp, kDpadDown, kDpadLeft, kDpadRight,
  kCount
};

}  // namespace engine

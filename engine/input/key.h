#pragma once

namespace engine {

/// Keyboard keys the game and its widgets use (layout-independent physical keys).
enum class Key {
  kUnknown,
  kA, kB, kC, kD, kE, kF, kG, kH, kI, kJ, kK, kL, kM,
  kN, kO, kP, kQ, kR, kS, kT, kU, kV, kW, kX, kY, kZ,
  k0, k1, k2, k3, k4, k5, k6, k7, k8, k9,
  kLeft, kRight, kUp, kDown,
  kSpace, kReturn, kEscape, kBackspace, kDelete, kTab, kHome, kEnd,
  kLeftShift, kRightShift, kLeftControl, kRightControl, kLeftAlt, kRightAlt,
  kF1, kF2, kF3, kF4, kF5, kF6, kF7, kF8, kF9, kF10, kF11, kF12,
  kCount
};

}  // namespace engine

#pragma once

#include <cstdint>

namespace engine {

/// The World's clocks. The World advances them; game code reads them and may set timeScale
/// and fixedDeltaTime.
struct Time {
  /// Scaled game clock in seconds since the World started; stands still at timeScale 0.
  double time = 0;
  double unscaledTime = 0;
  /// Length of the last frame in scaled seconds; inside FixedUpdate, the fixed step.
  float deltaTime = 0;
  float unscaledDeltaTime = 0;
  /// Length of the last frame as the caller measured it, before the maximumDeltaTime clamp:
  /// a stall shows here in full.
  float unclampedDeltaTime = 0;
  float fixedDeltaTime = 0.02f;
  float timeScale = 1;
  /// A frame longer than this (a stall, a debugger) advances the game by this much only.
  float maximumDeltaTime = 0.25f;
  /// Scaled time at the start of the current fixed step.
  double fixedTime = 0;
  uint64_t frameCount = 0;
  bool inFixedStep = false;
};

}  // namespace engine

#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

namespace vendle {

/// The figures of the network overlay.
struct OverlayFigures {
  float fps = 0;
  float frameMs = 0;
  /// The round trip to the host; none on the host itself or outside a session.
  std::optional<float> pingMs;
  float bytesInPerSecond = 0;
  float bytesOutPerSecond = 0;
  int players = 0;
  /// The host's physics step; none outside a level.
  std::optional<float> hostStepMs;
};

/// The overlay's lines.
std::string OverlayText(const OverlayFigures& figures);

/// The network overlay (F3, or the setting): frames per second and frame time, ping, bytes a
/// second in and out, players and the host's physics step. Rates are measured over windows of
/// kWindowSeconds of unscaled time, so a paused game still shows them.
class NetworkOverlay final : public engine::Component {
 public:
  static constexpr double kWindowSeconds = 1;

  engine::Ref<engine::GameObject> panel;
  engine::Ref<engine::Text> text;

  const OverlayFigures& figures() const { return figures_; }

  void Update() override;

 private:
  void Measure();

  OverlayFigures figures_;
  double windowStart_ = -1;
  int frames_ = 0;
  uint64_t bytesInAtStart_ = 0;
  uint64_t bytesOutAtStart_ = 0;
};

}  // namespace vendle

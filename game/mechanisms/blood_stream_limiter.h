#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {
class ParticleSystem;
}

namespace vendle {

/// Removes a blood stream's object 6 seconds after its effect first plays; an effect that
/// never plays stays.
class BloodStreamLimiter final : public engine::Component {
 public:
  static constexpr float kLifeSeconds = 6;

  engine::Ref<engine::ParticleSystem> ps;
  bool called = false;

  void Start() override;
  void FixedUpdate() override;
};

}  // namespace vendle

#pragma once

#include <vector>

#include "engine/core/ref.h"
#include "engine/core/transform.h"
#include "engine/net/network_behaviour.h"

namespace vendle {

class HinjeJointSpawner;

/// Moves a ship's objects along the world's x axis while its wheel turns (on the server,
/// every physics step, by the wheel's turn in that step); clients see them through the
/// objects' own replication. An object with a moving body glides along its course, so that
/// it carries whoever stands on it and is not pushed off its height by their weight.
class ShipSteering final : public engine::NetworkBehaviour {
 public:
  std::vector<engine::Ref<engine::Transform>> move;
  engine::Ref<HinjeJointSpawner> hinje;
  /// Metres sailed per degree the wheel turns.
  float speed = 0;

  void FixedUpdate() override;

 private:
  void PlotCourse();

  /// Where each object of `move` is meant to be; taken from the objects at first use.
  std::vector<engine::Vec3> course_;
};

}  // namespace vendle

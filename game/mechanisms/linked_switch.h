#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace vendle {

class Logic;
class LogicOutput;
class LevelSwitchable;

/// A link from a signal to a switchable mechanism, made when a level is built from its file:
/// on the server, the switchable is on exactly while its source (a button, lever or clock, or
/// a gate) is. Clients follow the switchable's own replicated `active`.
class LinkedSwitch final : public engine::Component {
 public:
  engine::Ref<LogicOutput> output;
  engine::Ref<Logic> gate;
  engine::Ref<LevelSwitchable> target;

  void FixedUpdate() override;
};

}  // namespace vendle

#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "game/common/sounds.h"

namespace vendle {

class LevelSwitchable;
class LogicOutput;

/// The sound of a mechanism on its object: a click when a button's or lever's value turns, a
/// door's slide when it is switched, or, with `whileOn`, a fan's hum again and again while it
/// is switched on. It listens on every peer to the state they all share.
class SwitchSound final : public engine::Component {
 public:
  Sound sound = Sound::kButtonClick;
  bool whileOn = false;

  void Start() override;
  void Update() override;

 private:
  bool State() const;

  engine::Ref<LogicOutput> output_;
  engine::Ref<LevelSwitchable> switchable_;
  bool last_ = false;
  double nextHum_ = 0;
};

}  // namespace vendle

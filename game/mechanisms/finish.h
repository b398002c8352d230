#pragma once

#include <string>

#include "engine/net/network_behaviour.h"

namespace vendle {

/// The goal of a level: on the server, the first limb of a living player's figure to reach
/// it moves every peer to `nextScene`. It records no time and leaves the current level as it
/// was.
class Finish final : public engine::NetworkBehaviour {
 public:
  std::string nextScene;

  void OnTriggerEnter2D(engine::Collider2D& other) override;

 private:
  bool reached_ = false;  // the scene change is asked for once
};

}  // namespace vendle

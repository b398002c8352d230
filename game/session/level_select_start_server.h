#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "game/common/level_info.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

namespace vendle {

/// One entry of the level or arena list: hosts its level when clicked.
class LevelSelectStartServer final : public engine::Component {
 public:
  LevelInfo level;
  /// The best-time badge: shown for levels, hidden for arenas.
  engine::Ref<engine::GameObject> best;
  engine::Ref<engine::Text> id;
  /// The level's display name, under its number; empty for arenas, whose id is their name.
  engine::Ref<engine::Text> title;
  engine::Ref<engine::Text> record;

  void StartServerOnLevel();
};

}  // namespace vendle

#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {
class Panel;
class Text;
}  // namespace engine

namespace vendle {

/// Shows the name of the level being played when its scene starts: its number ("Level 3", for
/// a catalogue level) over the level's display name, for `holdSeconds` of game time, then fades
/// both out over `fadeSeconds` and switches its object off. Everything shown is taken from
/// the current level, so every peer shows the same banner.
class LevelBanner final : public engine::Component {
 public:
  engine::Ref<engine::Text> caption;
  engine::Ref<engine::Text> title;
  /// The plate behind both, faded with them.
  engine::Ref<engine::Panel> plate;
  float holdSeconds = 3;
  float fadeSeconds = 1;

  void Start() override;
  void Update() override;

 private:
  /// How much of the banner shows `seconds` after the scene started: 1 while it holds, then
  /// down to 0 at the end of the fade.
  float Opacity(double seconds) const;

  double shownAt_ = 0;
  float captionAlpha_ = 1;
  float titleAlpha_ = 1;
  float plateAlpha_ = 1;
};

}  // namespace vendle

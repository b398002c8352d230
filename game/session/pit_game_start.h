#pragma once

#include "engine/core/component.h"
#include "engine/core/prefs.h"

namespace vendle {

/// The end pit of a catalogue level: a figure's pelvis falling in records the run's best
/// time on every peer that sees it, and the host moves the session on to the next level,
/// once: trigger events still reach a switched-off component.
class PitGameStart final : public engine::Component {
 public:
  void Start() override;
  void OnTriggerEnter2D(engine::Collider2D& other) override;

 private:
  // The level this pit ends, taken when its scene starts: the host may already have named
  // the next one before this scene goes.
  int levelIndex_ = -1;
  bool teams_ = false;
  bool movedOn_ = false;
};

/// Stores `elapsed` as the best time of catalogue level `index` when it beats the stored one
/// (or none is stored); true when it was stored.
bool RecordBestTime(engine::Prefs& prefs, int index, float elapsed);

}  // namespace vendle

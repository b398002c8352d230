#pragma once

#include "engine/core/component.h"
#include "engine/core/prefs.h"

namespace vendle {

/// The end pit of a catalogue level: the first figure's pelvis falling in ends the run on every
/// peer that sees it, records the best time and shows the results, where the host chooses what
/// comes next.
class PitGameStart final : public engine::Component {
 public:
  void Start() override;
  void OnTriggerEnter2D(engine::Collider2D& other) override;

 private:
  // The level this pit ends, taken when its scene starts: the host may already have named
  // the next one before this scene goes.
  int levelIndex_ = -1;
  bool teams_ = false;
  bool finished_ = false;
};

/// Stores `elapsed` as the best time of catalogue level `index` when it beats the stored one
/// (or none is stored); true when it was stored.
bool RecordBestTime(engine::Prefs& prefs, int index, float elapsed);

}  // namespace vendle

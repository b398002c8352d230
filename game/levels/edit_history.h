#pragma once

#include <cstddef>
#include <deque>
#include <optional>

#include "game/levels/level_piece.h"

namespace vendle {

/// Undo and redo over whole-level states: each recorded edit keeps the state before it, at
/// most kDepth steps back. A new edit after some undos drops the redo states.
class EditHistory {
 public:
  static constexpr size_t kDepth = 100;

  /// Starts over from this state with nothing to undo or redo.
  void Reset(LevelState current);
  /// The level became `now`; false (nothing recorded) when it equals the current state.
  bool Record(LevelState now);
  /// The state before the last edit, which becomes current; nullopt when there is none.
  std::optional<LevelState> Undo();
  /// The state the last undo left, which becomes current again; nullopt when there is none.
  std::optional<LevelState> Redo();

  const LevelState& current() const { return current_; }
  size_t undoCount() const { return undo_.size(); }
  size_t redoCount() const { return redo_.size(); }

 private:
  LevelState current_;
  std::deque<LevelState> undo_;
  std::deque<LevelState> redo_;
};

}  // namespace vendle

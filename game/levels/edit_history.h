#pragma once

#include <cstddef>
#include <deque>
#include <optional>

#include "game/levels/level.h"

namespace vendle {

/// Undo and redo over whole-level states: each recorded edit keeps the state before it, at
/// most kDepth steps back. A new edit after some undos drops the redo states.
class EditHistory {
 public:
  static constexpr size_t kDepth = 100;

  /// Starts over from this state with nothing to undo or redo.
  void Reset(Level current);
  /// The level became `now`; false (nothing recorded) when it equals the current state.
  bool Record(Level now);
  /// The state before the last edit, which becomes current; nullopt when there is none.
  std::optional<Level> Undo();
  /// The state the last undo left, which becomes current again; nullopt when there is none.
  std::optional<Level> Redo();

  const Level& current() const { return current_; }
  size_t undoCount() const { return undo_.size(); }
  size_t redoCount() const { return redo_.size(); }

 private:
  Level current_;
  std::deque<Level> undo_;
  std::deque<Level> redo_;
};

}  // namespace vendle

/*
 * Moves whole level states between two stacks around one current state, so a step back or forward
 * swaps states and replays no edits.
 */
#include "game/levels/edit_history.h"

#include <utility>

namespace vendle {

void EditHistory::Reset(LevelState current) {
  current_ = std::move(current);
  undo_.clear();
  redo_.clear();
}

bool EditHistory::Record(LevelState now) {
  if (now == current_) return false;
  undo_.push_back(std::exchange(current_, std::move(now)));
  // The oldest state goes first: after 101 edits in a row, the first can no longer be undone.
  if (undo_.size() > kDepth) undo_.pop_front();
  redo_.clear();
  return true;
}

std::optional<LevelState> EditHistory::Undo() {
  if (undo_.empty()) return std::nullopt;
  redo_.push_back(std::exchange(current_, std::move(undo_.back())));
  undo_.pop_back();
  return current_;
}

std::optional<LevelState> EditHistory::Redo() {
  if (redo_.empty()) return std::nullopt;
  undo_.push_back(std::exchange(current_, std::move(redo_.back())));
  redo_.pop_back();
  return current_;
}

}  // namespace vendle

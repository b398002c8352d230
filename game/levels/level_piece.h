#pragma once

#include <cstdint>
#include <vector>

#include "game/levels/level.h"

namespace vendle {

/// The editor's name for one placed piece. It stays the same through moves, undo and redo
/// and is never given to another piece while the editor runs; kNone names nothing.
enum class PieceId : uint32_t { kNone = 0 };

/// A placed piece as the document keeps it: its id and its record.
struct Piece {
  PieceId id = PieceId::kNone;
  LevelObject record;

  bool operator==(const Piece&) const = default;
};

/// Every piece of a level in the level root's child order: one state of the document.
using PieceList = std::vector<Piece>;

}  // namespace vendle

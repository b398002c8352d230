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

/// Every piece of a level in the level root's child order.
using PieceList = std::vector<Piece>;

/// A link as the editor keeps it: the piece whose input number `input` it feeds and the
/// piece whose signal it takes.
struct PieceLink {
  PieceId target = PieceId::kNone;
  uint32_t input = 0;
  PieceId source = PieceId::kNone;

  bool operator==(const PieceLink&) const = default;
};

/// One state of the document: its pieces and the links between them.
struct LevelState {
  PieceList pieces;
  std::vector<PieceLink> links{};

  bool operator==(const LevelState&) const = default;
};

}  // namespace vendle

#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "game/levels/level.h"

namespace vendle {

/// Reads level text in one pass, straight into the records (no document tree is built, so a
/// file of many objects costs little memory). See ParseLevel for what it accepts.
std::optional<Level> ReadLevelText(std::string_view text, std::string& error);

}  // namespace vendle

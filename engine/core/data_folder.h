#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace engine {

/// The persistent data folder: $VENDLE_DATA_DIR, else $XDG_DATA_HOME/vendle,
/// else ~/.local/share/vendle.
std::filesystem::path DefaultDataFolder();

/// Reads a whole file; nullopt when it cannot be read.
std::optional<std::string> ReadWholeFile(const std::filesystem::path& path);

/// Writes a whole file atomically (a temporary file next to it, then a rename), creating the
/// folder if needed. False when it could not be written; the old file is then untouched.
bool WriteWholeFileAtomically(const std::filesystem::path& path, const std::string& contents);

}  // namespace engine

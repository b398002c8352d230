#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

namespace engine {

/// The persistent data folder: $VENDLE_DATA_DIR, else $XDG_DATA_HOME/vendle,
/// else ~/.local/share/vendle.
std::filesystem::path DefaultDataFolder();

/// Reads a whole regular file of at most `maxBytes` (a link is followed). nullopt, with the
/// reason in `error`, when the file is missing or unreadable, is no regular file (a folder,
/// a pipe, a device such as /dev/zero) or is larger; it never waits on a pipe.
std::optional<std::string> ReadRegularFile(const std::filesystem::path& path, size_t maxBytes,
                                           std::string& error);

/// Writes a whole file atomically (a temporary file next to it, written to the disk, then a
/// rename), creating the folder if needed. False, with the cause in `error` (such as
/// "Permission denied", "No space left on device", "Not a directory"), when it could not be
/// written; the old file is then untouched.
bool WriteWholeFileAtomically(const std::filesystem::path& path, const std::string& contents,
                              std::string& error);

}  // namespace engine

#pragma once

#include <optional>
#include <string>
#include <vector>

namespace app {

/// The command line of `vendle`.
struct Options {
  bool help = false;
  bool listLevels = false;  // print the catalogue, one entry a line, then quit
  bool headless = false;
  std::string scene;           // empty: the boot scene (build index 0)
  std::string screenshotFile;  // with screenshotFrame: write that frame as PNG, then quit
  int screenshotFrame = 60;
  float quitAfterSeconds = -1;  // < 0: run until the window closes
  std::string dataDir;          // empty: the default persistent data folder
  int windowWidth = 1280;
  int windowHeight = 720;
  bool windowSizeGiven = false;  // --window: this size, not the remembered one
  bool host = false;             // host a catalogue level, arena or saved level through the lobby
  std::string level;             // with host: the catalogue entry (empty: the first arena)
  std::string levelFile;         // with host: a saved level file to host instead
  int port = 7777;               // the port a host listens on (0 picks a free one)
  int discoveryPort = -1;        // < 0: the discovery component's own (0 picks a free one)
  float startAfterSeconds = -1;  // >= 0: the host presses the lobby's start after this long
  std::string joinAddress;       // with joinPort: join the host there
  int joinPort = 0;
  bool joinLan = false;                 // join the first host the LAN search lists
  std::optional<std::string> nickname;  // stored as the nickname before anything starts
  std::string dumpStateFile;            // on exit, a JSON snapshot of this peer
  int quitWhenBodies = 0;               // > 0: quit once this many players have bodies in a level
  std::string playInputFile;            // a script of input events replayed against the game clock
  std::string recordInputFile;          // the input events of this run, written as such a script
  bool stampSyncs = false;              // follow syncs with the steady clock (see SyncStamp)
};

/// Parses argv (without the program name); on a bad argument returns nullopt and fills
/// `error`.
std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string& error);

/// The text printed by --help.
std::string UsageText();

}  // namespace app

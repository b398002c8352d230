#pragma once

#include <optional>
#include <string>
#include <vector>

namespace app {

/// The command line of `vendle`.
struct Options {
  bool help = false;
  bool headless = false;
  std::string scene;           // empty: the first registered scene
  std::string screenshotFile;  // with screenshotFrame: write that frame as PNG, then quit
  int screenshotFrame = 60;
  float quitAfterSeconds = -1;  // < 0: run until the window closes
  std::string dataDir;          // empty: the default persistent data folder
  int windowWidth = 1280;
  int windowHeight = 720;
  bool host = false;        // host a session straight into the arena
  int port = 7777;          // the port a host listens on
  std::string joinAddress;  // with joinPort: join the host there
  int joinPort = 0;
  std::optional<std::string> nickname;  // stored as the nickname before anything starts
  std::string dumpStateFile;            // on exit, a JSON snapshot of this peer's players
};

/// Parses argv; on a bad argument returns nullopt and fills `error`.
std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string& error);

/// The text printed by --help.
std::string UsageText();

}  // namespace app

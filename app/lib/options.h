#pragma once

#include <optional>
#include <string>
#include <vector>

namespace app {

/// The command line of `vendle`.
struct Options {
  bool help = false;
  bool headless = false;
  std::string scene;             // empty: the first registered scene
  std::string screenshotFile;    // with screenshotFrame: write that frame as PNG, then quit
  int screenshotFrame = 60;
  float quitAfterSeconds = -1;   // < 0: run until the window closes
  std::string dataDir;           // empty: the default persistent data folder
  int windowWidth = 1280;
  int windowHeight = 720;
};

/// Parses argv; on a bad argument returns nullopt and fills `error`.
std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string& error);

/// The text printed by --help.
std::string UsageText();

}  // namespace app

#pragma once

namespace app {

/// Runs the game with the given command line; returns the process exit code.
int Run(int argc, char** argv);

}  // namespace app

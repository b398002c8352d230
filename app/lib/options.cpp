/*
 * Turns the command line into one Options value and prints the help text from the same
 * declarations, so the two cannot drift apart. Describe binds each option to a field, and the
 * parser then fills the fields and runs the checks while it parses. The texts of --window and
 * --join land in plain strings first, because each of them sets more than one field; ParseOptions
 * splits them once parsing has succeeded. A bad argument therefore never yields a partly filled
 * result, only an error text.
 */
#include "app/lib/options.h"

#include <CLI/CLI.hpp>
#include <cstdio>

#include "game/session/main_menu.h"
#include "game/session/server_address.h"

namespace app {

namespace {

// "WxH" with both sides at least one pixel.
std::string CheckWindowSize(const std::string& text) {
  // The fourth conversion exists to catch trailing text: "1280x720" fills three values and passes,
  // "1280x720p" fills four and "1280" only one, so both are refused.
  int width = 0, height = 0;
  char x = 0, rest = 0;
  if (std::sscanf(text.c_str(), "%d%c%d%c", &width, &x, &height, &rest) != 3 || x != 'x' ||
      width <= 0 || height <= 0) {
    return "needs a size such as 1280x720";
  }
  // CLI11 reads an empty string from a check as success and any other text as the reason for
  // refusing the argument.
  return {};
}

// "lan", or "ADDR:PORT" with the port spelt out.
std::string CheckJoin(const std::string& text) {
  vendle::ServerAddress server;
  if (text == "lan") return {};
  // The colon is demanded here, whatever ParseServerAddress itself accepts, so a bare address is
  // refused instead of being joined on a port nobody typed.
  if (text.find(':') == std::string::npos || !vendle::ParseServerAddress(text, server)) {
    return "needs an address and port such as 127.0.0.1:7777, or lan";
  }
  return {};
}

// The nickname rule of the nickname dialog.
std::string CheckNickname(const std::string& text) {
  if (!vendle::NicknameConfirmable(text)) return "needs a nickname of 1 to 29 characters";
  return {};
}

// Builds the parser around `options`; `join` and `window` receive the raw texts.
void Describe(CLI::App& cli, Options& options, std::string& join, std::string& window) {
  // The parser keeps references to `options`, `join` and `window`, so all three must outlive the
  // parse.
  cli.set_help_flag("-h,--help", "show this text");
  cli.add_flag("--headless", options.headless, "run without a window");
  cli.add_flag("--list-levels", options.listLevels,
               "print the catalogue: position, level or arena, scene name, teams or solo");
  cli.add_option("--scene", options.scene, "start in the named scene (default: the title screen)");
  cli.add_option("--screenshot", options.screenshotFile,
                 "write frame N (see --frames) as a PNG file, then quit");
  cli.add_option("--frames", options.screenshotFrame,
                 "the frame --screenshot captures (default 60)")
      ->check(CLI::Range(1, 1 << 30));
  // Negative values are refused, which keeps the default of -1 free to mean "not given"; 0 is a
  // real setting and ends the run before its first tick.
  cli.add_option("--quit-after", options.quitAfterSeconds, "quit after this many seconds")
      ->check(CLI::NonNegativeNumber);
  cli.add_option("--data-dir", options.dataDir, "keep saved data (preferences, levels) in DIR");
  cli.add_option("--window", window, "window size in pixels (default 1280x720)")
      ->check(CheckWindowSize);
  // The pointers are kept because needs() and excludes() name other options by pointer. An
  // exclusion works both ways, so --level and --level-file clash in either order.
  auto* host = cli.add_flag("--host", options.host,
                            "host a catalogue level or arena (see --level) through the lobby");
  auto* level = cli.add_option("--level", options.level,
                                "with --host: the level or arena by its scene name (default: "
                                "the first arena)")
                     ->needs(host);
  cli.add_option("--level-file", options.levelFile,
                 "with --host: host the saved level FILE (a level editor's .json file)")
      ->needs(host)
      ->excludes(level);
  cli.add_option("--port", options.port, "the port a host listens on (default 7777, 0: any free)")
      ->check(CLI::Range(0, 65535));
  // The range keeps the later narrowing to uint16_t in SessionDirector::Configure lossless, and -1
  // stays the mark for "not given".
  cli.add_option("--discovery-port", options.discoveryPort,
                 "the LAN search's UDP port (default 47777, 0: any free one for a host)")
      ->check(CLI::Range(0, 65535));
  cli.add_option("--start-after", options.startAfterSeconds,
                 "the host presses the lobby's start after this many seconds")
      ->check(CLI::NonNegativeNumber);
  cli.add_option("--join", join, "join the session at ADDR:PORT, or the first one found on the LAN")
      ->check(CheckJoin)
      ->excludes(host);
  cli.add_option("--nickname", options.nickname,
                 "store NAME (1 to 29 characters) as the player's nickname")
      ->check(CheckNickname);
  cli.add_option("--dump-state", options.dumpStateFile,
                 "on exit and on the signal USR1, write this peer's state to FILE as JSON");
  cli.add_option("--quit-when-bodies", options.quitWhenBodies,
                 "quit once this many players have a body and a name in a level")
      ->check(CLI::Range(1, 1 << 16));
  cli.add_option("--play-input", options.playInputFile, "replay the input events of FILE")
      ->check(CLI::ExistingFile);
  cli.add_option("--record-input", options.recordInputFile,
                 "write this run's input events to FILE");
  cli.add_flag("--stamp-syncs", options.stampSyncs,
               "follow syncs with this machine's clock, so its other peers measure their delay");
}

// CheckJoin has already refused malformed text, so what arrives is "lan", an address with a port,
// or nothing. Without --join both ways of joining stay off.
void ApplyJoin(const std::string& join, Options& options) {
  if (join == "lan") {
    options.joinLan = true;
    return;
  }
  vendle::ServerAddress server;
  if (!join.empty() && vendle::ParseServerAddress(join, server)) {
    options.joinAddress = server.address;
    options.joinPort = server.port;
  }
}

}  // namespace

std::string UsageText() {
  Options options;
  std::string join, window;
  CLI::App cli("Vendle: a physics stick-figure game for the LAN.", "vendle");
  Describe(cli, options, join, window);
  return cli.help();
}

std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string& error) {
  Options options;
  std::string join, window;
  CLI::App cli("Vendle: a physics stick-figure game for the LAN.", "vendle");
  Describe(cli, options, join, window);
  // CLI11 takes the arguments last first.
  std::vector<std::string> reversed(args.rbegin(), args.rend());
  // The help case must be caught first: CallForHelp derives from ParseError, and the other handler
  // would report a request for help as a bad argument.
  try {
    cli.parse(reversed);
  } catch (const CLI::CallForHelp&) {
    options.help = true;
    return options;
  } catch (const CLI::ParseError& failure) {
    error = failure.what();
    return std::nullopt;
  }
  // An empty text means --window was absent, and the defaults in Options stay. Otherwise the text
  // has passed CheckWindowSize, so both numbers are there to read.
  options.windowSizeGiven = !window.empty();
  if (options.windowSizeGiven)
    std::sscanf(window.c_str(), "%dx%d", &options.windowWidth, &options.windowHeight);
  ApplyJoin(join, options);
  return options;
}

}  // namespace app

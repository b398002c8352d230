#include "app/lib/options.h"

#include <charconv>
#include <cstdio>

namespace app {

namespace {

bool ParseNumber(const std::string& text, float& value) {
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc() && end == text.data() + text.size();
}

bool ParseNumber(const std::string& text, int& value) {
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc() && end == text.data() + text.size();
}

bool ParseSize(const std::string& text, int& width, int& height) {
  size_t x = text.find('x');
  if (x == std::string::npos) return false;
  return ParseNumber(text.substr(0, x), width) && ParseNumber(text.substr(x + 1), height) &&
         width > 0 && height > 0;
}

bool ParsePort(const std::string& text, int& port) {
  return ParseNumber(text, port) && port >= 0 && port <= 65535;
}

// "ADDR:PORT"; the address is whatever comes before the last colon.
bool ParseJoin(const std::string& text, std::string& address, int& port) {
  size_t colon = text.rfind(':');
  if (colon == std::string::npos || colon == 0) return false;
  address = text.substr(0, colon);
  return ParsePort(text.substr(colon + 1), port) && port > 0;
}

}  // namespace

std::string UsageText() {
  return "Usage: vendle [options]\n"
         "  --help                 show this text\n"
         "  --headless             run without a window\n"
         "  --scene NAME           start in the named scene\n"
         "  --screenshot FILE      write frame N (see --frames) as a PNG file, then quit\n"
         "  --frames N             the frame --screenshot captures (default 60)\n"
         "  --quit-after SECONDS   quit after this many seconds\n"
         "  --data-dir DIR         keep saved data (preferences, levels) in DIR\n"
         "  --window WxH           window size in pixels (default 1280x720)\n"
         "  --host                 host a session in the arena\n"
         "  --port P               the port --host listens on (default 7777)\n"
         "  --join ADDR:PORT       join the session hosted there\n"
         "  --nickname NAME        store NAME as the player's nickname\n"
         "  --dump-state FILE      on exit, write this peer's players to FILE as JSON\n";
}

std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string& error) {
  Options options;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    auto value = [&]() -> const std::string* {
      if (i + 1 >= args.size()) {
        error = arg + " needs a value";
        return nullptr;
      }
      return &args[++i];
    };
    const std::string* text = nullptr;
    if (arg == "--help" || arg == "-h") {
      options.help = true;
    } else if (arg == "--headless") {
      options.headless = true;
    } else if (arg == "--scene") {
      if (!(text = value())) return std::nullopt;
      options.scene = *text;
    } else if (arg == "--screenshot") {
      if (!(text = value())) return std::nullopt;
      options.screenshotFile = *text;
    } else if (arg == "--frames") {
      if (!(text = value())) return std::nullopt;
      if (!ParseNumber(*text, options.screenshotFrame) || options.screenshotFrame < 1) {
        error = "--frames needs a whole number of at least 1";
        return std::nullopt;
      }
    } else if (arg == "--quit-after") {
      if (!(text = value())) return std::nullopt;
      if (!ParseNumber(*text, options.quitAfterSeconds) || options.quitAfterSeconds < 0) {
        error = "--quit-after needs a number of seconds";
        return std::nullopt;
      }
    } else if (arg == "--data-dir") {
      if (!(text = value())) return std::nullopt;
      options.dataDir = *text;
    } else if (arg == "--window") {
      if (!(text = value())) return std::nullopt;
      if (!ParseSize(*text, options.windowWidth, options.windowHeight)) {
        error = "--window needs a size such as 1280x720";
        return std::nullopt;
      }
    } else if (arg == "--host") {
      options.host = true;
    } else if (arg == "--port") {
      if (!(text = value())) return std::nullopt;
      if (!ParsePort(*text, options.port)) {
        error = "--port needs a port number from 0 to 65535";
        return std::nullopt;
      }
    } else if (arg == "--join") {
      if (!(text = value())) return std::nullopt;
      if (!ParseJoin(*text, options.joinAddress, options.joinPort)) {
        error = "--join needs an address and port such as 127.0.0.1:7777";
        return std::nullopt;
      }
    } else if (arg == "--nickname") {
      if (!(text = value())) return std::nullopt;
      options.nickname = *text;
    } else if (arg == "--dump-state") {
      if (!(text = value())) return std::nullopt;
      options.dumpStateFile = *text;
    } else {
      error = "unknown option " + arg;
      return std::nullopt;
    }
  }
  if (options.host && !options.joinAddress.empty()) {
    error = "--host and --join cannot be used together";
    return std::nullopt;
  }
  return options;
}

}  // namespace app

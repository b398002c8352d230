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
         "  --window WxH           window size in pixels (default 1280x720)\n";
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
    } else {
      error = "unknown option " + arg;
      return std::nullopt;
    }
  }
  return options;
}

}  // namespace app

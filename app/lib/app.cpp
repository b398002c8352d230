#include "app/lib/app.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "app/lib/options.h"
#include "app/lib/session.h"
#include "content/content.h"
#include "content/levels/level_catalogue.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/input/input_script.h"
#include "engine/input/sdl_input.h"
#include "engine/render/null_renderer.h"
#include "engine/render/render_system.h"
#include "engine/render/sdl_renderer.h"
#include "engine/ui/ui_system.h"
#include "game/common/settings.h"
#include "game/common/sounds.h"
#include "game/player/player.h"
#include "game/player/sync_stamp.h"
#include "game/session/level_names.h"
#include "game/session/screen_notice.h"
#include "game/session/settings_menu.h"

namespace app {

namespace {

constexpr float kHeadlessFrameSeconds = 1.0f / 60.0f;
constexpr int kFallbackRefreshRate = 60;

std::string EnvironmentText(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

// VENDLE_ADS=off runs without ads; VENDLE_DISCOVERY_BROADCAST keeps discovery on an address.
engine::WorldSettings SettingsFor(const Options& options, bool headless) {
  engine::WorldSettings settings;
  if (!options.dataDir.empty()) settings.dataFolder = options.dataDir;
  settings.headless = headless;
  settings.adsEnabled = EnvironmentText("VENDLE_ADS") != "off";
  settings.discoveryBroadcast = EnvironmentText("VENDLE_DISCOVERY_BROADCAST");
  return settings;
}

std::string StartScene(engine::World& world, const Options& options) {
  if (!options.scene.empty()) return options.scene;
  std::optional<engine::Scene> boot = world.scenes().FindByIndex(0);
  return boot ? boot->name : std::string();
}

// The scripted input of --play-input and the recording of --record-input.
class InputScript {
 public:
  bool Load(const Options& options, std::string& error) {
    recordFile_ = options.recordInputFile;
    if (options.playInputFile.empty()) return true;
    if (!engine::ReadInputScriptFile(options.playInputFile, events_, error)) return false;
    std::stable_sort(events_.begin(), events_.end(),
                     [](const auto& a, const auto& b) { return a.time < b.time; });
    return true;
  }

  /// Hands the World every event that is due by its clock.
  void Play(engine::World& world, float windowHeight) {
    double now = world.time().unscaledTime;
    for (; next_ < events_.size() && events_[next_].time <= now; ++next_) {
      engine::ApplyInputEvent(world.Get<engine::Input>(), events_[next_], windowHeight);
    }
  }

  void Record(engine::InputEvent event, double now) {
    if (recordFile_.empty()) return;
    event.time = now;
    recorded_ += engine::FormatInputEvent(event) + "\n";
  }

  bool Save(std::string& error) const {
    if (recordFile_.empty()) return true;
    std::ofstream out(recordFile_, std::ios::trunc);
    out << "# vendle input: seconds, event\n" << recorded_;
    if (!out) error = "cannot write " + recordFile_;
    return static_cast<bool>(out);
  }

 private:
  std::vector<engine::InputEvent> events_;
  size_t next_ = 0;
  std::string recordFile_;
  std::string recorded_;
};

// VENDLE_HOLD_KEY=left|right|up|down:SECONDS holds that arrow key for the first seconds of
// game time, so scripted runs (screenshots, session checks) can move their figure.
struct HeldKey {
  engine::Key key = engine::Key::kUnknown;
  double seconds = 0;
};

HeldKey HeldKeyFromEnvironment() {
  const char* text = std::getenv("VENDLE_HOLD_KEY");
  if (!text) return {};
  std::string_view setting(text);
  size_t colon = setting.find(':');
  if (colon == std::string_view::npos) return {};
  std::string_view name = setting.substr(0, colon);
  HeldKey held;
  if (name == "left") held.key = engine::Key::kLeft;
  if (name == "right") held.key = engine::Key::kRight;
  if (name == "up") held.key = engine::Key::kUp;
  if (name == "down") held.key = engine::Key::kDown;
  held.seconds = std::atof(std::string(setting.substr(colon + 1)).c_str());
  return held;
}

void ApplyHeldKey(engine::World& world, const HeldKey& held) {
  if (held.key == engine::Key::kUnknown) return;
  world.Get<engine::Input>().SetKey(held.key, world.time().time < held.seconds);
}

// Set by the signal USR1; the next frame writes the state dump (the handler does nothing else).
volatile std::sig_atomic_t dumpAsked = 0;

void AskForDump(int) {
  dumpAsked = 1;
}

void DumpIfAsked(engine::World& world, const Options& options) {
  if (!dumpAsked) return;
  dumpAsked = 0;
  std::string error;
  if (!DumpState(world, options.dumpStateFile, error))
    std::fprintf(stderr, "vendle: %s\n", error.c_str());
}

// Ticks the World in real time at 60 frames a second until it quits or time runs out.
void RunHeadless(engine::World& world, const Options& options, SessionDirector& director,
                 InputScript& script) {
  const HeldKey held = HeldKeyFromEnvironment();
  using Clock = std::chrono::steady_clock;
  const auto started = Clock::now();
  auto last = started;
  const auto frame = std::chrono::duration<double>(kHeadlessFrameSeconds);
  while (!world.quitRequested()) {
    auto now = Clock::now();
    double elapsed = std::chrono::duration<double>(now - started).count();
    if (options.quitAfterSeconds >= 0 && elapsed >= options.quitAfterSeconds) break;
    ApplyHeldKey(world, held);
    director.BeforeFrame(world);
    DumpIfAsked(world, options);
    script.Play(world, static_cast<float>(options.windowHeight));
    world.Tick(std::chrono::duration<float>(now - last).count());
    last = now;
    std::this_thread::sleep_until(now + frame);
  }
}

// The SDL side of a windowed run; everything is released in reverse order.
struct Display {
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  bool vsync = false;
  int refreshRate = kFallbackRefreshRate;

  ~Display() {
    if (renderer) SDL_DestroyRenderer(renderer);
    if (window) SDL_DestroyWindow(window);
    IMG_Quit();
    TTF_Quit();
    SDL_Quit();
  }
};

bool Environment(const char* name) {
  return !EnvironmentText(name).empty();
}

// SDL falls back to its off-screen driver when there is no display; only a driver asked
// for by name (SDL_VIDEODRIVER=offscreen for screenshots without X) counts as a display.
bool HasDisplay() {
  if (Environment("SDL_VIDEODRIVER")) return true;
  if (!Environment("DISPLAY") && !Environment("WAYLAND_DISPLAY")) return false;
  const char* driver = SDL_GetCurrentVideoDriver();
  return driver && std::string_view(driver) != "offscreen" && std::string_view(driver) != "dummy";
}

// Opens the window, or returns null when there is no display to open it on.
std::unique_ptr<Display> OpenDisplay(const Options& options) {
  if (!Environment("SDL_VIDEODRIVER") && !Environment("DISPLAY") &&
      !Environment("WAYLAND_DISPLAY")) {
    return nullptr;
  }
  // Fingers arrive as touches and the mouse as the mouse, never one as the other.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER) != 0) {
    // No display; the controller subsystem alone is not worth a window-less run.
    SDL_Quit();
    return nullptr;
  }
  auto display = std::make_unique<Display>();
  if (!HasDisplay()) return nullptr;
  if (TTF_Init() != 0) std::fprintf(stderr, "vendle: text is off: %s\n", TTF_GetError());
  IMG_Init(IMG_INIT_PNG);
  display->window =
      SDL_CreateWindow("Vendle", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                       options.windowWidth, options.windowHeight, SDL_WINDOW_RESIZABLE);
  if (!display->window) return nullptr;
  // A screenshot is taken from the software renderer: the same pixels on every machine.
  Uint32 flags = options.screenshotFile.empty()
                     ? SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC
                     : SDL_RENDERER_SOFTWARE;
  display->renderer = SDL_CreateRenderer(display->window, -1, flags);
  if (!display->renderer)
    display->renderer = SDL_CreateRenderer(display->window, -1, SDL_RENDERER_SOFTWARE);
  if (!display->renderer) return nullptr;
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(display->renderer, &info) == 0) {
    display->vsync = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
  }
  SDL_DisplayMode mode;
  if (SDL_GetCurrentDisplayMode(0, &mode) == 0 && mode.refresh_rate > 0)
    display->refreshRate = mode.refresh_rate;
  SDL_StartTextInput();
  return display;
}

bool IsFullscreen(SDL_Window* window) {
  return (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

// Puts the player's window settings into effect where they differ from the window's.
void ApplyDisplaySettings(Display& display, const vendle::Settings& settings) {
  if (settings.fullscreen != IsFullscreen(display.window)) {
    SDL_SetWindowFullscreen(display.window, settings.fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
  }
  if (settings.vsync != display.vsync &&
      SDL_RenderSetVSync(display.renderer, settings.vsync ? 1 : 0) == 0) {
    display.vsync = settings.vsync;
  }
}

// Hands the frame's SDL events to the World's input; false once the window is closed. F11
// switches fullscreen; with `remember`, a windowed size the player makes is kept. A screenshot
// run (`capturing`) keeps the window it opened with.
bool PumpEvents(engine::World& world, Display& display, engine::SdlInputFeed& feed, bool capturing,
                bool remember) {
  engine::Input& input = world.Get<engine::Input>();
  vendle::Settings& settings = vendle::Settings::Of(world);
  int width = 0, height = 0;
  SDL_GetRendererOutputSize(display.renderer, &width, &height);
  SDL_Event event;
  bool open = true;
  while (SDL_PollEvent(&event)) {
    if (event.type == SDL_QUIT) open = false;
    if (event.type == SDL_KEYDOWN && event.key.keysym.scancode == SDL_SCANCODE_F11 &&
        !event.key.repeat) {
      settings.fullscreen = !settings.fullscreen;
      vendle::Settings::Save(world);
    }
    if (remember && event.type == SDL_WINDOWEVENT &&
        event.window.event == SDL_WINDOWEVENT_RESIZED && !IsFullscreen(display.window)) {
      settings.windowWidth = event.window.data1;
      settings.windowHeight = event.window.data2;
      vendle::Settings::Save(world);
    }
    feed.Feed(input, event, width, height);
  }
  feed.deadZone = settings.deadZone;
  feed.PollControllers(input);
  if (!capturing) ApplyDisplaySettings(display, settings);
  return open;
}

// The remembered window size, unless the command line names one or a screenshot is taken.
void RestoreWindowSize(engine::World& world, Display& display, const Options& options) {
  if (options.windowSizeGiven || !options.screenshotFile.empty()) return;
  const vendle::Settings& settings = vendle::Settings::Of(world);
  SDL_SetWindowSize(display.window, settings.windowWidth, settings.windowHeight);
  SDL_SetWindowPosition(display.window, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
}

// F12: the frame just drawn as a PNG in the data folder's "Screenshots", said on screen.
void TakeScreenshot(engine::World& world) {
  std::filesystem::path folder = world.dataFolder() / "Screenshots";
  std::error_code failed;
  std::filesystem::create_directories(folder, failed);
  std::time_t now = std::time(nullptr);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y-%m-%d-%H%M%S", std::localtime(&now));
  std::string name = std::string("vendle-") + stamp + ".png";
  for (int again = 2; std::filesystem::exists(folder / name); ++again) {
    name = std::string("vendle-") + stamp + "-" + std::to_string(again) + ".png";
  }
  std::string error;
  if (!failed && world.Get<engine::RenderSystem>().renderer().SavePng((folder / name).string(), error)) {
    vendle::ScreenNotice::Show(world, "Screenshot saved: Screenshots/" + name);
    world.log().Info("Screenshot written to " + (folder / name).string());
  } else {
    vendle::ScreenNotice::Show(world, "No screenshot: " + (failed ? failed.message() : error));
  }
}

int RunWindowed(engine::World& world, Display& display, const Options& options,
                SessionDirector& director, InputScript& script) {
  engine::Input& input = world.Get<engine::Input>();
  engine::RenderSystem& render = world.Get<engine::RenderSystem>();
  world.Get<engine::UISystem>();
  render.SetRenderer(std::make_unique<engine::SdlRenderer>(display.renderer));
  input.clipboardGetter = [] {
    char* text = SDL_GetClipboardText();
    std::string copy = text ? text : "";
    SDL_free(text);
    return copy;
  };
  vendle::OpenSound(world);
  world.Get<engine::UISystem>().onClick.Add(
      [&world] { vendle::PlayInterfaceSound(world, vendle::Sound::kMenuClick); });
  engine::SdlInputFeed feed;
  feed.record = [&](const engine::InputEvent& event) {
    script.Record(event, world.time().unscaledTime);
  };
  const HeldKey held = HeldKeyFromEnvironment();

  using Clock = std::chrono::steady_clock;
  const bool capturing = !options.screenshotFile.empty();
  RestoreWindowSize(world, display, options);
  const bool remember = !capturing && !options.windowSizeGiven;
  const auto started = Clock::now();
  const auto framePeriod = std::chrono::duration<double>(1.0 / display.refreshRate);
  auto last = started;
  int exitCode = 0;
  while (!world.quitRequested()) {
    auto now = Clock::now();
    if (options.quitAfterSeconds >= 0 &&
        std::chrono::duration<double>(now - started).count() >= options.quitAfterSeconds) {
      break;
    }
    if (!PumpEvents(world, display, feed, capturing, remember)) break;
    ApplyHeldKey(world, held);
    director.BeforeFrame(world);
    DumpIfAsked(world, options);
    int width = 0, height = 0;
    SDL_GetRendererOutputSize(display.renderer, &width, &height);
    script.Play(world, static_cast<float>(height));
    // A screenshot run advances exactly one display frame per frame, however fast it draws.
    float frame = capturing ? 1.0f / static_cast<float>(display.refreshRate)
                            : std::chrono::duration<float>(now - last).count();
    last = now;
    world.Tick(frame);
    if (capturing && world.time().frameCount >= static_cast<uint64_t>(options.screenshotFrame)) {
      std::string error;
      if (render.renderer().SavePng(options.screenshotFile, error)) {
        std::printf("Screenshot of frame %d written to %s\n", options.screenshotFrame,
                    options.screenshotFile.c_str());
      } else {
        std::fprintf(stderr, "vendle: screenshot failed: %s\n", error.c_str());
        exitCode = 1;
      }
      break;
    }
    if (input.GetKeyDown(engine::Key::kF12)) TakeScreenshot(world);
    render.renderer().Present();
    if (!display.vsync && !capturing) std::this_thread::sleep_until(now + framePeriod);
  }
  // Glyph textures belong to the SDL renderer: let them go before it does.
  render.SetRenderer(std::make_unique<engine::NullRenderer>());
  return exitCode;
}

}  // namespace

int Run(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  std::string error;
  auto options = ParseOptions(args, error);
  if (!options) {
    std::fprintf(stderr, "vendle: %s\n%s", error.c_str(), UsageText().c_str());
    return 2;
  }
  if (options->help) {
    std::printf("%s", UsageText().c_str());
    return 0;
  }
  if (!options->dumpStateFile.empty()) std::signal(SIGUSR1, AskForDump);

  if (options->listLevels) {
    engine::World world(SettingsFor(*options, true));
    content::Install(world);
    content::EnsureLevelManager(world);
    std::printf("%s", vendle::CatalogueListing(world).c_str());
    return 0;
  }

  std::unique_ptr<Display> display = options->headless ? nullptr : OpenDisplay(*options);
  engine::World world(SettingsFor(*options, display == nullptr));
  content::Install(world);
  vendle::ApplySettings(world);
  if (options->nickname) vendle::Player::SetMyNickname(world, *options->nickname);
  world.Get<vendle::SyncStamps>().send = options->stampSyncs;
  // `--host --scene NAME` hosts that scene, as `--host --level NAME` does.
  if (options->host && !options->scene.empty() && options->level.empty()) {
    options->level = options->scene;
    options->scene.clear();
  }
  std::string scene = StartScene(world, *options);
  if (!world.scenes().Has(scene)) {
    std::fprintf(stderr, "vendle: no scene named '%s'\n", scene.c_str());
    return 2;
  }
  InputScript script;
  if (!script.Load(*options, error)) {
    std::fprintf(stderr, "vendle: %s\n", error.c_str());
    return 2;
  }
  world.scenes().LoadScene(scene);
  // A title screen that nobody sees serves nobody: without a display and without a task the
  // game hosts the first arena for whoever joins.
  bool dedicated = !display && !options->host && options->joinAddress.empty() &&
                   !options->joinLan && options->scene.empty();
  SessionDirector director(*options, dedicated);
  int exitCode = 0;
  if (!display) {
    std::printf("No display: running headless.\n");
    std::fflush(stdout);
    if (!options->screenshotFile.empty()) {
      std::fprintf(stderr, "vendle: --screenshot needs a display\n");
      return 1;
    }
    RunHeadless(world, *options, director, script);
  } else {
    exitCode = RunWindowed(world, *display, *options, director, script);
  }
  if (director.exitCode() != 0) exitCode = director.exitCode();
  if (!options->dumpStateFile.empty() && !DumpState(world, options->dumpStateFile, error)) {
    std::fprintf(stderr, "vendle: %s\n", error.c_str());
    return 1;
  }
  if (!script.Save(error)) {
    std::fprintf(stderr, "vendle: %s\n", error.c_str());
    return 1;
  }
  return exitCode;
}

}  // namespace app

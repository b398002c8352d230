#include "app/lib/app.h"

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "app/lib/options.h"
#include "content/content.h"
#include "engine/core/world.h"

namespace app {

namespace {

constexpr float kHeadlessFrameSeconds = 1.0f / 60.0f;

engine::WorldSettings SettingsFor(const Options& options) {
  engine::WorldSettings settings;
  if (!options.dataDir.empty()) settings.dataFolder = options.dataDir;
  settings.headless = true;
  return settings;
}

std::string StartScene(engine::World& world, const Options& options) {
  if (!options.scene.empty()) return options.scene;
  auto scenes = world.scenes().scenes();
  return scenes.empty() ? std::string() : scenes.front().name;
}

// Ticks the World in real time at 60 frames a second until it quits or time runs out.
void RunHeadless(engine::World& world, const Options& options) {
  using Clock = std::chrono::steady_clock;
  const auto started = Clock::now();
  auto last = started;
  const auto frame = std::chrono::duration<double>(kHeadlessFrameSeconds);
  while (!world.quitRequested()) {
    auto now = Clock::now();
    double elapsed = std::chrono::duration<double>(now - started).count();
    if (options.quitAfterSeconds >= 0 && elapsed >= options.quitAfterSeconds) break;
    world.Tick(std::chrono::duration<float>(now - last).count());
    last = now;
    std::this_thread::sleep_until(now + frame);
  }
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

  engine::World world(SettingsFor(*options));
  content::Install(world);
  std::string scene = StartScene(world, *options);
  if (!world.scenes().Has(scene)) {
    std::fprintf(stderr, "vendle: no scene named '%s'\n", scene.c_str());
    return 2;
  }
  world.scenes().LoadScene(scene);
  std::printf("No display: running headless.\n");
  RunHeadless(world, *options);
  return 0;
}

}  // namespace app

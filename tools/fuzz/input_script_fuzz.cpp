// Feeds arbitrary bytes to the --play-input script reader and plays whatever it accepts into
// a World's input. Every accepted event writes a line that reads back to the same line.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/input/input_script.h"

namespace {

struct Setup {
  Setup() {
    settings.echoLog = false;
    world = std::make_unique<engine::World>(settings);
  }
  engine::WorldSettings settings;
  std::unique_ptr<engine::World> world;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Setup setup;
  engine::World& world = *setup.world;
  engine::World::Scope scope(world);
  std::vector<engine::InputEvent> events;
  std::string error;
  if (!engine::ParseInputScript(std::string_view(reinterpret_cast<const char*>(data), size),
                                events, error)) {
    if (error.empty()) std::abort();  // a refusal always names its line
    return 0;
  }
  engine::Input& input = world.Get<engine::Input>();
  for (const engine::InputEvent& event : events) {
    std::string line = engine::FormatInputEvent(event);
    std::vector<engine::InputEvent> again;
    if (!engine::ParseInputScript(line, again, error) || again.size() != 1) std::abort();
    if (engine::FormatInputEvent(again.front()) != line) std::abort();
    engine::ApplyInputEvent(input, event, 720);
  }
  world.Tick(1.0f / 60);
  world.log().Clear();
  return 0;
}

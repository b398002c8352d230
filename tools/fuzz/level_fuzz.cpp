// Feeds arbitrary bytes to the level file reader and builds whatever it accepts the way the
// editor loads a level: every entry spawned from "Level Prefabs", then a few physics steps.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include "content/content.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/physics/physics2d.h"
#include "game/levels/level.h"
#include "game/levels/level_objects.h"

namespace {

struct Setup {
  Setup() {
    settings.echoLog = false;
    world = std::make_unique<engine::World>(settings);
    content::Install(*world);
  }
  engine::WorldSettings settings;
  std::unique_ptr<engine::World> world;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Setup setup;
  engine::World& world = *setup.world;
  engine::World::Scope scope(world);
  std::string error;
  std::optional<vendle::Level> level =
      vendle::ParseLevel(std::string_view(reinterpret_cast<const char*>(data), size), error);
  if (!level) {
    if (error.empty()) std::abort();  // a refusal always says why
    return 0;
  }
  // Whatever was accepted saves to a file that reads back the same.
  std::string again;
  if (vendle::ParseLevel(vendle::SerializeLevel(*level), again) != level) std::abort();

  engine::GameObject& root = world.CreateObject("Level");
  for (const vendle::LevelObject& entry : level->levelObjects) {
    engine::GameObject* spawned = vendle::SpawnLevelObject(world, entry);
    if (!spawned) break;
    spawned->transform().SetParent(&root.transform(), true);
  }
  for (int step = 0; step < 3; ++step) world.Tick(0.02f);
  for (engine::Transform* child : root.transform().children()) {
    engine::Vec3 at = child->position();
    if (!std::isfinite(at.x) || !std::isfinite(at.y)) std::abort();
  }
  world.Destroy(root);
  world.Tick(0.02f);
  world.log().Clear();
  return 0;
}

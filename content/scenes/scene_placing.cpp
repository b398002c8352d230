/*
 * Turns a template path into a live object: the path is looked up in the world's resources and a
 * found template is instantiated at z 0.
 */
#include "content/scenes/scene_placing.h"

#include <string>

#include "engine/core/world.h"

namespace content {

engine::GameObject* Place(engine::World& world, const char* path, engine::Vec2 at) {
  const engine::Prefab* prefab = world.resources().Load(path);
  if (!prefab) {
    world.log().Error(std::string("No template '") + path + "'");
    return nullptr;
  }
  return &world.Instantiate(*prefab, {at.x, at.y, 0}, 0);
}

}  // namespace content

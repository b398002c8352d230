#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/net/placement.h"
#include "game/levels/level.h"

namespace engine {
class GameObject;
class Resources;
class SpriteRenderer;
class World;
struct Prefab;
}  // namespace engine

namespace vendle {

/// The resource folder of every template a level can hold (flat: no subfolders).
inline constexpr const char* kLevelPrefabFolder = "Level Prefabs";

/// The template name an object was made from: its name with every "(Clone)" removed.
std::string PrefabNameOf(const engine::GameObject& object);

/// Captures a scene object as a level record: its name without "(Clone)", world position,
/// local scale, rotation in [0, 360), the first colourable sprite's tint (opaque black
/// without one) and whether its body is dynamic.
LevelObject GameObjectToLevelObject(const engine::GameObject& object);

/// Builds a record's template as a new root object; nullptr (with a logged error) when no
/// template bears its name. Values beyond the level limits are brought within them. A
/// networked copy keeps its scale, body type and tint as its placement, for its spawn.
engine::GameObject* SpawnLevelObject(engine::World& world, const LevelObject& object);

/// Why the level cannot be built whole: the first record whose template does not exist
/// ("no template "Crate" in Level Prefabs", the name shortened), or nullopt.
std::optional<std::string> MissingTemplate(const engine::Resources& resources, const Level& level);

/// The template "Level Prefabs/<prefabName>", or nullptr.
const engine::Prefab* GetLevelObjectGameObject(const engine::Resources& resources,
                                               const LevelObject& object);

/// Every template of "Level Prefabs", in the order the resources list them.
std::vector<const engine::Prefab*> LevelPrefabs(const engine::Resources& resources);

/// The sprite renderers a tint applies to: the object's and its descendants', in hierarchy
/// order, except those on objects tagged "IgnoreColor".
std::vector<engine::SpriteRenderer*> ColorableSRs(const engine::GameObject& object);

/// Tints the colourable sprites: how a client's copy takes the tint its spawn brings
/// (NetworkClient::applyTint).
void TintColorableSprites(engine::GameObject& object, const engine::Tint& tint);

}  // namespace vendle

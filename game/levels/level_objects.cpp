/*
 * Converts between scene objects and level records. Capturing reads name, transform, tint and body
 * type from an object; spawning finds the template by name, brings the record within the level
 * limits, instantiates it and writes the same properties back. Both directions use ColorableSRs to
 * decide which sprites carry the tint, so a change to that filter affects what is saved as well as
 * what is shown.
 */
#include "game/levels/level_objects.h"

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "engine/core/world.h"
#include "engine/net/network_identity.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/render/sprite_renderer.h"
#include "game/levels/level_files.h"

namespace vendle {

namespace {

constexpr const char* kIgnoreColorTag = "IgnoreColor";
constexpr std::string_view kClone = "(Clone)";

}  // namespace

std::string PrefabNameOf(const engine::GameObject& object) {
  std::string name = object.name;
  // Repeats until no match is left, so a copy of a copy, "Crate(Clone)(Clone)", still gives
  // "Crate" and finds its template.
  for (size_t at; (at = name.find(kClone)) != std::string::npos;) name.erase(at, kClone.size());
  return name;
}

namespace {

std::string NoTemplate(const LevelObject& record) {
  return "no template \"" + ShownText(record.prefabName, kShownNameLength) + "\" in " +
         kLevelPrefabFolder;
}

// What a client's copy of a networked object needs to be placed as this record places it.
engine::Placement PlacementOf(const LevelObject& object, const engine::Rigidbody2D* body,
                              bool tinted) {
  engine::Placement placement;
  placement.scale = {object.scale.x, object.scale.y, 0};
  // Without a body, or without a colourable sprite below, the field keeps Placement's own default
  // instead of a made-up value.
  if (body) placement.bodyType = body->bodyType();
  if (tinted) {
    const engine::Color& c = object.color;
    placement.tint = engine::Tint{c.r, c.g, c.b, c.a};
  }
  return placement;
}

}  // namespace

LevelObject GameObjectToLevelObject(const engine::GameObject& object) {
  const engine::Transform& transform = object.transform();
  LevelObject captured;
  captured.prefabName = PrefabNameOf(object);
  captured.position = transform.position().xy();
  captured.scale = transform.localScale().xy();
  captured.rotation = engine::math::Wrap360(transform.rotation());
  std::vector<engine::SpriteRenderer*> sprites = ColorableSRs(object);
  captured.color = sprites.empty() ? engine::Color::Black() : sprites.front()->color;
  auto* body = object.GetComponent<engine::Rigidbody2D>();
  // A body that is present but not dynamic is recorded as false, exactly like no body, and
  // SpawnLevelObject then makes such a body static.
  captured.physics = body && body->bodyType() == engine::RigidbodyType2D::Dynamic;
  return captured;
}

const engine::Prefab* GetLevelObjectGameObject(const engine::Resources& resources,
                                               const LevelObject& object) {
  // The folder is flat: a name with a path separator names nothing in it.
  if (object.prefabName.empty() || object.prefabName.find('/') != std::string::npos) return nullptr;
  return resources.Load(std::string(kLevelPrefabFolder) + "/" + object.prefabName);
}

std::vector<const engine::Prefab*> LevelPrefabs(const engine::Resources& resources) {
  return resources.LoadAll(kLevelPrefabFolder);
}

std::optional<std::string> MissingTemplate(const engine::Resources& resources, const Level& level) {
  // Uses the same lookup as SpawnLevelObject, so a level that passes here does not fail there for
  // want of a template while the resources stay the same.
  for (const LevelObject& record : level.levelObjects) {
    if (!GetLevelObjectGameObject(resources, record)) return NoTemplate(record);
  }
  return std::nullopt;
}

engine::GameObject* SpawnLevelObject(engine::World& world, const LevelObject& record) {
  const engine::Prefab* prefab = GetLevelObjectGameObject(world.resources(), record);
  if (!prefab) {
    world.log().Error(NoTemplate(record));
    return nullptr;
  }
  // From here on the limited copy is used, so the transform, the sprites and the network placement
  // agree; the raw record could hold larger values.
  LevelObject object = WithinLevelLimits(record);
  engine::GameObject* spawned =
      &world.Instantiate(*prefab, {object.position.x, object.position.y, 0}, object.rotation,
                         {object.scale.x, object.scale.y, 0});
  // The record overrides whatever body type the template has; a template without a body ignores
  // the physics flag.
  if (auto* body = spawned->GetComponent<engine::Rigidbody2D>()) {
    body->SetBodyType(object.physics ? engine::RigidbodyType2D::Dynamic
                                     : engine::RigidbodyType2D::Static);
  }
  std::vector<engine::SpriteRenderer*> sprites = ColorableSRs(*spawned);
  for (engine::SpriteRenderer* sprite : sprites) sprite->color = object.color;
  // Has to follow SetBodyType, because PlacementOf reads the type back from the body. Filled in
  // any earlier, it would carry the template's type to clients.
  if (auto* identity = spawned->GetComponent<engine::NetworkIdentity>()) {
    identity->placement = PlacementOf(object, spawned->GetComponent<engine::Rigidbody2D>(),
                                      !sprites.empty());
  }
  return spawned;
}

void TintColorableSprites(engine::GameObject& object, const engine::Tint& tint) {
  for (engine::SpriteRenderer* sprite : ColorableSRs(object)) {
    sprite->color = {tint[0], tint[1], tint[2], tint[3]};
  }
}

std::vector<engine::SpriteRenderer*> ColorableSRs(const engine::GameObject& object) {
  std::vector<engine::SpriteRenderer*> sprites =
      object.GetComponentsInChildren<engine::SpriteRenderer>(true);
  // The tag is checked on the object holding the renderer, so tagging a parent does not exempt its
  // children.
  std::erase_if(sprites, [](engine::SpriteRenderer* sprite) {
    return sprite->gameObject().CompareTag(kIgnoreColorTag);
  });
  return sprites;
}

}  // namespace vendle

#include "game/levels/level_document.h"

#include <algorithm>
#include <memory>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/render/sprite_renderer.h"
#include "game/levels/level_objects.h"

namespace vendle {

namespace {

constexpr engine::Vec2 kDuplicateOffset{1, -1};

engine::Collider2D* FirstCollider(const engine::Rigidbody2D& body) {
  for (engine::Collider2D* collider : body.GetComponentsInChildren<engine::Collider2D>()) {
    if (collider->attachedRigidbody() == &body) return collider;
  }
  return nullptr;
}

engine::Rigidbody2D* BodyOf(engine::GameObject* object) {
  return object ? object->GetComponent<engine::Rigidbody2D>() : nullptr;
}

}  // namespace

LevelDocument::LevelDocument(engine::World& world)
    : world_(world), root_(world.CreateObject("Level").transform()) {}

// ---- the pieces ----

const LevelDocument::Entry* LevelDocument::Find(PieceId id) const {
  auto at = std::find_if(entries_.begin(), entries_.end(),
                         [id](const Entry& entry) { return entry.id == id; });
  return at == entries_.end() ? nullptr : &*at;
}

engine::GameObject* LevelDocument::Alive(const Entry& entry) {
  engine::GameObject* object = entry.object.get();
  return object && !object->destroyRequested() ? object : nullptr;
}

engine::GameObject* LevelDocument::ObjectOf(PieceId id) const {
  const Entry* entry = id == PieceId::kNone ? nullptr : Find(id);
  return entry ? Alive(*entry) : nullptr;
}

std::vector<PieceId> LevelDocument::pieces() const {
  std::vector<PieceId> ids;
  for (const Entry& entry : entries_) {
    if (Alive(entry)) ids.push_back(entry.id);
  }
  return ids;
}

size_t LevelDocument::pieceCount() const {
  return std::count_if(entries_.begin(), entries_.end(),
                       [](const Entry& entry) { return Alive(entry) != nullptr; });
}

PieceId LevelDocument::PieceOf(const engine::GameObject& part) const {
  for (const engine::Transform* at = &part.transform(); at && root_; at = at->parent()) {
    if (at->parent() != root_.get()) continue;
    for (const Entry& entry : entries_) {
      if (entry.object == &at->gameObject()) return Alive(entry) ? entry.id : PieceId::kNone;
    }
  }
  return PieceId::kNone;
}

std::optional<LevelObject> LevelDocument::Record(PieceId id) const {
  engine::GameObject* object = ObjectOf(id);
  if (!object) return std::nullopt;
  return GameObjectToLevelObject(*object);
}

bool LevelDocument::HasBody(PieceId id) const {
  return BodyOf(ObjectOf(id)) != nullptr;
}

bool LevelDocument::Tintable(PieceId id) const {
  engine::GameObject* object = ObjectOf(id);
  return object && !ColorableSRs(*object).empty();
}

std::optional<BodyMaterial> LevelDocument::Material(PieceId id) {
  engine::Rigidbody2D* body = BodyOf(ObjectOf(id));
  if (!body) return std::nullopt;
  BodyMaterial shown;
  if (!body->sharedMaterial()) {
    auto material = std::make_shared<engine::PhysicsMaterial2D>();
    material->friction = shown.friction;
    material->bounciness = shown.bounciness;
    body->SetSharedMaterial(std::move(material));
  }
  shown.friction = body->sharedMaterial()->friction;
  shown.bounciness = body->sharedMaterial()->bounciness;
  if (engine::Collider2D* collider = FirstCollider(*body)) shown.density = collider->density();
  return shown;
}

PieceList LevelDocument::Capture() const {
  PieceList captured;
  for (const Entry& entry : entries_) {
    if (engine::GameObject* object = Alive(entry))
      captured.push_back({entry.id, GameObjectToLevelObject(*object)});
  }
  return captured;
}

Level LevelDocument::CaptureLevel() const {
  Level level;
  for (Piece& piece : Capture()) level.levelObjects.push_back(std::move(piece.record));
  return level;
}

// ---- edits ----

PieceId LevelDocument::Attach(PieceId id, engine::GameObject* spawned) {
  if (!spawned || !root_) return PieceId::kNone;
  spawned->transform().SetParent(root_.get(), true);
  entries_.push_back({id, spawned});
  Edited();
  return id;
}

PieceId LevelDocument::Place(const engine::Prefab& prefab, engine::Vec2 at) {
  if (!root_) return PieceId::kNone;
  engine::GameObject& placed = world_.Instantiate(prefab, root_.get());
  placed.transform().SetPosition({at.x, at.y, 0});
  return Attach(NewId(), &placed);
}

PieceId LevelDocument::Duplicate(PieceId id) {
  std::optional<LevelObject> copy = Record(id);
  if (!copy) return PieceId::kNone;
  copy->position += kDuplicateOffset;
  return Attach(NewId(), SpawnLevelObject(world_, *copy));
}

void LevelDocument::Delete(PieceId id) {
  engine::GameObject* object = ObjectOf(id);
  if (!object) return;
  deleteHistory_.push_back({id, GameObjectToLevelObject(*object)});
  world_.Destroy(*object);
  std::erase_if(entries_, [id](const Entry& entry) { return entry.id == id; });
  Edited();
}

PieceId LevelDocument::Restore() {
  if (deleteHistory_.empty()) return PieceId::kNone;
  const Piece& last = deleteHistory_.back();
  PieceId id = ObjectOf(last.id) ? NewId() : last.id;
  id = Attach(id, SpawnLevelObject(world_, last.record));
  if (id != PieceId::kNone) deleteHistory_.pop_back();
  return id;
}

void LevelDocument::SetPosition(PieceId id, engine::Vec2 at) {
  engine::GameObject* object = ObjectOf(id);
  if (!object) return;
  object->transform().SetPosition(
      {engine::math::Clamp(at.x, -kMaxLevelCoordinate, kMaxLevelCoordinate),
       engine::math::Clamp(at.y, -kMaxLevelCoordinate, kMaxLevelCoordinate), 0});
  Edited();
}

void LevelDocument::SetRotation(PieceId id, float degrees) {
  engine::GameObject* object = ObjectOf(id);
  if (!object) return;
  object->transform().SetRotation(degrees);
  Edited();
}

void LevelDocument::SetScale(PieceId id, engine::Vec2 scale) {
  engine::GameObject* object = ObjectOf(id);
  if (!object) return;
  engine::Vec2 within = WithinScaleLimits(scale);
  object->transform().SetLocalScale({within.x, within.y, 0});
  Edited();
}

void LevelDocument::SetColor(PieceId id, engine::Color color) {
  engine::GameObject* object = ObjectOf(id);
  if (!object) return;
  for (engine::SpriteRenderer* sprite : ColorableSRs(*object)) sprite->color = color;
  Edited();
}

void LevelDocument::SetDynamic(PieceId id, bool dynamic) {
  engine::Rigidbody2D* body = BodyOf(ObjectOf(id));
  if (!body) return;
  body->SetBodyType(dynamic ? engine::RigidbodyType2D::Dynamic : engine::RigidbodyType2D::Static);
  Edited();
}

void LevelDocument::SetMaterial(PieceId id, const BodyMaterial& material) {
  engine::Rigidbody2D* body = BodyOf(ObjectOf(id));
  if (!body) return;
  auto surface = std::make_shared<engine::PhysicsMaterial2D>();
  surface->friction = std::max(0.0f, material.friction);
  surface->bounciness = std::max(0.0f, material.bounciness);
  if (engine::Collider2D* collider = FirstCollider(*body))
    collider->SetDensity(std::max(0.0f, material.density));
  body->SetSharedMaterial(std::move(surface));
  Edited();
}

// ---- undo ----

bool LevelDocument::Rebuild(const PieceList& state) {
  if (!root_) return false;
  for (engine::Transform* child : root_->children()) world_.Destroy(child->gameObject());
  entries_.clear();
  for (const Piece& piece : state) {
    if (Attach(piece.id, SpawnLevelObject(world_, piece.record)) == PieceId::kNone) return false;
  }
  return true;
}

bool LevelDocument::Replace(const Level& level) {
  PieceList state;
  for (const LevelObject& record : level.levelObjects) state.push_back({NewId(), record});
  bool complete = Rebuild(state);
  Edited();
  return complete;
}

bool LevelDocument::Commit() {
  if (!changed_) return false;
  changed_ = false;
  if (!history_.Record(Capture())) return false;
  autosaveDue_ = world_.time().time + autosaveDelay;
  return true;
}

bool LevelDocument::Undo() {
  return Return(history_.Undo());
}

bool LevelDocument::Redo() {
  return Return(history_.Redo());
}

bool LevelDocument::Return(const std::optional<PieceList>& state) {
  if (!state) return false;
  Rebuild(*state);
  changed_ = false;
  autosaveDue_ = world_.time().time + autosaveDelay;
  return true;
}

}  // namespace vendle

/*
 * Keeps an editable level as live objects under one root, with one list pairing ids with objects
 * and another holding the links between ids. Edits look a piece up by id, change the live object
 * and mark the document changed; records are read back from the objects when needed. Commit hands
 * a capture of the whole state to the history, while undo, redo and file loads destroy the pieces
 * and spawn them again from records. Ids outlive objects: a rebuild from the history gives a piece
 * its old id, so links and selections still match.
 */
#include "game/levels/level_document.h"

#include <algorithm>
#include <map>
#include <memory>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/render/sprite_renderer.h"
#include "game/levels/level_objects.h"
#include "game/levels/link_ends.h"

namespace vendle {

namespace {

// A piece at (3, 2) is copied to (4, 1), so the copy does not lie exactly on its original.
constexpr engine::Vec2 kDuplicateOffset{1, -1};

// The search covers children too, where a collider may belong to another body; the
// attachedRigidbody test skips those.
engine::Collider2D* FirstCollider(const engine::Rigidbody2D& body) {
  for (engine::Collider2D* collider : body.GetComponentsInChildren<engine::Collider2D>()) {
    if (collider->attachedRigidbody() == &body) return collider;
  }
  return nullptr;
}

// Accepts nullptr, so callers can pass ObjectOf's answer straight in and test once for a gone
// piece and for one without a body.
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

// The Ref may still reach an object whose destruction was requested but not yet carried out, so
// both are tested.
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

// Climbs from the part to the ancestor whose parent is the root, then looks that object up. For a
// wheel under a cart under the root it answers with the cart's id.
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

// Not a plain read: a body without a material is given one with friction 0.3 and bounciness 0, and
// this does not mark the document changed. Density stays at the default 1 when no collider is
// attached.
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

LevelState LevelDocument::Capture() const {
  LevelState captured;
  for (const Entry& entry : entries_) {
    if (engine::GameObject* object = Alive(entry))
      captured.pieces.push_back({entry.id, GameObjectToLevelObject(*object)});
  }
  captured.links = links_;
  return captured;
}

// A file has no ids, so each link end becomes the index of its piece's record. With pieces 7 and 9
// captured in that order, a link from 7 into input 0 of 9 becomes target 1, input 0, source 0.
Level LevelDocument::CaptureLevel() const {
  LevelState state = Capture();
  Level level;
  std::map<PieceId, uint32_t> indexOf;
  for (Piece& piece : state.pieces) {
    indexOf[piece.id] = static_cast<uint32_t>(level.levelObjects.size());
    level.levelObjects.push_back(std::move(piece.record));
  }
  for (const PieceLink& link : state.links) {
    // at() throws for an id without a record, so both ends must be among the captured pieces;
    // Delete drops a piece's links with the piece for this reason.
    level.links.push_back({indexOf.at(link.target), link.input, indexOf.at(link.source)});
  }
  return level;
}

// ---- links ----

uint32_t LevelDocument::InputsOf(PieceId id) const {
  engine::GameObject* object = ObjectOf(id);
  const LinkEnds* ends = object ? LinkEndsOf(*object) : nullptr;
  return ends ? ends->inputs : 0;
}

PieceId LevelDocument::SourceOf(PieceId target, uint32_t input) const {
  for (const PieceLink& link : links_) {
    if (link.target == target && link.input == input) return link.source;
  }
  return PieceId::kNone;
}

std::optional<std::string> LevelDocument::Link(PieceId target, uint32_t input, PieceId source) {
  engine::GameObject* takes = ObjectOf(target);
  engine::GameObject* gives = ObjectOf(source);
  if (!takes || !gives) return "Pick a piece to link.";
  if (std::optional<std::string> refused = RefusedLink(*takes, input, *gives)) return refused;
  // The same source again is no edit, so the document is not marked changed.
  if (SourceOf(target, input) == source) return std::nullopt;
  // The old link goes first: with two links on one input, SourceOf would keep answering with the
  // older.
  Unlink(target, input);
  links_.push_back({target, input, source});
  Edited();
  return std::nullopt;
}

bool LevelDocument::Unlink(PieceId target, uint32_t input) {
  if (!std::erase_if(links_, [&](const PieceLink& link) {
        return link.target == target && link.input == input;
      })) {
    return false;
  }
  Edited();
  return true;
}

// ---- edits ----

PieceId LevelDocument::Attach(PieceId id, engine::GameObject* spawned) {
  if (!spawned || !root_) return PieceId::kNone;
  spawned->transform().SetParent(root_.get(), true);
  // Appended last, so a restored or copied piece comes at the end of pieces() and of a saved file.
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

// Works in two passes: first the copies, with copyOf mapping an old id to its copy, then the
// links. If piece 1 feeds piece 2, copying both makes the copy of 1 feed the copy of 2, while
// copying 2 alone makes 1 feed both.
std::vector<PieceId> LevelDocument::Duplicate(const std::vector<PieceId>& group) {
  std::map<PieceId, PieceId> copyOf;
  std::vector<PieceId> copies;
  for (PieceId id : group) {
    std::optional<LevelObject> copy = Record(id);
    // A piece listed twice in the group is copied once.
    if (!copy || copyOf.contains(id)) continue;
    copy->position += kDuplicateOffset;
    PieceId made = Attach(NewId(), SpawnLevelObject(world_, *copy));
    if (made == PieceId::kNone) continue;
    copyOf[id] = made;
    copies.push_back(made);
  }
  // Collected apart, because appending to links_ while looping over it could invalidate the loop's
  // iterators.
  std::vector<PieceLink> copiedLinks;
  for (const PieceLink& link : links_) {
    auto target = copyOf.find(link.target);
    if (target == copyOf.end()) continue;
    auto source = copyOf.find(link.source);
    copiedLinks.push_back(
        {target->second, link.input, source == copyOf.end() ? link.source : source->second});
  }
  links_.insert(links_.end(), copiedLinks.begin(), copiedLinks.end());
  return copies;
}

void LevelDocument::Delete(PieceId id) {
  engine::GameObject* object = ObjectOf(id);
  if (!object) return;
  // Captured before Destroy, while the object can still be read.
  deleteHistory_.push_back({id, GameObjectToLevelObject(*object)});
  world_.Destroy(*object);
  std::erase_if(entries_, [id](const Entry& entry) { return entry.id == id; });
  std::erase_if(links_, [id](const PieceLink& link) { return link.target == id || link.source == id; });
  Edited();
}

PieceId LevelDocument::Restore() {
  if (deleteHistory_.empty()) return PieceId::kNone;
  const Piece& last = deleteHistory_.back();
  // An undo may already have brought the piece back under its old id; the restored one is then a
  // second piece and needs an id of its own.
  PieceId id = ObjectOf(last.id) ? NewId() : last.id;
  id = Attach(id, SpawnLevelObject(world_, last.record));
  // Popped only on success, so a piece whose template is missing stays in the history. `last`
  // refers into that vector and must not be used after this.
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
  // A fresh material rather than a change to the current one, which other bodies may share.
  // LevelObject has no field for these values, so captures before and after are equal.
  auto surface = std::make_shared<engine::PhysicsMaterial2D>();
  surface->friction = std::max(0.0f, material.friction);
  surface->bounciness = std::max(0.0f, material.bounciness);
  if (engine::Collider2D* collider = FirstCollider(*body))
    collider->SetDensity(std::max(0.0f, material.density));
  body->SetSharedMaterial(std::move(surface));
  Edited();
}

// ---- undo ----

bool LevelDocument::Rebuild(const LevelState& state) {
  if (!root_) return false;
  for (engine::Transform* child : root_->children()) world_.Destroy(child->gameObject());
  entries_.clear();
  links_.clear();
  bool complete = true;
  for (const Piece& piece : state.pieces) {
    // The state's own ids are used again, so its links still name the right pieces. Attach also
    // marks the document changed, which Return has to clear afterwards.
    complete = Attach(piece.id, SpawnLevelObject(world_, piece.record)) != PieceId::kNone;
    if (!complete) break;
  }
  for (const PieceLink& link : state.links) {
    // After an early stop some pieces do not exist, and a link needs both its ends.
    if (ObjectOf(link.target) && ObjectOf(link.source)) links_.push_back(link);
  }
  return complete;
}

bool LevelDocument::Replace(const Level& level) {
  LevelState state;
  for (const LevelObject& record : level.levelObjects) state.pieces.push_back({NewId(), record});
  bool complete = Rebuild(state);
  std::vector<engine::GameObject*> built;
  // One slot per record, nullptr where the piece was not built, so the file's link indices fit
  // `built` as they stand.
  for (const Piece& piece : state.pieces) built.push_back(ObjectOf(piece.id));
  linkFailures_.clear();
  // The indices are turned into the new ids: target 2, source 1 becomes a link from the second
  // piece to the third.
  for (const LevelLink& link : LinksToMake(built, level, world_.log(), linkFailures_)) {
    links_.push_back(
        {state.pieces[link.target].id, link.input, state.pieces[link.source].id});
  }
  Edited();
  return complete;
}

// Moving a piece away and back leaves an equal state, which the history does not take as a step. A
// real step pushes the autosave on: with a delay of 1, steps at 10.0 and 10.6 seconds lead to one
// write at 11.6.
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

bool LevelDocument::Return(const std::optional<LevelState>& state) {
  if (!state) return false;
  Rebuild(*state);
  // Rebuild's Attach calls set the mark; left on, it would make the next Commit offer this same
  // state to the history as a new edit.
  changed_ = false;
  autosaveDue_ = world_.time().time + autosaveDelay;
  return true;
}

}  // namespace vendle

#include "game/levels/level_editor.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <system_error>

#include "engine/core/data_folder.h"
#include "engine/core/game_object.h"
#include "engine/core/json.h"
#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/physics2d.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/render/camera.h"
#include "engine/render/render_system.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/button.h"
#include "engine/ui/input_field.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "engine/ui/ui_system.h"
#include "game/levels/level_files.h"

namespace vendle {

namespace {

using engine::GameObject;
using engine::Key;
using engine::Vec2;
using engine::Vec3;

constexpr const char* kPrefabFolder = "Level Prefabs";
constexpr const char* kIgnoreColorTag = "IgnoreColor";
constexpr const char* kClone = "(Clone)";
constexpr float kNearFractionOfWidth = 0.1f;
constexpr float kRotateSpeed = 300;
constexpr float kZoomSpeed = -100;
constexpr float kPanSpeed = 15;
constexpr float kSnapDegrees = 15;
constexpr Vec2 kDuplicateOffset{1, -1};

struct EditorStatics {
  engine::Ref<LevelEditor> instance;
};

std::string WithoutClone(std::string name) {
  for (size_t at; (at = name.find(kClone)) != std::string::npos;) name.erase(at, 7);
  return name;
}

// A decimal number typed into a field; nullopt (logged) for anything else.
std::optional<float> ParseField(const engine::InputField* field, engine::Log& log) {
  if (!field) return std::nullopt;
  const std::string& text = field->text();
  char* end = nullptr;
  float value = std::strtof(text.c_str(), &end);
  while (end && (*end == ' ' || *end == '\t')) ++end;
  if (text.empty() || end == text.c_str() || *end != '\0' || !std::isfinite(value)) {
    log.Error("\"" + text + "\" is not a number");
    return std::nullopt;
  }
  return value;
}

void Show(engine::InputField* field, float value) {
  if (field && !field->isFocused()) field->SetTextWithoutNotify(engine::FloatText(value));
}

void SetInteractable(engine::InputField* field, bool on) {
  if (field) field->interactable = on;
}

bool Held(const engine::Input& input, Key left, Key right) {
  return input.GetKey(left) || input.GetKey(right);
}

float SnapToGrid(float value) {
  return std::nearbyint(value / LevelEditor::kGridStep) * LevelEditor::kGridStep;
}

engine::Collider2D* FirstCollider(const engine::Rigidbody2D& body) {
  for (engine::Collider2D* collider : body.GetComponentsInChildren<engine::Collider2D>()) {
    if (collider->attachedRigidbody() == &body) return collider;
  }
  return nullptr;
}

}  // namespace

LevelEditor* LevelEditor::Instance(engine::World& world) {
  return engine::PerWorld<EditorStatics>::Get(world).instance.get();
}

// ---- the data routines ----

LevelObject LevelEditor::GameObjectToLevelObject(const GameObject& object) {
  const engine::Transform& transform = object.transform();
  LevelObject captured;
  captured.prefabName = WithoutClone(object.name);
  captured.position = transform.position().xy();
  captured.scale = transform.localScale().xy();
  captured.rotation = engine::math::Wrap360(transform.rotation());
  std::vector<engine::SpriteRenderer*> sprites = ColorableSRs(object);
  captured.color = sprites.empty() ? engine::Color::Black() : sprites.front()->color;
  auto* body = object.GetComponent<engine::Rigidbody2D>();
  captured.physics = body && body->bodyType() == engine::RigidbodyType2D::Dynamic;
  return captured;
}

const engine::Prefab* LevelEditor::GetLevelObjectGameObject(const engine::Resources& resources,
                                                            const LevelObject& object) {
  // The folder is flat: a name with a path separator names nothing in it.
  if (object.prefabName.empty() || object.prefabName.find('/') != std::string::npos) return nullptr;
  return resources.Load(std::string(kPrefabFolder) + "/" + object.prefabName);
}

GameObject* LevelEditor::SpawnLevelObject(engine::World& world, const LevelObject& record) {
  const engine::Prefab* prefab = GetLevelObjectGameObject(world.resources(), record);
  if (!prefab) {
    world.log().Error("No template \"" + record.prefabName + "\" in " + kPrefabFolder);
    return nullptr;
  }
  LevelObject object = WithinLevelLimits(record);
  GameObject* spawned = &world.Instantiate(*prefab, {object.position.x, object.position.y, 0},
                                           object.rotation, {object.scale.x, object.scale.y, 0});
  if (auto* body = spawned->GetComponent<engine::Rigidbody2D>()) {
    body->SetBodyType(object.physics ? engine::RigidbodyType2D::Dynamic
                                     : engine::RigidbodyType2D::Static);
  }
  for (engine::SpriteRenderer* sprite : ColorableSRs(*spawned)) sprite->color = object.color;
  return spawned;
}

std::vector<engine::SpriteRenderer*> LevelEditor::ColorableSRs(const GameObject& object) {
  std::vector<engine::SpriteRenderer*> sprites =
      object.GetComponentsInChildren<engine::SpriteRenderer>(true);
  std::erase_if(sprites, [](engine::SpriteRenderer* sprite) {
    return sprite->gameObject().CompareTag(kIgnoreColorTag);
  });
  return sprites;
}

Level LevelEditor::CaptureLevel() const {
  Level captured;
  if (!level) return captured;
  for (engine::Transform* child : level->children()) {
    if (!child->gameObject().destroyRequested()) {
      captured.levelObjects.push_back(GameObjectToLevelObject(child->gameObject()));
    }
  }
  return captured;
}

Vec3 LevelEditor::MouseWorldPosition() const {
  if (!mainCamera) return {};
  Vec3 point = mainCamera->ScreenToWorldPoint(world().Get<engine::Input>().mousePosition());
  point.z = mainCamera->transform().position().z + 10;
  return point;
}

void LevelEditor::CreatePrefab(const engine::Prefab& prefab) {
  GameObject& placed = world().Instantiate(prefab, level);
  placed.transform().SetPosition(MouseWorldPosition());
  Edited();
}

bool LevelEditor::BuildLevel(const Level& document) {
  for (engine::Transform* child : level->children()) world().Destroy(child->gameObject());
  for (const LevelObject& entry : document.levelObjects) {
    GameObject* spawned = SpawnLevelObject(world(), entry);
    if (!spawned) return false;
    spawned->transform().SetParent(level, true);
  }
  return true;
}

void LevelEditor::SaveLevel() {
  if (!levelName) return;
  const std::string typed = levelName->text();
  if (std::optional<std::string> refused = RefusedLevelName(typed)) {
    if (saveMessage) saveMessage->text = *refused + " Nothing was saved.";
    world().log().Error("Level not saved: " + *refused);
    return;
  }
  std::string error;
  std::filesystem::path file = LevelsFolder(world()) / LevelFileName(typed);
  if (!WriteLevelFile(file, CaptureLevel(), error)) {
    if (saveMessage) saveMessage->text = error + "; the earlier file is kept.";
    world().log().Error(error);
    return;
  }
  loadedName_ = LevelFileName(typed);
  std::error_code ignored;
  std::filesystem::remove(AutosaveFile(), ignored);  // the work is in a level file now
  autosaveDue_ = -1;
  CloseSaveLevelMenu();
}

void LevelEditor::LoadLevel() {
  if (!loadLevelName) return;
  const std::string typed = loadLevelName->text();
  loadLevelName->SetText("");
  auto fail = [&](const std::string& reason) {
    if (loadMessage) loadMessage->text = reason;
    world().log().Error(reason);
  };
  if (std::optional<std::string> refused = RefusedLevelName(typed)) return fail(*refused);
  std::string error;
  std::optional<Level> document = ReadLevelFile(LevelsFolder(world()) / typed, error);
  if (!document) return fail(error);
  bool complete = BuildLevel(*document);
  selectedGameObject = nullptr;
  Edited();
  if (!complete) return fail("Stopped at a template that does not exist; see the log.");
  loadedName_ = typed;
  CloseLoadLevelMenu();
}

void LevelEditor::OpenSaveLevelMenu() {
  if (!saveLevelMenu) return;
  if (saveMessage) saveMessage->text.clear();
  saveLevelMenu->SetActive(true);
}

void LevelEditor::OpenLoadLevelMenu() {
  if (!loadLevelMenu) return;
  if (loadMessage) loadMessage->text.clear();
  deleteArmed_ = false;
  FillSavedLevelList();
  loadLevelMenu->SetActive(true);
}

void LevelEditor::CloseSaveLevelMenu() {
  if (saveLevelMenu) saveLevelMenu->SetActive(false);
}

void LevelEditor::CloseLoadLevelMenu() {
  if (loadLevelMenu) loadLevelMenu->SetActive(false);
}

void LevelEditor::DeleteSavedLevel() {
  if (!loadLevelName) return;
  const std::string typed = loadLevelName->text();
  std::filesystem::path file = LevelsFolder(world()) / typed;
  std::error_code error;
  if (RefusedLevelName(typed) || !std::filesystem::is_regular_file(file, error)) {
    if (loadMessage) loadMessage->text = "Pick a saved level to delete.";
    return;
  }
  if (!deleteArmed_) {
    deleteArmed_ = true;
    if (loadMessage) loadMessage->text = "Delete " + typed + "? Press Delete again to confirm.";
    return;
  }
  deleteArmed_ = false;
  std::filesystem::remove(file, error);
  if (loadMessage) loadMessage->text = error ? "Could not delete " + typed : "Deleted " + typed;
  loadLevelName->SetText("");
  FillSavedLevelList();
}

std::filesystem::path LevelEditor::AutosaveFile() const {
  return world().dataFolder() / "editor-autosave.json";
}

void LevelEditor::WriteAutosave() {
  autosaveDue_ = -1;
  std::error_code ignored;
  Level current = CaptureLevel();
  if (current.levelObjects.empty()) {
    std::filesystem::remove(AutosaveFile(), ignored);
    return;
  }
  std::string error;
  if (!WriteLevelFile(AutosaveFile(), current, error)) world().log().Warning(error);
}

void LevelEditor::RestoreAutosave() {
  std::string error;
  if (std::optional<Level> document = ReadLevelFile(AutosaveFile(), error)) {
    BuildLevel(*document);
    Edited();
  } else {
    world().log().Error(error);
  }
  if (restoreOffer) restoreOffer->SetActive(false);
}

void LevelEditor::DiscardAutosave() {
  std::error_code ignored;
  std::filesystem::remove(AutosaveFile(), ignored);
  if (restoreOffer) restoreOffer->SetActive(false);
}

// ---- the inspector actions ----

void LevelEditor::TransformInspectorSetPosX() {
  EditTransform(posX, [](engine::Transform& transform, float x) {
    transform.SetPosition(
        {std::clamp(x, -kMaxLevelCoordinate, kMaxLevelCoordinate), transform.position().y, 0});
  });
}

void LevelEditor::TransformInspectorSetPosY() {
  EditTransform(posY, [](engine::Transform& transform, float y) {
    transform.SetPosition(
        {transform.position().x, std::clamp(y, -kMaxLevelCoordinate, kMaxLevelCoordinate), 0});
  });
}

void LevelEditor::TransformInspectorSetScaleX() {
  EditTransform(scaleX, [](engine::Transform& transform, float x) {
    Vec2 scale = WithinScaleLimits({x, transform.localScale().y});
    transform.SetLocalScale({scale.x, scale.y, 0});
  });
}

void LevelEditor::TransformInspectorSetScaleY() {
  EditTransform(scaleY, [](engine::Transform& transform, float y) {
    Vec2 scale = WithinScaleLimits({transform.localScale().x, y});
    transform.SetLocalScale({scale.x, scale.y, 0});
  });
}

void LevelEditor::TransformInspectorSetRotation() {
  EditTransform(
      rot, [](engine::Transform& transform, float degrees) { transform.SetRotation(degrees); });
}

void LevelEditor::EditTransform(const engine::InputField* field,
                                void (*apply)(engine::Transform&, float)) {
  GameObject* selected = selectedGameObject.get();
  std::optional<float> value = ParseField(field, world().log());
  if (!selected || !value) return;
  apply(selected->transform(), *value);
  Edited();
}

void LevelEditor::SetRigidbodyType() {
  GameObject* selected = selectedGameObject.get();
  auto* body = selected ? selected->GetComponent<engine::Rigidbody2D>() : nullptr;
  if (!body || !physicsToggle) return;
  body->SetBodyType(physicsToggle->isOn() ? engine::RigidbodyType2D::Dynamic
                                          : engine::RigidbodyType2D::Static);
  Edited();
}

void LevelEditor::SetPhysMaterial() {
  GameObject* selected = selectedGameObject.get();
  auto* body = selected ? selected->GetComponent<engine::Rigidbody2D>() : nullptr;
  if (!body) return;
  std::optional<float> friction = ParseField(physFriction, world().log());
  if (!friction) return;
  std::optional<float> bounciness = ParseField(physBounciness, world().log());
  if (!bounciness) return;
  std::optional<float> density = ParseField(physDensity, world().log());
  if (!density) return;
  auto material = std::make_shared<engine::PhysicsMaterial2D>();
  material->friction = std::max(0.0f, *friction);
  material->bounciness = std::max(0.0f, *bounciness);
  if (engine::Collider2D* collider = FirstCollider(*body))
    collider->SetDensity(std::max(0.0f, *density));
  body->SetSharedMaterial(std::move(material));
  Edited();
}

void LevelEditor::SetColor() {
  GameObject* selected = selectedGameObject.get();
  if (!selected || !colorH || !colorS || !colorV || !colorA) return;
  engine::Color color = engine::HSVToRGB({colorH->value(), colorS->value(), colorV->value()});
  color.a = colorA->value();
  for (engine::SpriteRenderer* sprite : ColorableSRs(*selected)) sprite->color = color;
  Edited();
}

// ---- undo ----

void LevelEditor::Undo() {
  if (std::optional<Level> state = history_.Undo()) {
    int selectedIndex = selectedGameObject ? selectedGameObject->transform().GetSiblingIndex() : -1;
    bool complete = BuildLevel(*state);
    selectedGameObject = nullptr;
    if (complete && selectedIndex >= 0) {
      // The rebuilt children follow the dying ones; pick the same place among the new.
      size_t first = level->children().size() - state->levelObjects.size();
      if (static_cast<size_t>(selectedIndex) < state->levelObjects.size()) {
        selectedGameObject =
            &level->GetChild(static_cast<int>(first) + selectedIndex)->gameObject();
      }
    }
    autosaveDue_ = world().time().time + autosaveDelay;
  }
}

void LevelEditor::Redo() {
  if (std::optional<Level> state = history_.Redo()) {
    BuildLevel(*state);
    selectedGameObject = nullptr;
    autosaveDue_ = world().time().time + autosaveDelay;
  }
}

void LevelEditor::CommitEdits() {
  if (editedThisFrame_) gestureOpen_ = true;
  editedThisFrame_ = false;
  const engine::Input& input = world().Get<engine::Input>();
  // A drag, a slider pull, a turn of the wheel or a held snap is one edit.
  bool gestureHeld = input.GetKey(Key::kLeftShift) || input.rawScrollDelta().y != 0 ||
                     std::any_of(input.pointers().begin(), input.pointers().end(),
                                 [](const engine::Pointer& pointer) { return pointer.held; });
  if (!gestureOpen_ || gestureHeld) return;
  gestureOpen_ = false;
  if (history_.Record(CaptureLevel())) autosaveDue_ = world().time().time + autosaveDelay;
}

// ---- the frame routines ----

void LevelEditor::Awake() {
  engine::PerWorld<EditorStatics>::Get(world()).instance = this;
}

void LevelEditor::OnDestroy() {
  auto& statics = engine::PerWorld<EditorStatics>::Get(world());
  if (statics.instance.get() == this) statics.instance = nullptr;
  // The physics is the World's: the next scene gets it running again.
  world().Get<engine::Physics2D>().autoSimulation = true;
}

void LevelEditor::Start() {
  FillPalette();
  CloseSaveLevelMenu();
  CloseLoadLevelMenu();
  history_.Reset(CaptureLevel());
  std::string ignored;
  std::optional<Level> autosaved;
  std::error_code missing;
  if (std::filesystem::exists(AutosaveFile(), missing))
    autosaved = ReadLevelFile(AutosaveFile(), ignored);
  if (restoreOffer) restoreOffer->SetActive(autosaved && !autosaved->levelObjects.empty());
}

void LevelEditor::FillPalette() {
  if (!buttonPrefab || !prefabSelector) return;
  std::vector<const engine::Prefab*> templates = world().resources().LoadAll(kPrefabFolder);
  if (!selectedPrefab && !templates.empty()) selectedPrefab = templates.front();
  for (const engine::Prefab* prefab : templates) {
    GameObject& entry = world().Instantiate(*buttonPrefab, prefabSelector);
    if (auto* select = entry.GetComponent<ButtonSelectPrefab>()) select->prefab = prefab;
    if (auto* label = entry.GetComponentInChildren<engine::Text>()) label->text = prefab->name;
  }
}

void LevelEditor::FillSavedLevelList() {
  if (!savedLevelList) return;
  for (engine::Transform* child : savedLevelList->children()) world().Destroy(child->gameObject());
  std::vector<std::filesystem::path> files = ListSavedLevels(LevelsFolder(world()));
  std::error_code error;
  std::stable_sort(files.begin(), files.end(), [&](const auto& a, const auto& b) {
    return std::filesystem::last_write_time(a, error) > std::filesystem::last_write_time(b, error);
  });
  engine::Ref<LevelEditor> self(this);
  for (const std::filesystem::path& file : files) {
    std::string display = LevelDisplayName(file.string());
    if (!savedLevelPrefab) return;
    GameObject& row = world().Instantiate(*savedLevelPrefab, savedLevelList);
    row.name = display;
    if (auto* label = row.GetComponentInChildren<engine::Text>(true)) label->text = display;
    auto* entry = row.GetComponent<engine::Button>();
    if (!entry) return;
    std::string fileName = file.filename().string();
    entry->onClick.Add([self, fileName] {
      if (LevelEditor* editor = self.get(); editor && editor->loadLevelName) {
        editor->loadLevelName->SetText(fileName);
        editor->deleteArmed_ = false;
      }
    });
  }
}

bool LevelEditor::DialogOpen() const {
  return (saveLevelMenu && saveLevelMenu->activeSelf()) ||
         (loadLevelMenu && loadLevelMenu->activeSelf()) ||
         (restoreOffer && restoreOffer->activeSelf());
}

GameObject* LevelEditor::PlacedObjectOf(GameObject& part) const {
  for (engine::Transform* at = &part.transform(); at; at = at->parent()) {
    if (at->parent() == level) return &at->gameObject();
  }
  return &part;
}

bool LevelEditor::CursorOnOrNear(const GameObject& selected, GameObject* underCursor) const {
  if (underCursor == &selected) return true;
  if (!mainCamera) return false;
  Vec2 screen = mainCamera->WorldToScreenPoint(selected.transform().position());
  Vec2 mouse = world().Get<engine::Input>().mousePosition();
  float width = world().Get<engine::RenderSystem>().screenSize().x;
  return engine::Distance(screen, mouse) < width * kNearFractionOfWidth;
}

void LevelEditor::HandleSelected(GameObject& selected, bool keys) {
  const engine::Input& input = world().Get<engine::Input>();
  engine::Transform& transform = selected.transform();
  if (input.GetMouseButton(0)) {
    Vec3 to = MouseWorldPosition();
    if (gridSnap) to = {SnapToGrid(to.x), SnapToGrid(to.y), to.z};
    if (!(transform.position() == to)) {
      transform.SetPosition(to);
      Edited();
    }
  }
  float turn = input.mouseScrollDelta().y * world().time().deltaTime * kRotateSpeed;
  if (turn != 0) {
    transform.SetRotation(transform.rotation() + turn);
    Edited();
  }
  if (input.GetKey(Key::kLeftShift)) {
    float current = engine::math::Wrap360(transform.rotation());
    float snapped = kSnapDegrees * std::nearbyint(current / kSnapDegrees);
    if (snapped != current) {
      transform.SetRotation(snapped);
      Edited();
    }
  }
  if (!keys || !input.GetKeyDown(Key::kD)) return;
  if (Held(input, Key::kLeftControl, Key::kRightControl)) {
    Duplicate(selected);
    return;
  }
  deleteHistory.push_back(GameObjectToLevelObject(selected));
  world().Destroy(selected);
  Edited();
}

void LevelEditor::Duplicate(GameObject& selected) {
  LevelObject copy = GameObjectToLevelObject(selected);
  copy.position += kDuplicateOffset;
  if (GameObject* spawned = SpawnLevelObject(world(), copy)) {
    spawned->transform().SetParent(level, true);
    selectedGameObject = spawned;
    Edited();
  }
}

void LevelEditor::HandleCamera() {
  const engine::Input& input = world().Get<engine::Input>();
  if (!mainCamera || !input.GetMouseButton(1)) return;
  float dt = world().time().deltaTime;
  mainCamera->orthographicSize =
      std::clamp(mainCamera->orthographicSize + input.mouseScrollDelta().y * dt * kZoomSpeed,
                 kMinZoom, kMaxZoom);
  Vec2 move = input.mouseDelta() * (-dt * mainCamera->orthographicSize * kPanSpeed);
  engine::Transform& camera = mainCamera->transform();
  camera.SetPosition(camera.position() + Vec3{move.x, move.y, 0});
}

void LevelEditor::Update() {
  engine::Input& input = world().Get<engine::Input>();
  engine::Physics2D& physicsWorld = world().Get<engine::Physics2D>();
  if (saveLevelBtn) saveLevelBtn->interactable = levelName && !levelName->text().empty();
  if (loadLevelBtn && loadLevelName) {
    const std::string& typed = loadLevelName->text();
    std::error_code error;
    loadLevelBtn->interactable =
        !typed.empty() && !RefusedLevelName(typed) &&
        std::filesystem::is_regular_file(LevelsFolder(world()) / typed, error);
  }
  if (DialogOpen()) return;

  engine::Collider2D* hit = physicsWorld.OverlapPoint(MouseWorldPosition().xy());
  GameObject* underCursor = hit ? PlacedObjectOf(hit->gameObject()) : nullptr;
  physicsWorld.Simulate(0);

  // Keys typed into an inspector field are text, not commands.
  const bool keys = !input.keyboardCapturedByUI;
  const bool control = Held(input, Key::kLeftControl, Key::kRightControl);
  auto pressed = [&](Key key) { return keys && input.GetKeyDown(key); };

  if (pressed(Key::kQ)) selectedGameObject = underCursor;
  if (GameObject* selected = selectedGameObject.get();
      selected && CursorOnOrNear(*selected, underCursor)) {
    HandleSelected(*selected, keys);
  }
  if (pressed(Key::kZ) && !control && !deleteHistory.empty()) {
    if (GameObject* restored = SpawnLevelObject(world(), deleteHistory.back())) {
      restored->transform().SetParent(level, true);
      deleteHistory.pop_back();
      Edited();
    }
  }
  if (pressed(Key::kE) && selectedPrefab) CreatePrefab(*selectedPrefab);

  if (pivot) {
    GameObject* selected = selectedGameObject.get();
    pivot->SetActive(selected != nullptr);
    auto* box = pivot->GetComponent<engine::RectTransform>();
    if (selected && box && mainCamera && box->canvasScale() > 0) {
      box->anchoredPosition =
          mainCamera->WorldToScreenPoint(selected->transform().position()) / box->canvasScale();
    }
  }
  HandleCamera();
  if (pressed(Key::kP)) physics = !physics;
  if (pressed(Key::kF1)) OpenSaveLevelMenu();
  if (pressed(Key::kF2)) {
    OpenLoadLevelMenu();
    if (input.GetKey(Key::kLeftShift)) world().scenes().LoadScene(0);
  }
  if (control && pressed(Key::kZ)) Undo();
  if (control && pressed(Key::kY)) Redo();
  if (pressed(Key::kG)) gridSnap = !gridSnap;
  if (pressed(Key::kH) && keyHelp) keyHelp->SetActive(!keyHelp->activeSelf());
  physicsWorld.autoSimulation = physics;
}

void LevelEditor::LateUpdate() {
  if (GameObject* selected = selectedGameObject.get(); selected && !selected->destroyRequested()) {
    ShowInspector(*selected);
  } else {
    EnableInspector(false, false, false);
  }
  bool bodyOn = physicsToggle && physicsToggle->interactable && physicsToggle->isOn();
  SetInteractable(physBounciness, bodyOn);
  SetInteractable(physFriction, bodyOn);
  SetInteractable(physDensity, bodyOn);
  CommitEdits();
  if (autosaveDue_ >= 0 && world().time().time >= autosaveDue_) WriteAutosave();
  UpdateStatus();
}

void LevelEditor::EnableInspector(bool transform, bool body, bool colour) {
  for (engine::InputField* field : {posX, posY, scaleX, scaleY, rot})
    SetInteractable(field, transform);
  if (physicsToggle) physicsToggle->interactable = body;
  for (engine::Slider* slider : {colorH, colorS, colorV, colorA}) {
    if (slider) slider->interactable = colour;
  }
}

void LevelEditor::ShowInspector(GameObject& selected) {
  engine::Transform& transform = selected.transform();
  auto* body = selected.GetComponent<engine::Rigidbody2D>();
  std::vector<engine::SpriteRenderer*> sprites = ColorableSRs(selected);
  EnableInspector(true, body != nullptr, !sprites.empty());
  Show(posX, transform.position().x);
  Show(posY, transform.position().y);
  Show(scaleX, transform.localScale().x);
  Show(scaleY, transform.localScale().y);
  Show(rot, engine::math::Wrap360(transform.rotation()));
  if (body) {
    if (physicsToggle)
      physicsToggle->SetIsOnWithoutNotify(body->bodyType() == engine::RigidbodyType2D::Dynamic);
    const engine::InputField* fields[] = {physDensity, physBounciness, physFriction};
    bool typing =
        std::any_of(std::begin(fields), std::end(fields),
                    [](const engine::InputField* field) { return field && field->isFocused(); });
    if (!typing) {
      if (engine::Collider2D* collider = FirstCollider(*body))
        Show(physDensity, collider->density());
      if (!body->sharedMaterial()) {
        auto material = std::make_shared<engine::PhysicsMaterial2D>();
        material->friction = kDefaultFriction;
        material->bounciness = kDefaultBounciness;
        body->SetSharedMaterial(std::move(material));
      }
      Show(physBounciness, body->sharedMaterial()->bounciness);
      Show(physFriction, body->sharedMaterial()->friction);
    }
  }
  if (!sprites.empty()) {
    const engine::Color& color = sprites.front()->color;
    engine::HSV hsv = engine::RGBToHSV(color);
    for (auto [slider, value] :
         {std::pair{colorH, hsv.h}, {colorS, hsv.s}, {colorV, hsv.v}, {colorA, color.a}}) {
      if (slider && !world().Get<engine::UISystem>().IsCaptured(slider))
        slider->SetValueWithoutNotify(value);
    }
  }
}

void LevelEditor::UpdateStatus() {
  if (!statusLine) return;
  std::string name = loadedName_.empty() ? "untitled" : LevelDisplayName(loadedName_);
  size_t count = 0;
  if (level) {
    for (engine::Transform* child : level->children())
      count += !child->gameObject().destroyRequested();
  }
  std::string placing = selectedPrefab ? selectedPrefab->name : "nothing";
  statusLine->text = "Level: <color=" + statusAccent.Hex() + ">" + name +
                     "</color>   Objects: " + std::to_string(count) + "   Physics: " +
                     (physics ? "<color=" + statusRunning.Hex() + ">running</color>" : "stopped") +
                     "   Grid snap: " + (gridSnap ? "on" : "off") + "   Placing (E): " + placing;
}

void ButtonSelectPrefab::Select() {
  if (LevelEditor* editor = LevelEditor::Instance(world())) editor->selectedPrefab = prefab;
}

}  // namespace vendle

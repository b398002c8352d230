/*
 * Turns each frame's keys and mouse into edits of a LevelDocument and keeps what the document does
 * not know: the selected piece, the group around it, the link being made and the open dialog.
 * Awake creates the document, and Start loads a requested level or offers the autosave. Update
 * finds the piece under the cursor and runs the tools in a fixed order, since an earlier one can
 * change what a later one sees. LateUpdate then drops pieces that are gone from the selection,
 * commits finished gestures and lets the autosave run.
 */
#include "game/levels/level_editor.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/resources.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/physics2d.h"
#include "engine/render/camera.h"
#include "engine/render/render_system.h"
#include "game/levels/level_objects.h"

namespace vendle {

namespace {

using engine::Key;
using engine::Vec2;
using engine::Vec3;

// On a screen 1920 pixels wide, the cursor counts as near within 192 pixels.
constexpr float kNearFractionOfWidth = 0.1f;
// Degrees per unit of scroll and second: a scroll of 1 in a frame of 0.02 s turns the piece by 6
// degrees.
constexpr float kRotateSpeed = 300;
// Negative, so scrolling up shrinks the orthographic size and zooms in: a scroll of 1 in a frame
// of 0.02 s changes it by -2.
constexpr float kZoomSpeed = -100;
constexpr float kPanSpeed = 15;
constexpr float kSnapDegrees = 15;

// Kept per World and not in the editor, so a file name can be set before any editor exists.
struct EditorStatics {
  engine::Ref<LevelEditor> instance;
  std::string openOnStart;
};

bool Held(const engine::Input& input, Key left, Key right) {
  return input.GetKey(left) || input.GetKey(right);
}

// Rounds to the nearest whole step; in the default rounding mode a value halfway goes to the even
// one, so 2.5 steps become 2 and 3.5 become 4.
float SnapToGrid(float value) {
  return std::nearbyint(value / LevelEditor::kGridStep) * LevelEditor::kGridStep;
}

}  // namespace

LevelEditor* LevelEditor::Instance(engine::World& world) {
  return engine::PerWorld<EditorStatics>::Get(world).instance.get();
}

void LevelEditor::OpenOnStart(engine::World& world, std::string fileName) {
  engine::PerWorld<EditorStatics>::Get(world).openOnStart = std::move(fileName);
}

// document_ is empty until Awake, hence the test.
engine::GameObject* LevelEditor::selectedObject() const {
  return document_ ? document_->ObjectOf(selection_) : nullptr;
}

// Gives the origin without a camera. The edits take x and y alone from this point.
Vec3 LevelEditor::MouseWorldPosition() const {
  if (!mainCamera) return {};
  Vec3 point = mainCamera->ScreenToWorldPoint(world().Get<engine::Input>().mousePosition());
  point.z = mainCamera->transform().position().z + 10;
  return point;
}

// ---- requests of the dialogs ----

std::optional<std::string> LevelEditor::SaveLevel(std::string_view typedName) {
  std::optional<std::string> failure = document_->Save(typedName);
  if (failure) return failure;
  CloseDialog();
  // The flag is lowered before the handlers run. A failed save returns earlier and leaves it up,
  // so a second try in the dialog still goes on to play.
  if (std::exchange(playAfterSave_, false)) OnPlay.Invoke();
  return std::nullopt;
}

void LevelEditor::Play() {
  const std::string& file = document_->fileName();
  // A level without a file needs a name first; SaveLevel then picks up playAfterSave_ and starts
  // the play.
  if (file.empty()) {
    OpenDialog(EditorDialog::kSave);
    playAfterSave_ = true;
    return;
  }
  constexpr std::string_view kExtension = ".json";
  std::string_view name = file;
  // Save expects a name as typed, so "cave.json" is passed as "cave".
  if (name.ends_with(kExtension)) name.remove_suffix(kExtension.size());
  if (std::optional<std::string> failure = document_->Save(name)) {
    world().log().Error(*failure);
    return;
  }
  OnPlay.Invoke();
}

// Unsaved changes take two requests for the same file: the first stores the name and returns the
// warning, the second loads. Asking for another file in between starts the warning over.
std::optional<std::string> LevelEditor::LoadLevel(std::string_view fileName) {
  if (document_->unsaved() && loadAsked_ != fileName) {
    loadAsked_ = std::string(fileName);
    return "The level has unsaved changes. Press Load again to load " + *loadAsked_ +
           " anyway.";
  }
  loadAsked_.reset();
  std::optional<std::string> failure = document_->Load(fileName);
  // Cleared even after a failed load. After a successful one the pieces have new ids, so the old
  // selection would name nothing.
  selection_ = PieceId::kNone;
  group_.clear();
  linking_.reset();
  if (!failure) CloseDialog();
  return failure;
}

void LevelEditor::Leave(bool confirmed) {
  if (!confirmed && document_->unsaved()) return OpenDialog(EditorDialog::kLeave);
  CloseDialog();
  world().scenes().LoadScene(0);
}

// ---- the link tool ----

void LevelEditor::StartLink() {
  // Repeated presses step through the inputs. On a piece with two free inputs the first press
  // takes input 0, the second input 1 and the third ends the tool.
  const uint32_t inputs = document_->InputsOf(selection_);
  if (inputs == 0) {
    linking_.reset();
    notice_ = selectedObject() ? "The " + PrefabNameOf(*selectedObject()) + " takes no link."
                               : "Select a piece to link first (Q).";
    return;
  }
  notice_.clear();
  if (linking_ && linking_->target == selection_) {
    if (linking_->input + 1 >= inputs) return StopLink();
    linking_->input += 1;
    return;
  }
  uint32_t input = 0;
  while (input < inputs && document_->SourceOf(selection_, input) != PieceId::kNone) ++input;
  // Starts at the first free input. When all are fed it starts at 0, where a new link replaces the
  // old one.
  linking_ = LinkInProgress{selection_, input < inputs ? input : 0};
}

// Call only while linking_ is set, as it is dereferenced at once. A click on a piece makes the
// link, a click on empty space ends the tool, and a refused link leaves the tool running with the
// reason in notice_.
void LevelEditor::HandleLink(PieceId underCursor, bool keys) {
  const engine::Input& input = world().Get<engine::Input>();
  const LinkInProgress at = *linking_;
  if (!document_->ObjectOf(at.target)) return StopLink();
  if (keys && (input.GetKeyDown(Key::kDelete) || input.GetKeyDown(Key::kBackspace))) {
    document_->Unlink(at.target, at.input);
    return StopLink();
  }
  if (!input.GetMouseButtonDown(0)) return;
  // The click that ends the tool is still held when HandleSelected runs; without this flag it
  // would start dragging the selected piece. Update lowers it once the button is up.
  pickHeld_ = true;
  if (underCursor == PieceId::kNone) return StopLink();
  if (std::optional<std::string> refused = document_->Link(at.target, at.input, underCursor)) {
    notice_ = *refused;
    return;
  }
  notice_.clear();
  StopLink();
}

void LevelEditor::RestoreAutosave() {
  document_->RestoreAutosave();
  CloseDialog();
}

void LevelEditor::DiscardAutosave() {
  document_->DiscardAutosave();
  CloseDialog();
}

// ---- the frame routines ----

void LevelEditor::Awake() {
  engine::PerWorld<EditorStatics>::Get(world()).instance = this;
  document_.emplace(world());
}

void LevelEditor::OnDestroy() {
  auto& statics = engine::PerWorld<EditorStatics>::Get(world());
  // Another editor may have registered itself in the meantime, and its entry must stay.
  if (statics.instance.get() == this) statics.instance = nullptr;
  // The physics is the World's: the next scene gets it running again.
  world().Get<engine::Physics2D>().autoSimulation = true;
}

void LevelEditor::Start() {
  if (!selectedPrefab) {
    std::vector<const engine::Prefab*> templates = LevelPrefabs(world().resources());
    if (!templates.empty()) selectedPrefab = templates.front();
  }
  std::string& open = engine::PerWorld<EditorStatics>::Get(world()).openOnStart;
  if (!open.empty()) {
    // exchange empties the request, so a later editor in this World does not load the file again.
    // A requested level also takes the place of the autosave offer, even when it fails to load.
    if (std::optional<std::string> failure = LoadLevel(std::exchange(open, {}))) {
      world().log().Error(*failure);
    }
    return;
  }
  if (document_->HasAutosave()) OpenDialog(EditorDialog::kRestoreOffer);
}

// Measured in screen pixels, so the reach is the same at each zoom. Update checks for a selected
// object first, because kNone against kNone would pass the first test.
bool LevelEditor::CursorOnOrNear(PieceId selected, PieceId underCursor) const {
  if (underCursor == selected) return true;
  const engine::GameObject* object = document_->ObjectOf(selected);
  if (!mainCamera || !object) return false;
  Vec2 screen = mainCamera->WorldToScreenPoint(object->transform().position());
  Vec2 mouse = world().Get<engine::Input>().mousePosition();
  float width = world().Get<engine::RenderSystem>().screenSize().x;
  return engine::Distance(screen, mouse) < width * kNearFractionOfWidth;
}

// Keeps selection_ as the last of group_. With a group of 1 and 2, adding 2 again takes it out and
// selects 1; adding on empty space changes nothing, while a plain pick there clears both.
void LevelEditor::Pick(PieceId underCursor, bool add) {
  if (!add) {
    selection_ = underCursor;
    group_.clear();
    if (underCursor != PieceId::kNone) group_.push_back(underCursor);
  } else if (underCursor != PieceId::kNone) {
    if (!std::erase(group_, underCursor)) group_.push_back(underCursor);
    selection_ = group_.empty() ? PieceId::kNone : group_.back();
  }
  if (linking_ && linking_->target != selection_) StopLink();
}

// Moves the others by the selected piece's offset: if that goes from (1, 1) to (4, 2), a piece at
// (0, 0) goes to (3, 1). Needs a selected object.
void LevelEditor::MoveGroupTo(Vec2 to) {
  const Vec2 from = selectedObject()->transform().position().xy();
  // SetPosition marks an edit even when the place is the same, so a mouse held still stops here.
  if (from == to) return;
  for (PieceId id : group_) {
    if (id == selection_) continue;
    if (const engine::GameObject* other = document_->ObjectOf(id))
      document_->SetPosition(id, other->transform().position().xy() + (to - from));
  }
  document_->SetPosition(selection_, to);
}

void LevelEditor::HandleSelected(bool keys) {
  const engine::Input& input = world().Get<engine::Input>();
  const engine::Transform& transform = selectedObject()->transform();
  if (input.GetMouseButton(0) && !linking_ && !pickHeld_) {
    Vec3 to = MouseWorldPosition();
    if (gridSnap) to = {SnapToGrid(to.x), SnapToGrid(to.y), to.z};
    MoveGroupTo(to.xy());
  }
  float turn = input.mouseScrollDelta().y * world().time().deltaTime * kRotateSpeed;
  if (turn != 0) document_->SetRotation(selection_, transform.rotation() + turn);
  if (input.GetKey(Key::kLeftShift)) {
    float current = engine::math::Wrap360(transform.rotation());
    // An angle of 50 gives 45 and 353 gives 360. The comparison below keeps an angle already on a
    // step from being set again.
    float snapped = kSnapDegrees * std::nearbyint(current / kSnapDegrees);
    if (snapped != current) document_->SetRotation(selection_, snapped);
  }
  if (!keys || !input.GetKeyDown(Key::kD) || linking_) return;
  if (Held(input, Key::kLeftControl, Key::kRightControl)) {
    std::vector<PieceId> copies = document_->Duplicate(group_);
    if (copies.empty()) return;
    // The copies become the group, so a following drag moves them and leaves the originals.
    group_ = copies;
    selection_ = copies.back();
  } else {
    for (PieceId id : group_) document_->Delete(id);
    group_.clear();
    selection_ = PieceId::kNone;
  }
}

// One press closes one thing: the link tool first, then the open dialog. With neither open it asks
// about leaving.
void LevelEditor::HandleEscape() {
  if (linking_) return StopLink();
  if (dialog_ == EditorDialog::kNone) return OpenDialog(EditorDialog::kLeave);
  CloseDialog();
}

void LevelEditor::HandleCamera() {
  const engine::Input& input = world().Get<engine::Input>();
  if (!mainCamera || !input.GetMouseButton(1)) return;
  float dt = world().time().deltaTime;
  mainCamera->orthographicSize =
      std::clamp(mainCamera->orthographicSize + input.mouseScrollDelta().y * dt * kZoomSpeed,
                 kMinZoom, kMaxZoom);
  // Negative, so the scene follows the cursor, and scaled by the view's size so that panning feels
  // alike at each zoom. At size 5 and 0.02 s, a mouse delta of 2 moves the camera by -3.
  Vec2 move = input.mouseDelta() * (-dt * mainCamera->orthographicSize * kPanSpeed);
  engine::Transform& camera = mainCamera->transform();
  camera.SetPosition(camera.position() + Vec3{move.x, move.y, 0});
}

void LevelEditor::Update() {
  engine::Input& input = world().Get<engine::Input>();
  if (!input.keyboardCapturedByUI && input.GetKeyDown(Key::kEscape)) return HandleEscape();
  // Escape is handled above this line because it must also close a dialog; the other input waits
  // until none is open.
  if (dialog_ != EditorDialog::kNone) return;
  if (!input.GetMouseButton(0)) pickHeld_ = false;
  engine::Physics2D& physicsWorld = world().Get<engine::Physics2D>();
  // Every layer: a piece that play's rays pass through is picked all the same.
  engine::Collider2D* hit =
      physicsWorld.OverlapPoint(MouseWorldPosition().xy(), engine::Physics2D::kAllLayers);
  PieceId underCursor = hit ? document_->PieceOf(hit->gameObject()) : PieceId::kNone;
  physicsWorld.Simulate(0);

  // Keys typed into an inspector field are text, not commands.
  const bool keys = !input.keyboardCapturedByUI;
  const bool control = Held(input, Key::kLeftControl, Key::kRightControl);
  auto pressed = [&](Key key) { return keys && input.GetKeyDown(key); };

  if (pressed(Key::kQ)) Pick(underCursor, control);
  // After Pick, which may end the link, and before HandleSelected, so that pickHeld_ is set before
  // the drag is tested. Running before StartLink, it does not act on a link begun in the same
  // frame.
  if (linking_) HandleLink(underCursor, keys);
  if (pressed(Key::kL)) StartLink();
  if (selectedObject() && CursorOnOrNear(selection_, underCursor)) HandleSelected(keys);
  if (pressed(Key::kZ) && !control) document_->Restore();
  if (pressed(Key::kE) && selectedPrefab)
    document_->Place(*selectedPrefab, MouseWorldPosition().xy());
  HandleCamera();
  if (control && pressed(Key::kP)) {
    Play();
  } else if (pressed(Key::kP)) {
    physics = !physics;
  }
  if (pressed(Key::kF1)) OpenDialog(EditorDialog::kSave);
  if (pressed(Key::kF2)) {
    // Leaves the frame at once, since Leave may already have asked for another scene.
    if (input.GetKey(Key::kLeftShift)) return Leave(false);
    OpenDialog(EditorDialog::kLoad);
  }
  if (control && pressed(Key::kZ)) document_->Undo();
  if (control && pressed(Key::kY)) document_->Redo();
  if (pressed(Key::kG)) gridSnap = !gridSnap;
  if (pressed(Key::kH)) keyHelpShown = !keyHelpShown;
  // Set last, so that a press of P counts in the same frame.
  physicsWorld.autoSimulation = physics;
}

void LevelEditor::CommitEdits() {
  const engine::Input& input = world().Get<engine::Input>();
  // A drag, a slider pull, a turn of the wheel or a held snap is one edit.
  bool gestureHeld = input.GetKey(Key::kLeftShift) || input.rawScrollDelta().y != 0 ||
                     std::any_of(input.pointers().begin(), input.pointers().end(),
                                 [](const engine::Pointer& pointer) { return pointer.held; });
  // A drag marks the document in many frames; waiting for the release turns it into one undo step.
  if (!gestureHeld) document_->Commit();
}

void LevelEditor::LateUpdate() {
  // A piece that an undo took away is no longer selected.
  std::erase_if(group_, [this](PieceId id) { return !document_->ObjectOf(id); });
  // A selected piece that is gone hands the selection to the last one left in the group, keeping
  // Pick's rule.
  if (!selectedObject()) selection_ = group_.empty() ? PieceId::kNone : group_.back();
  if (linking_ && !document_->ObjectOf(linking_->target)) StopLink();
  // Before the autosave, because a step committed here moves the time at which that is due.
  CommitEdits();
  document_->AutosaveIfDue();
}

// Sets the template that the E key places; without an editor in this World it does nothing.
void ButtonSelectPrefab::Select() {
  if (LevelEditor* editor = LevelEditor::Instance(world())) editor->selectedPrefab = prefab;
}

}  // namespace vendle

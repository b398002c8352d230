/*
 * Builds one canvas that survives scene changes and carries two components, each with a dark box
 * and a text. Both boxes come from the same helper and start hidden; the components receive the
 * text to write and the object to switch on.
 */
#include "content/ui/screen_overlay.h"

#include "content/ui/theme.h"
#include "engine/core/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/panel.h"
#include "engine/ui/text.h"
#include "game/session/network_overlay.h"
#include "game/session/screen_notice.h"

namespace content {

namespace {

// Above the menus, below the house advertisement's card.
constexpr int kOverlayCanvasOrder = 900;

// A dark box that lets the pointer through, with a line of text in it.
engine::Text& DarkLine(engine::Transform& at, const char* name, const engine::ui::Box& box,
                  engine::GameObject*& object) {
  engine::Panel& panel = theme::Panel(at, name, box);
  panel.color = theme::kBackdrop;
  panel.raycastTarget = false;
  // The text is inset by 14 at each side and 6 above and below: a box of 400 by 170 gives a text
  // of 372 by 158.
  engine::Text& text =
      theme::Body(panel.transform(), "Text", "", {{0, 0.5f}, {14, 0}, {box.size.x - 28, box.size.y - 12}},
                  engine::TextAlign::kLeft);
  text.fontSize = theme::kSmallSize;
  // Hands the box back through the reference, since the return value is already used for the text.
  object = &panel.gameObject();
  object->SetActive(false);
  return text;
}

}  // namespace

void BuildScreenOverlay(engine::World& world) {
  engine::GameObject& canvasObject = theme::Canvas(world, "Screen Overlay", kOverlayCanvasOrder);
  canvasObject.GetComponent<engine::Canvas>()->keyboardNavigation = false;
  world.DontDestroyOnLoad(canvasObject);
  engine::Transform& canvas = canvasObject.transform();

  auto& overlay = canvasObject.AddComponent<vendle::NetworkOverlay>();
  engine::GameObject* panel = nullptr;
  overlay.text = &DarkLine(canvas, "Network Overlay", {{0, 1}, {20, -90}, {400, 170}}, panel);
  overlay.text->verticalAlignment = engine::TextVerticalAlign::kTop;
  overlay.text->wrap = true;
  // The local pointer is reused for the notice below, so it has to be stored before the next
  // DarkLine call overwrites it.
  overlay.panel = panel;

  auto& notice = canvasObject.AddComponent<vendle::ScreenNotice>();
  notice.text = &DarkLine(canvas, "Notice", {{0.5f, 1}, {0, -84}, {760, 48}}, panel);
  notice.text->alignment = engine::TextAlign::kCenter;
  notice.panel = panel;
}

}  // namespace content

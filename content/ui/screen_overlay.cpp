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

// The overlay lies under every menu, which dims it; the notice over them, below the house
// advertisement's card.
constexpr int kOverlayCanvasOrder = -10;
constexpr int kNoticeCanvasOrder = 900;

// A dark box that lets the pointer through, with a line of text in it.
engine::Text& DarkLine(engine::Transform& at, const char* name, const engine::ui::Box& box,
                       engine::GameObject*& object) {
  engine::Panel& panel = theme::Panel(at, name, box);
  panel.color = theme::kBackdrop;
  panel.raycastTarget = false;
  const engine::ui::Box inside{{0, 0.5f}, {14, 0}, {box.size.x - 28, box.size.y - 12}};
  engine::Text& text = theme::Body(panel.transform(), "Text", "", inside, engine::TextAlign::kLeft);
  text.fontSize = theme::kSmallSize;
  object = &panel.gameObject();
  object->SetActive(false);
  return text;
}

// A canvas kept across scenes, without keyboard navigation.
engine::GameObject& KeptCanvas(engine::World& world, const char* name, int order) {
  engine::GameObject& canvas = theme::Canvas(world, name, order);
  canvas.GetComponent<engine::Canvas>()->keyboardNavigation = false;
  world.DontDestroyOnLoad(canvas);
  return canvas;
}

}  // namespace

void BuildScreenOverlay(engine::World& world) {
  engine::GameObject& overlayCanvas = KeptCanvas(world, "Network Overlay", kOverlayCanvasOrder);
  engine::Transform& canvas = overlayCanvas.transform();
  auto& overlay = overlayCanvas.AddComponent<vendle::NetworkOverlay>();
  engine::GameObject* panel = nullptr;
  overlay.text = &DarkLine(canvas, "Overlay Panel", {{0, 1}, {20, -90}, {400, 150}}, panel);
  overlay.text->verticalAlignment = engine::TextVerticalAlign::kTop;
  overlay.text->wrap = true;
  overlay.panel = panel;

  engine::GameObject& noticeCanvas = KeptCanvas(world, "Notice", kNoticeCanvasOrder);
  auto& notice = noticeCanvas.AddComponent<vendle::ScreenNotice>();
  notice.text =
      &DarkLine(noticeCanvas.transform(), "Notice", {{0.5f, 1}, {0, -84}, {760, 48}}, panel);
  notice.text->alignment = engine::TextAlign::kCenter;
  notice.panel = panel;
}

}  // namespace content

/*
 * Builds the notice board: a networked object with the SessionNotices logic, and a separate canvas
 * with the panel and text it drives. The component must exist before the board, because its line
 * height and margin set the layout.
 */
#include "content/ui/session_notices.h"

#include "content/ui/theme.h"
#include "engine/core/world.h"
#include "engine/net/network_identity.h"
#include "engine/ui/canvas.h"
#include "engine/ui/panel.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/session/session_notices.h"

namespace content {

namespace {

// Above the pause menu, so a notice that comes while it is open is read too.
constexpr int kNoticeCanvasOrder = 30;

}  // namespace

void BuildSessionNotices(engine::World& world) {
  engine::GameObject& object = world.CreateObject("Session Notices");
  object.AddComponent<engine::NetworkIdentity>();
  auto& notices = object.AddComponent<vendle::SessionNotices>();

  engine::GameObject& canvasObject = theme::Canvas(world, "Notice Canvas", kNoticeCanvasOrder);
  canvasObject.GetComponent<engine::Canvas>()->keyboardNavigation = false;
  engine::Panel& board = theme::Panel(canvasObject.transform(), "Notice Board",
                                      {{1, 1}, {-20, -20}, {440, notices.lineHeight}});
  board.color = theme::kBackdrop;
  board.raycastTarget = false;
  engine::Text& text = theme::Body(board.transform(), "Notices", "", {}, engine::TextAlign::kRight);
  // Body was given an empty box; stretching ties the text to the board instead, so it follows when
  // the board changes size.
  text.GetComponent<engine::RectTransform>()->Stretch(notices.margin);
  text.fontSize = theme::kSmallSize;
  text.richText = false;  // nicknames show as typed
  // Each notice stays on its own line, in keeping with a board measured in line heights.
  text.wrap = false;
  notices.board = board.GetComponent<engine::RectTransform>();
  notices.text = &text;
}

}  // namespace content

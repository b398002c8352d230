/*
 * Keeps a short queue of timed lines for each World and draws it on a panel. Tell turns an event
 * about a player into a remote call, or into a local post when no server-side board is found; both
 * end in PostNotice. Access to the queue goes through Notices, which first drops what has expired
 * or is too many, so there is no separate clean-up step.
 */
#include "game/session/session_notices.h"

#include <deque>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace vendle {

namespace {

struct Notice {
  std::string line;
  double until;  // unscaled game time
};

struct NoticeBoard {
  std::deque<Notice> notices;
};

std::deque<Notice>& Notices(engine::World& world) {
  std::deque<Notice>& notices = engine::PerWorld<NoticeBoard>::Get(world).notices;
  const double now = world.time().unscaledTime;
  // All notices last equally long and join at the back, so the front one expires first and no
  // other needs checking.
  while (!notices.empty() && (notices.front().until <= now ||
                              notices.size() > SessionNotices::kMostShown)) {
    notices.pop_front();
  }
  return notices;
}

}  // namespace

std::string NewsLine(PlayerNews news, const std::string& nickname) {
  switch (news) {
    case PlayerNews::kJoined:
      return nickname + " joined";
    case PlayerNews::kLeft:
      return nickname + " left";
    case PlayerNews::kLost:
      return nickname + " lost the connection";
  }
  return nickname;
}

void PostNotice(engine::World& world, std::string line) {
  Notices(world).push_back({std::move(line), world.time().unscaledTime + SessionNotices::kShowSeconds});
  Notices(world);  // the oldest goes when there are too many
}

std::vector<std::string> ShownNotices(engine::World& world) {
  std::vector<std::string> lines;
  for (const Notice& notice : Notices(world)) lines.push_back(notice.line);
  return lines;
}

void SessionNotices::Tell(engine::World& world, PlayerNews news, const std::string& nickname) {
  if (auto* board = world.FindObjectOfType<SessionNotices>(); board && board->isServer()) {
    rpcNews(*board, static_cast<int32_t>(news), nickname);
  } else {
    PostNotice(world, NewsLine(news, nickname));
  }
}

void SessionNotices::RpcNews(int32_t news, std::string nickname) {
  PostNotice(world(), NewsLine(static_cast<PlayerNews>(news), nickname));
}

void SessionNotices::Update() {
  std::vector<std::string> lines = ShownNotices(world());
  if (board) {
    board->gameObject().SetActive(!lines.empty());
    // Three lines at the default sizes make 3 * 28 + 2 * 10 = 104.
    board->sizeDelta.y = static_cast<float>(lines.size()) * lineHeight + 2 * margin;
  }
  if (!text) return;
  text->text.clear();
  for (const std::string& line : lines) text->text += (text->text.empty() ? "" : "\n") + line;
}

// The limits run from the first to the last PlayerNews, so a value added after kLost needs the
// upper one moved.
const engine::ClientCall<&SessionNotices::RpcNews> SessionNotices::rpcNews{
    "SessionNotices",
    "RpcNews",
    {engine::Limit<int32_t>{static_cast<int32_t>(PlayerNews::kJoined),
                            static_cast<int32_t>(PlayerNews::kLost)},
     kNicknameLimit.value}};

}  // namespace vendle

/*
 * Feeds nicknames full of markup through the lobby's status line and the rich text parser, then
 * checks what a reader would see. The nickname must come out letter for letter, and the player
 * after it must keep both name and colour.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/rich_text.h"
#include "game/session/lobby.h"

namespace {

using engine::Color;

// The status line's players as a reader sees them: the text after "Players waiting: ".
std::string ShownPlayers(const std::vector<engine::TextRun>& runs) {
  std::string shown;
  for (const engine::TextRun& run : runs) shown += run.text;
  // Cuts behind the first ": ", which belongs to the fixed text and so comes before any nickname.
  return shown.substr(shown.find(": ") + 2);
}

TEST(LobbyStatus, ANicknameWithTagsShowsAsTypedAndHidesNoOtherName) {
  const Color red = Color::Bytes(214, 56, 56);
  const std::string hostile[] = {
      "<color=#00000000>",         "<color=#00000000><color=#00000000>",
      "</color><color=#00000000>", "x</color></color></color>",
      "&lt;color=#00000000>",
  };
  for (const std::string& nickname : hostile) {
    std::vector<vendle::WaitingPlayer> players = {{nickname, std::nullopt}, {"Bob", red}};
    std::vector<engine::TextRun> runs =
        engine::ParseRichText(vendle::LobbyStatus(vendle::kHostWaits, players), Color::Black());
    EXPECT_EQ(ShownPlayers(runs), nickname + ", Bob.");
    bool bobInRed = false;
    // Bob has to be a run of his own, without the comma or full stop around him.
    for (const engine::TextRun& run : runs) bobInRed |= run.text == "Bob" && run.color == red;
    EXPECT_TRUE(bobInRed) << nickname;
  }
}

}  // namespace
